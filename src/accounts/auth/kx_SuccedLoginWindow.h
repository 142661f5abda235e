#pragma once
// The signed-in account's summary on the sign-in screens: name, kills, deaths, score, play
// time and clan, the staff objects for moderators and the change-password entry.

#include <string>
#include <vector>

#include "accounts/backend/LoginUserInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_SuccedLoginWindow : public engine::Behaviour {
public:
    struct TextParm {
        std::string Name;
        engine::Ref<engine::ui::Text> Text;
    };

    std::vector<TextParm> Texts;
    std::vector<engine::Ref<engine::GameObject>> adminObjects;
    engine::Ref<engine::GameObject> changePass;

    // Fills "username", "kills", "deaths", "score", "playtime" and "clan" from the account.
    void ShowUserInfo(const LoginUserInfo& info);
    // The first entry of that name gets the text, or its label is shown or hidden.
    void SetText(const std::string& name, const std::string& text);
    void SetActiveText(const std::string& name, bool active);
    // The label of the first entry of that name, or null.
    engine::ui::Text* Find(const std::string& name) const;
};

}  // namespace Vantor
