#pragma once
// The context prompt of the HUD: the input to press and what it does
// ("SPACE  JUMP OFF THE LADDER"), with a button for touch screens. The
// class-level operations do nothing when the scene has no prompt.

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"

namespace engine::ui {
class Text;
}

namespace Vantor {

class kx_InputInteractionIndicator : public engine::Behaviour {
public:
    bool forceUpperCase = true;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Text> inputNameText;
    engine::Ref<engine::ui::Text> descriptionText;
    std::function<void()> onClickCallback;

    static kx_InputInteractionIndicator* Instance();
    static void ShowIndication(const std::string& inputName, const std::string& description,
                               std::function<void()> clickCallback = {});
    static void SetActive(bool active);
    // Shows or hides the prompt only while it shows that description (ignoring case).
    static void SetActiveIfSame(bool active, const std::string& description);

    // The prompt's button.
    void OnClick();
    bool isShown() const;
    const std::string& shownDescription() const { return description_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(const std::string& inputName, const std::string& description, std::function<void()> callback);
    void SetContentActive(bool active);

    std::string description_;
};

}  // namespace Vantor
