/*
 * Turns the key and text pairs of a sign-in reply into the account record, and answers a few
 * questions about it. ParseFullData checks the reply into local variables first and writes the
 * members afterwards, using ParseCoins and SetFriends to split the list fields. The role is held
 * as a reference that is looked up when rights or a prefix are asked for.
 */
#include "accounts/backend/LoginUserInfo.h"

#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/core/Log.h"
#include "platform/text/NumberParse.h"

namespace Vantor::Signwell {

const std::vector<std::string>& LoginUserInfo::RequiredKeys() {
    static const std::vector<std::string> keys = {"name",    "nick",   "email",   "kills", "deaths", "score",
                                                  "playtime", "status", "verify", "auth",  "id",     "friends",
                                                  "coins",   "ip",     "meta",    "referral_code", "referral_meta"};
    return keys;
}

bool LoginUserInfo::ParseFullData(const std::map<std::string, std::string>& data) {
    auto reject = [](const std::string& key, const std::string& why) {
        engine::Debug::LogError("The sign-in reply is not a valid account record: '" + key + "' " + why + ".");
        return false;
    };
    // Presence is settled for all keys first, so the data.at calls below cannot throw.
    for (const std::string& key : RequiredKeys())
        if (!data.count(key)) return reject(key, "is missing");
    int numbers[6] = {};
    // The order here fixes the indices read below: "status" is numbers[4] and becomes Role, "id"
    // is numbers[5]. A key inserted in the middle would shift them.
    const char* numberKeys[6] = {"kills", "deaths", "score", "playtime", "status", "id"};
    for (int i = 0; i < 6; ++i)
        if (!engine::TryParseInt(data.at(numberKeys[i]), numbers[i])) return reject(numberKeys[i], "is not a whole number");
    const std::string& coins = data.at("coins");
    if (coins.find('&') == std::string::npos) {
        int single = 0;
        if (!engine::TryParseInt(coins, single)) return reject("coins", "is not a whole number");
    }
    kx_UserMetaData meta;
    // Empty text is accepted and leaves the metadata at its defaults; only text that is present
    // has to parse. The referral data follows the same rule.
    if (const std::string& text = data.at("meta"); !text.empty()) {
        std::string error;
        if (!meta.Parse(text, &error)) return reject("meta", "is not the metadata JSON (" + error + ")");
    }
    zt_ReferralMetaData referral;
    if (const std::string& text = data.at("referral_meta"); !text.empty()) {
        engine::JsonReadResult read = engine::FromJsonText(text, referral);
        if (!read.ok()) return reject("referral_meta", "is not the referral JSON");
    }

    // No check rejects the reply from here on, so a record is not left half filled by a bad key. A
    // new check belongs above this line.
    rawData = data;
    LoginName = data.at("name");
    NickName = data.at("nick");
    Email = data.at("email");
    Kills = numbers[0];
    Deaths = numbers[1];
    Score = numbers[2];
    PlayTime = numbers[3];
    Role = SignwellAccountRoleRef(numbers[4]);
    Verify = data.at("verify");
    Auth = data.at("auth");
    ID = numbers[5];
    SetFriends(data.at("friends"));
    Coins = ParseCoins(coins);
    SavedIP = data.at("ip");
    ShopData = std::make_shared<kx_ShopUserData>();
    ShopData->SetRawData(data);
    metaData = std::move(meta);
    ReferralCode = data.at("referral_code");
    referralMetaData = std::move(referral);
    return true;
}

// Without '&' the text is one amount, so "250" gives {250}; with it, each part is the amount of
// the coin at that position.
std::vector<int> LoginUserInfo::ParseCoins(const std::string& text) {
    if (text.find('&') == std::string::npos) {
        int value = 0;
        engine::TryParseInt(text, value);
        return {value};
    }
    std::vector<int> coins;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('&', start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty part still takes its place as 0, which keeps later coins at their own index:
        // "5&&20" gives {5, 0, 20}.
        coins.push_back(part.empty() ? 0 : kx_DataBaseUtils::ToInt(part));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return coins;
}

void LoginUserInfo::SetFriends(const std::string& line) {
    // Splitting an empty line would store one empty name, so it returns before FriendList is
    // touched.
    if (line.empty()) return;
    FriendList.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find('/', start);
        // Empty parts are kept as names: "a/b/" gives "a", "b" and "".
        FriendList.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void LoginUserInfo::SetCoinLocally(int coinID, int amount) {
    if (coinID < 0) return;
    // Grows the list up to the coin's index and fills the gap with zeros: with Coins {5}, coin 2
    // set to 30 gives {5, 0, 30}. The amount replaces the old one and is not added to it.
    if (static_cast<std::size_t>(coinID) >= Coins.size()) Coins.resize(static_cast<std::size_t>(coinID) + 1, 0);
    Coins[static_cast<std::size_t>(coinID)] = amount;
}

bool LoginUserInfo::HaveModerationRights() const {
    const SignwellAccountRole* role = Role.Role();
    // The lookup may give no role, and an account without one has no moderation rights.
    return role && role->HasModerationRights;
}

std::string LoginUserInfo::GetStatusPrefix() const {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    const SignwellAccountRole* role = Role.Role();
    // The prefix is empty unless the settings exist, have showStatusPrefix on, and the role is
    // found.
    if (!settings || !settings->showStatusPrefix || !role) return {};
    return role->GetRolePrefix();
}

}  // namespace Vantor::Signwell
