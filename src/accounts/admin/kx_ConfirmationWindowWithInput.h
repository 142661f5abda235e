#pragma once
// A yes / no dialog with a text input: the entered text goes to the callback.

#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

namespace Vantor {

class kx_ConfirmationWindowWithInput : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::InputField> inputField;
    engine::Ref<engine::ui::Text> placeholderText;  // the input's hint
    engine::Ref<engine::GameObject> content;
    std::function<void(const std::string&)> callback;

    void AskConfirmation(const std::string& description, std::function<void(const std::string&)> onAccept,
                         const std::string& inputPlaceholder);
    // Hands the input's text to the callback, empties the input and hides the dialog.
    void Confirm();
    // Drops the callback, empties the input and hides the dialog.
    void Cancel();
};

}  // namespace Vantor
