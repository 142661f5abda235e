/*
 * Keeps the settings, UI references and live state of one minimap in a single component, open to
 * its helpers on the same object. kx_MiniMapVantor drives it from match events: on a local spawn
 * it calls SetTarget, then ConfigureCamera3D if m_Mode is Mode3D, and then activates
 * MiniMapUIRoot, which it hides again on death. kx_MiniMapCompass pulls instead of being pushed:
 * on every update it reads RigHeading and useCompassRotation, and takes m_Target when it has no
 * target yet. Full-screen, error and input state are private, so other classes can read them but
 * change only the input flag directly.
 */
#pragma once
// The minimap: a map camera above the local player rendering a top view (a
// live image over a render texture, or a picture of the level under the map
// icons), shown in a HUD panel that can grow to a full-screen map. The panel,
// plane, grid, mask, banners and buttons are UI toolkit objects.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/update/kx_Behaviour.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
// Names are enough here because the members hold these types through Ref, shared_ptr or pointers.
// A source file that calls into one of them has to include its full header, as
// kx_MiniMapCompass.cpp does for Camera and RectTransform.
class Animator;
class Camera;
class RenderTexture;
class Sprite;
class Texture2D;
namespace ui {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace Vantor {

class kx_MiniMapCompass;
class kx_MiniMapItem;
class kx_MiniMapPlane;
class kx_MaskHelper;

class kx_MiniMap : public kx_Behaviour {
    KX_BEHAVIOUR(kx_MiniMap)
public:
    enum class RenderType : int { RealTime = 0, Picture = 1 };
    // Mode3D needs an extra step: kx_MiniMapVantor calls ConfigureCamera3D for it on each local
    // spawn. Mode2D gets no such call.
    enum class RenderMode : int { Mode2D = 0, Mode3D = 1 };
    enum class MapType : int { Local = 0, Global = 1 };
    enum class MiniMapButtonsDisplay : int { Always = 0, FullScreenOnly = 1, Never = 2 };

    static kx_MiniMap* Instance();
    static engine::Camera* MiniMapCamera();
    static constexpr const char* MMHeightKey = "MinimapCameraHeight";

    // May be null: nothing is assigned by default, and a spawn without a known local player stores
    // null here. Readers must test it before use, as the compass does.
    engine::Ref<engine::GameObject> m_Target;
    std::string LevelName;
    int MiniMapLayer = 10;
    engine::KeyCode ToogleKey = engine::KeyCode::E;
    engine::Ref<engine::Camera> MinimapCamera;
    RenderType m_Type = RenderType::Picture;
    // kx_MiniMapVantor looks at this value only during a local spawn, so a change made in mid-life
    // does not make it call ConfigureCamera3D until the next spawn.
    RenderMode m_Mode = RenderMode::Mode2D;
    MapType m_MapType = MapType::Local;
    bool isMobile = false;
    int UpdateRate = 5;
    bool Ortographic2D = false;
    engine::Color playerColor = engine::Color::white();
    float IconMultiplier = 1;
    int scrollSensitivity = 3;
    float DefaultHeight = 30;
    float MaxZoom = 80;
    float MinZoom = 5;
    engine::KeyCode IncreaseHeightKey = engine::KeyCode::KeypadPlus;
    engine::KeyCode DecreaseHeightKey = engine::KeyCode::KeypadMinus;
    float LerpHeight = 8;
    std::shared_ptr<engine::Sprite> PlayerIconSprite;
    // False slides the four compass marks sideways by the rig heading. True leaves the marks alone
    // and turns the whole compass root by the angle from the current view camera to the target.
    bool useCompassRotation = false;
    float CompassSize = 175;
    bool RotationAlwaysFront = true;
    bool DynamicRotation = true;
    bool SmoothRotation = true;
    float LerpRotation = 8;
    bool AllowMapMarks = true;
    std::string MapPointerPrefab;
    engine::Ref<engine::GameObject> mapPointer;
    bool AllowMultipleMarks = false;
    bool ShowAreaGrid = true;
    float AreasSize = 4;
    bool ShowLevelName = true;
    bool ShowPanelInfo = true;
    bool FadeOnFullScreen = false;
    float HitEffectSpeed = 1.5f;
    engine::Ref<engine::Animator> BottonAnimator, PanelInfoAnimator, HitEffectAnimator;
    engine::Vector3 FullMapPosition, FullMapRotation, FullMapSize;
    engine::Vector3 MiniMapPosition, MiniMapRotation, MiniMapSize;
    float LerpTransition = 7;
    bool CanDragMiniMap = true;
    bool DragOnlyOnFullScreen = true;
    bool ResetOffSetOnChange = true;
    engine::Vector2 DragMovementSpeed{0.5f, 0.35f};
    engine::Vector2 MaxOffSetPosition{1000, 1000};
    std::shared_ptr<engine::Texture2D> DragCursorIcon;
    engine::Vector2 HotSpot;
    std::shared_ptr<engine::Texture2D> MapTexture;
    engine::Color TintColor{1, 1, 1, 0.9f};
    engine::Color SpecularColor{1, 1, 1, 0.9f};
    engine::Color EmessiveColor{0, 0, 0, 0.9f};
    float EmissionAmount = 1;
    engine::Ref<engine::ui::RectTransform> WorldSpace;  // level bounds of a Global map
    bool trackPlayerHeight = false;
    float MiniMapOpacity = 1;
    MiniMapButtonsDisplay buttonsDisplay = MiniMapButtonsDisplay::Always;
    engine::Ref<engine::ui::Canvas> m_Canvas;
    // Must be assigned before kx_MiniMapVantor wakes: its Awake hides this object, and a null
    // reference is skipped silently, which would leave the panel as it was until a later spawn or
    // death. Switching this object off also switches off everything parented below it.
    engine::Ref<engine::ui::RectTransform> MiniMapUIRoot;  // the panel
    engine::Ref<engine::ui::RectTransform> IconsParent;
    engine::Ref<engine::ui::Image> PlayerIcon;
    engine::Ref<engine::GameObject> buttonsRoot;
    engine::Ref<engine::ui::CanvasGroup> RootAlpha;
    std::string ItemPrefabSimple;  // icon template (else the data's)
    std::string HoofdPuntPrefab;   // main-point marker template
    // The map image of a RealTime map (the camera's target), shown by the panel.
    std::shared_ptr<engine::RenderTexture> MapRenderTexture;
    // World bounds of the level (minimum x and z, maximum x and z).
    engine::Vector2 WorldMin{-50, -50}, WorldMax{50, 50};

