#pragma once
// Which camera views the game offers and how the view switcher behaves
// (configuration asset "CameraViewSettings"). The view of a match comes from
// the room's camera-view option.

#include <memory>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"
#include "platform/input/KeyCode.h"
#include "platform/math/AnimationCurve.h"
#include "player/thirdperson/ViewModes.h"
#include "player/thirdperson/kx_TPViewData.h"

namespace engine {
struct PostProcessResources;
}

namespace Vantor {

class kx_CameraViewSettings {
public:
    static constexpr const char* kAssetName = "CameraViewSettings";
    // The asset, loaded on first use and kept for the run (the defaults when it is missing).
    static kx_CameraViewSettings& Instance();
    // Drops the kept asset (tests, a new data directory).
    static void Unload();

    VantorGamePlayerView gamePlayerView = VantorGamePlayerView::FirstPersonDefault;
    engine::KeyCode SwitchViewKey = engine::KeyCode::P;
    bool detectCameraCollision = true;
    bool persistViewModeChanges = true;
    int collisionMask = ~0;  // layers the camera collides with
    engine::AnimationCurve transitionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve aimTransitionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::shared_ptr<engine::PostProcessResources> postProcessResources;
    std::vector<kx_TPViewData> customViews;  // authoring only
    MPlayerViewMode m_currentViewMode = MPlayerViewMode::None;

    // The room's view: first person when "cVm" is the first-person text, and
    // outside a room or without a text value; third person for any other text.
    static MPlayerViewMode CurrentViewMode();
    // Keeps the choice and, when changes persist, writes it to the preference
    // "<product>.<gamePlayerView>.viewmode".
    void SetCurrentViewMode(MPlayerViewMode value);
    static bool IsThirdPerson() { return CurrentViewMode() == MPlayerViewMode::ThirdPerson; }
    // The room's camera-view option text as the room settings read it (the
    // room's own "cVm" text in a scene without room settings; empty outside a room).
    static std::string RoomViewText();
    // The preference key of the stored choice.
    std::string ViewModePreferenceKey() const;

    VANTOR_FIELDS(kx_CameraViewSettings, gamePlayerView, SwitchViewKey, detectCameraCollision, persistViewModeChanges,
                  collisionMask)
};

}  // namespace Vantor
