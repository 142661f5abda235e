/*
 * Groups the widgets a loading screen draws on with the tips being cycled. Widgets that are not
 * assigned are skipped by SetText and ShowBar, so a screen may leave some out.
 */
#pragma once
// The loading screen's view: labels, bar, continue button and fade groups.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Merrow::SceneLoader {

struct kx_LoadingScreenUI {
    engine::Ref<engine::ui::Text> SceneNameText;
    engine::Ref<engine::ui::Text> DescriptionText;
    engine::Ref<engine::ui::Text> ProgressText;
    engine::Ref<engine::ui::Text> TipText;
    engine::Ref<engine::ui::Image> FilledImage;
    engine::Ref<engine::ui::Slider> LoadBarSlider;
    engine::Ref<engine::GameObject> ContinueUI;
    engine::Ref<engine::GameObject> RootUI;
    engine::Ref<engine::GameObject> SkipKeyText;
    engine::Ref<engine::Transform> LoadingCircle;
    engine::Ref<engine::ui::CanvasGroup> RootAlpha;
    engine::Ref<engine::ui::CanvasGroup> LoadingBarAlpha;

    // Copied from the manager's list at each load, so shuffling leaves the shared settings
    // untouched.
    std::vector<std::string> cacheTips;
    // Position in cacheTips, back to 0 at each load.
    int currentTip = 0;

    void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) const {
        if (label) label->SetText(text);
    }
    void ShowBar(float value) const;
};

}  // namespace Merrow::SceneLoader
