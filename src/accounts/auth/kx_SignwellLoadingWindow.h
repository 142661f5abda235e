#pragma once
// The sign-in scene's loading window: a panel with one line of text shown over the sign-in
// windows while a request runs; hidden at once or through its "hide" animation.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_SignwellLoadingWindow : public engine::Behaviour {
public:
    static constexpr const char* kHideState = "hide";

    bool animatedHide = false;
    engine::Ref<engine::GameObject> content;  // shown and hidden; this object when unset
    engine::Ref<engine::ui::Text> middleText;

    // The scene's loading window, or null.
    static kx_SignwellLoadingWindow* Instance();

    // Sets the text; the window keeps its state.
    void SetText(const std::string& message);
    // Sets the text and shows or hides the window.
    void SetText(const std::string& message, bool show);
    void SetActive(bool active);
    // Hides the window at once, also when it hides through its animation.
    void HideNow();
    bool isShowing() const;
    std::string Text() const { return middleText ? middleText->text() : std::string(); }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject* Content() const;
    engine::Routine HideRoutine();
};

}  // namespace Vantor
