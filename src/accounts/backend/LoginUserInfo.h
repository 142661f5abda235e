#pragma once
// The signed-in account record, filled from the backend's sign-in reply.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accounts/backend/SignwellAccountRole.h"
#include "accounts/backend/SignwellRecords.h"
#include "accounts/backend/kx_UserMetaData.h"
#include "community/clans/kx_ClanInfo.h"
#include "community/referral/zt_ReferralMetaData.h"
#include "progression/economy/shop/kx_ShopUserData.h"

namespace Vantor::Signwell {

class LoginUserInfo {
public:
    int ID = 0;
    zt_ReferralMetaData referralMetaData;
    std::string ReferralCode;
    std::string LoginName;
    std::string NickName;
    std::string Email;
    std::string Verify;  // "done" once the e-mail is confirmed
    std::string Auth;    // the provider as the server stores it ("signwell", "google", ...)
    int Kills = 0;
    int Deaths = 0;
    int Score = 0;
    std::vector<int> Coins;  // per currency, in the game data's coin order
    int PlayTime = 0;        // minutes
    std::string IP;          // this run's address, from the start request
    std::string SavedIP;     // the address the server has on record
    kx_UserMetaData metaData;
    std::vector<std::string> FriendList;
    SignwellAccountRoleRef Role;
    std::map<std::string, std::string> rawData;  // every key of the sign-in reply
    AuthenticationType authenticationType = AuthenticationType::Signwell;
    std::shared_ptr<kx_ClanInfo> Clan;
    std::shared_ptr<kx_ShopUserData> ShopData;

    // The keys a sign-in reply must hold.
    static const std::vector<std::string>& RequiredKeys();

    // Fills the record from the sign-in reply. Commits only when every required key is there and
    // parses; otherwise logs the key, changes nothing and returns false.
    bool ParseFullData(const std::map<std::string, std::string>& data);
    static std::vector<int> ParseCoins(const std::string& text);
    void SetFriends(const std::string& line);
    void SetCoinLocally(int coinID, int amount);
    bool HaveAClan() const { return Clan && Clan->ClanID != -1; }
    bool HaveModerationRights() const;
    std::string GetStatusPrefix() const;
    // The account's sign-in is of the backend's own accounts and its e-mail is confirmed.
    bool IsVerified() const { return Verify == "done"; }
};

}  // namespace Vantor::Signwell

namespace Vantor {
using Signwell::AuthenticationType;
using Signwell::CoinPurchaseData;
using Signwell::CustomAuthCredentials;
using Signwell::kx_UserMetaData;
using Signwell::LoginUserInfo;
using Signwell::SignwellAccountRole;
using Signwell::SignwellAccountRoleRef;
using Signwell::SignwellUpdateFields;
}  // namespace Vantor