    // Run time.
    std::map<std::string, engine::Ref<engine::Transform>> ItemsList;
    bool isUpdateFrame = false;
    engine::Vector3 DragOffset;
    bool DefaultRotationMode = true;
    engine::Vector3 DeafultMapRot;
    bool DefaultRotationCircle = false;
    bool isAlphaComplete = false;
    bool isPlanedCreated = false;
    engine::Ref<engine::ui::RectTransform> PlayerIconTransform;
    engine::Ref<kx_MiniMapCompass> compass;
    // Empty until a callback is stored. Calling an empty std::function throws
    // std::bad_function_call, so test it before the call.
    std::function<void(const engine::Vector3&)> onPositionSelectect;
    // The plane takes its picture, tint and grid switch together through SetUp, while SetHeight
    // moves it in world space without touching x or z.
    engine::Ref<kx_MiniMapPlane> miniMapPlane;
    std::vector<engine::Ref<kx_MiniMapItem>> miniMapItems;
    engine::Ref<engine::GameObject> message;
    // OnChange on this helper swaps the minimap and full-screen masks. It keeps its own copy of
    // the state, so it has to be told of each change of fullScreen_ or the mask and the flag will
    // disagree.
    engine::Ref<kx_MaskHelper> _maskHelper;

    bool isFullScreen() const { return fullScreen_; }
    bool hasError() const { return hasError_; }
    bool DetectUserInputs() const { return detectInputs_; }
    // The input flag is the one piece of private state with a direct setter. It starts true, so a
    // caller that turns input off has to turn it on again itself.
    void SetDetectUserInputs(bool value) { detectInputs_ = value; }

    void Awake() override;
    void OnUpdate() override;

    // Runs again on every local spawn in Mode3D, so it has to tolerate repeated calls. The caller
    // sets the target first, and that target can be null.
    void ConfigureCamera3D();
    void ToggleSize();
    void ChangeHeight(bool increase);
    void SetDragPosition(const engine::Vector2& delta);
    void GoToTarget();
    void OpenFullScreenAndWaitForIndication(std::function<void(const engine::Vector3&)> callback);
    void SetPointMark(const engine::Vector3& position);
    void CancelWaiterForIndication();
    void DoHitEffect();
    void RegisterItem(kx_MiniMapItem* item);
    void RemoveItem(kx_MiniMapItem* item);
    // Only stores the pointer, and null is accepted. The compass keeps a separate target of its
    // own, so a change of player has to be passed to both, as kx_MiniMapVantor::OnLocalSpawn does.
    void SetTarget(engine::GameObject* target) { m_Target = target; }
    void SetMapTexture(std::shared_ptr<engine::Texture2D> texture);
    // The rig's heading (degrees about the world up axis).
    float RigHeading() const;

private:
    void CreateMapPlane();
    void PlaceMainPoint();
    void UpdateKeys();
    void UpdatePosition();
    void UpdateRotation();
    void UpdateLayout();
    void UpdateItems();
    void SetButtons(bool fullScreen);
    void SetCircular(bool on);
    engine::Routine StartFade(float delay);
    engine::Routine ResetOffset();

    // Readable from outside through isFullScreen but without a setter, so a change has to go
    // through a member of this class, which can keep the panel and mask in step with it.
    bool fullScreen_ = false;
    bool hasError_ = false;
    bool detectInputs_ = true;
};

}  // namespace Vantor
