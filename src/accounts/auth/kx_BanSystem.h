#pragma once
// The ban checks of the sign-in scene: the client's IP and device before sign-in, the account
// right after it; a banned client sees the banned screen (reason and author) and goes no further.

#include <functional>
#include <optional>
#include <string>

#include "accounts/backend/kx_SignwellBase.h"
#include "platform/data/JsonRecord.h"
#include "platform/ui/Text.h"

namespace Vantor {
class kx_Signwell;
}

namespace Vantor::Signwell {

class kx_BanSystem : public kx_SignwellBase {
public:
    struct BanUserInfo {
        std::string id;
        std::string name;
        std::string reason;
        std::string ip;
        std::string by;
        VANTOR_FIELDS(BanUserInfo, id, name, reason, ip, by)
    };

    engine::Ref<engine::GameObject> BannedUI;
    engine::Ref<engine::ui::Text> BannedText;
    engine::Ref<engine::ui::Text> authorText;
    std::optional<BanUserInfo> banUserInfo;

    // Calls back when the client may go on; a banned client sees the screen and hears nothing.
    void VerifyIP(std::function<void()> callback);
    // Calls back true when the account may go on, false when it is banned.
    void CheckAccount(const LoginUserInfo& account, std::function<void(bool)> callback);
    static kx_Signwell* Login();

    void Start() override;

private:
    // The ban record of a 202 reply, or nothing (logged) for a body that is not one.
    std::optional<BanUserInfo> ReadBan(const SignwellResult& result) const;
    void ShowBanned(const BanUserInfo& ban);
    static std::string DeviceField();
};

}  // namespace Vantor::Signwell

namespace Vantor {
using Signwell::kx_BanSystem;
}  // namespace Vantor
