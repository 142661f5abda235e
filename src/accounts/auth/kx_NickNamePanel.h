#pragma once
// The nickname prompt of an outside identity without an account: the nickname and an optional
// referral code, checked and handed to the callback the sign-in set.

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_NickNamePanel : public engine::Behaviour {
public:
    using Callback = std::function<void(const std::string& nickname, const std::string& referral)>;

    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::InputField> referralText;
    engine::Ref<engine::ui::InputField> nicknameText;
    Callback onSet;

    // Keeps the callback; shows the description when it is not empty.
    void SetCallback(Callback callback, const std::string& description);
    // Button: checks the nickname, then calls the callback with it and the referral code.
    void Set();
    // The first check the nickname fails, or "" when it passes.
    static std::string Refusal(const std::string& nickname);
};

}  // namespace Vantor
