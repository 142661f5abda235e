#pragma once
// Small records of the account web client: sign-in providers, the
// credentials a provider hands to the sign-in, a bought coin pack, and the
// list of columns an update request sets.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace engine {
class WebForm;
}

namespace Vantor {
class SignwellForm;
}

namespace Vantor::Signwell {

// The lower-cased member name is the provider text the backend receives.
enum class AuthenticationType : int {
    Signwell = 0, Facebook = 1, GooglePlay = 2, Steam = 3, Google = 4, Discord = 5, EpicGames = 6, PlayFab = 7,
    MirrorWorld = 8, Apple = 9, GameCenter = 10, Twitter = 11,
};
// "Signwell", "GooglePlay", ...; "" outside the enumeration.
std::string MemberName(AuthenticationType type);
// "signwell", "googleplay", ...
std::string ProviderText(AuthenticationType type);
// The type whose lower-cased member name is text; none for anything else.
std::optional<AuthenticationType> ParseProvider(const std::string& text);

class CustomAuthCredentials {
public:
    std::string UserName;
    std::string NickName;
    std::string UniqueID;
    std::string Email;
    AuthenticationType authenticationType = AuthenticationType::Signwell;
    bool RequireNickName = true;
    // The provider's proof of identity from this sign-in (an ID or access token); never stored.
    std::string Proof;

    // UniqueID in reverse order: the password an outside identity's account is kept under.
    std::string GetUniquePassword() const;
};

struct CoinPurchaseData {
    std::string productID;
    int coins = 0;
    int coinID = 0;
    std::string receipt;
    VANTOR_FIELDS(CoinPurchaseData, productID, coins, coinID, receipt)
};

class SignwellUpdateFields {
public:
    struct Entry {
        std::string Key;
        std::string Value;
    };

    void AddField(const std::string& key, int value);
    void AddField(const std::string& key, const std::string& value);
    void AddField(const std::string& key, const char* value) { AddField(key, std::string(value ? value : "")); }
    // Adds the secure fields "key" and "values" (joined by "|") when the list has entries.
    SignwellForm& AddToWebForm(SignwellForm& form) const;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace Vantor::Signwell
