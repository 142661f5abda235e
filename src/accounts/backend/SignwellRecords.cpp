/*
 * Translates sign-in providers to and from their text and collects the columns of an update
 * request. The provider functions share one name table. The update list sanitizes entries as they
 * are added and later joins them into two parallel strings for the form; a rejected field is only
 * logged, so the update can still go out without it.
 */
#include "accounts/backend/SignwellRecords.h"

#include "accounts/backend/SignwellForm.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "platform/core/Log.h"
#include "platform/text/TextCase.h"

namespace Vantor::Signwell {

namespace {
// Indexed by the value of AuthenticationType, so the order must match the enumeration. A provider
// added there without a name here gets "" from MemberName and is not found by ParseProvider.
constexpr const char* kNames[] = {"Signwell", "Facebook",  "GooglePlay",  "Steam",  "Google",     "Discord",
                                  "EpicGames", "PlayFab",  "MirrorWorld", "Apple",  "GameCenter", "Twitter"};
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);
}  // namespace

std::string MemberName(AuthenticationType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kCount ? kNames[i] : "";
}

std::string ProviderText(AuthenticationType type) { return engine::ToLower(MemberName(type)); }

// Only the table side is lower-cased: "steam" gives Steam, while "Steam" gives none.
std::optional<AuthenticationType> ParseProvider(const std::string& text) {
    for (int i = 0; i < kCount; ++i)
        if (engine::ToLower(kNames[i]) == text) return static_cast<AuthenticationType>(i);
    return std::nullopt;
}

std::string CustomAuthCredentials::GetUniquePassword() const { return kx_DataBaseUtils::ReverseChars(UniqueID); }

void SignwellUpdateFields::AddField(const std::string& key, int value) { AddField(key, std::to_string(value)); }

void SignwellUpdateFields::AddField(const std::string& key, const std::string& value) {
    if (key.empty()) {
        engine::Debug::LogError("The 'key' value can't be null.");
        return;
    }
    const std::string cleanKey = kx_DataBaseUtils::SanitazeString(key);
    // Stored keys are already sanitized, so the new key is compared in both its raw and its
    // sanitized form. On a match the earlier value stays.
    for (const Entry& entry : entries_)
        if (entry.Key == key || entry.Key == cleanKey) {
            engine::Debug::LogErrorFormat("A key '{0}' already exist in this list.", key);
            return;
        }
    entries_.push_back({cleanKey, kx_DataBaseUtils::SanitazeString(value)});
}

SignwellForm& SignwellUpdateFields::AddToWebForm(SignwellForm& form) const {
    if (entries_.empty()) return form;
    std::string keys, values;
    // Keys and values pair up by position: a=1 and b=2 become "a|b" and "1|2".
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i) {
            keys += "|";
            values += "|";
        }
        keys += entries_[i].Key;
        values += entries_[i].Value;
    }
    kx_DataBaseUtils::AddSecureField(form, "key", keys);
    kx_DataBaseUtils::AddSecureField(form, "values", values);
    return form;
}

}  // namespace Vantor::Signwell
