#pragma once
// The scene's touch layout customizer: collects the customisable controls,
// frames each with a mark while open, edits them through the properties
// window, and stores the arrangement under one setup key.

#include <functional>
#include <string>
#include <vector>

#include "foundation/config/KitColor.h"
#include "foundation/events/kx_Event.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIEvent.h"
#include "player/input/layout/kx_LayoutBase.h"
#include "player/input/layout/LayoutRectData.h"

namespace Vantor::Addon::LayoutCustomizer {
class kx_LayoutMark;
class kx_LayoutPropertiesWindow;
class kx_ModifiableLayout;
}  // namespace Vantor::Addon::LayoutCustomizer

// The configuration asset "LayoutCustomizerSettings".
class kx_LayoutCustomizerSettings {
public:
    static constexpr const char* kAssetName = "LayoutCustomizerSettings";
    float markSizeMargin = 10;  // how much larger a mark is than its control, on each axis
    Vantor::KitColor markSelectedColor{0, 1, 0, 1};

    // The asset, or its defaults when it is missing.
    static const kx_LayoutCustomizerSettings& Instance();

    VANTOR_FIELDS(kx_LayoutCustomizerSettings, markSizeMargin, markSelectedColor)
};

class kx_LayoutCustomizer : public Vantor::Addon::LayoutCustomizer::kx_LayoutBase {
public:
    using Control = Vantor::Addon::LayoutCustomizer::kx_ModifiableLayout;
    using Mark = Vantor::Addon::LayoutCustomizer::kx_LayoutMark;
    static constexpr const char* kMainMenuPath = "Vantor/Scenes/MainMenu";

    std::string setupKey = "default";
    engine::ui::UIEvent<> onOpenEvent{"opened", this}, onCloseEvent{"closed", this},
        onChangesAppliedEvent{"changes applied", this};
    std::string markUITemplate;
    engine::Ref<Vantor::Addon::LayoutCustomizer::kx_LayoutPropertiesWindow> propertiesWindow;
    engine::Ref<engine::GameObject> content;     // the customizer's own interface
    engine::Ref<engine::GameObject> marksPanel;  // parent of the marks
    bool IsOpen = false;
    std::function<void()> onOpen, onClose, onChangesApplied;
    bool IsSetupLoaded = false;
    Vantor::Addon::LayoutCustomizer::LayoutSetupData LayoutData;

    // The customizer of the loaded scenes (searched once and cached), or null.
    static kx_LayoutCustomizer* Instance();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ActiveCustomizer();
    void ApplyModifications();
    // Closes without saving: every control goes back to the loaded setup.
    void Cancel();
    void SetAllToDefault();
    void ResetModifications();
    void OnMarkSelected(Mark* mark);
    void LoadSetup();
    void SetActiveMarks(bool active);
    void PrepareAllMarks();
    void FetchMarksPlacements();
    void LoadMainScene();

    static bool LoadLayoutDataFor(Control* control, Vantor::Addon::LayoutCustomizer::LayoutRectData& data);
    static void AddLayoutMarkInstance(Control* control);
    static void RemoveLayoutMarkInstance(Control* control);
    const std::vector<engine::Ref<Control>>& Controls() const { return controls_; }

private:
    std::vector<engine::Ref<Control>> controls_;
    Vantor::kx_ListenerId deathListener_ = 0;
};
