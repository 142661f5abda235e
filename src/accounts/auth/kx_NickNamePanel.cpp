/*
 * Takes a nickname and an optional referral code and passes them to the callback given to
 * SetCallback; without a callback a valid name goes nowhere. Refusal returns the first failed
 * check, and Set sends that message to the sign-in's status line instead of calling back.
 */
#include "accounts/auth/kx_NickNamePanel.h"

#include "accounts/auth/kx_Signwell.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/text/Regex.h"
#include "platform/text/Utf8.h"

namespace Vantor {

void kx_NickNamePanel::SetCallback(Callback callback, const std::string& description) {
    onSet = std::move(callback);
    if (!description.empty() && descriptionText) descriptionText->SetText(description);
}

std::string kx_NickNamePanel::Refusal(const std::string& nickname) {
    if (nickname.empty()) return "Nickname is empty.";
    // Counts characters, not bytes: two accented letters take four bytes in UTF-8 but are still
    // refused as too short.
    if (engine::Utf8Length(nickname) < 3) return "Nick name need to have at least 3 or more characters length.";
    if (!engine::Regex::IsMatch(nickname, "^[a-zA-Z0-9_ ]+$")) return "Nick Name contain not allowed characters.";
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (settings && settings->FilterName(nickname)) return "Nick Name contain not allowed words";
    return {};
}

void kx_NickNamePanel::Set() {
    const std::string nickname = nicknameText ? nicknameText->text() : std::string();
    const std::string refusal = Refusal(nickname);
    if (!refusal.empty()) {
        if (kx_Signwell* login = kx_Signwell::Instance()) login->SetLogText(refusal);
        return;
    }
    // The referral code goes on unchecked, and a missing field counts as an empty code.
    if (onSet) onSet(nickname, referralText ? referralText->text() : std::string());
}

}  // namespace Vantor
