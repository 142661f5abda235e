#pragma once
// The account deletion window: the player types the product's key (upper case, no blanks) to
// confirm, and the signed-in account is deleted on the backend.

#include <string>

#include "foundation/events/kx_EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_AccountDelectionWindow : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> verificationText;
    engine::Ref<engine::ui::InputField> verificationInput;
    engine::Ref<engine::ui::Button> deleteButton;
    kx_EventHandler::UEvent onAccountDelete{"onAccountDelete"};
    std::string verificationKey = "Verification";

    // The product name in upper case without blanks.
    static std::string KeyOf(const std::string& productName);

    void OnEnable() override;
    // Button: deletes the signed-in account when the typed text matches the key (any case).
    void ConfirmDeletion();
};

}  // namespace Vantor
