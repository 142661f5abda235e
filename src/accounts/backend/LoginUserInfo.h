#pragma once
// The signed-in account record.

#include <memory>
#include <string>
#include <vector>

#include "community/clans/kx_ClanInfo.h"
#include "platform/data/Json.h"

namespace Vantor {

enum class UserRole : int { User = 0, Admin = 1, Moderator = 2 };

// The account's free-form metadata (the "meta" column): season pass, missions, rank and the like.
struct UserMetaData {
    engine::Json rawData = engine::Json::object();
};

class LoginUserInfo {
public:
    int ID = 0;
    std::string LoginName;
    std::string NickName;
    std::string Email;
    bool Verified = false;
    std::string Provider;
    int Kills = 0;
    int Deaths = 0;
    int Score = 0;
    std::vector<int> Coins;  // per currency, in the game data's coin order
    int PlayTime = 0;
    std::string IP;
    UserRole Role = UserRole::User;
    bool IsGuest = false;
    std::shared_ptr<kx_ClanInfo> Clan;
    UserMetaData metaData;
    // The display prefix of the role when the account settings enable role prefixes.
    std::string StatusPrefix;

    bool HaveAClan() const { return Clan && Clan->ClanID != -1; }
    const std::string& GetStatusPrefix() const { return StatusPrefix; }
};

}  // namespace Vantor
