/*
 * Answers three registration questions with single lookups: the two yes/no checks take the lock
 * and run their own query, while the e-mail search goes through FindOne. An empty e-mail or
 * referral code counts as not found without touching the database.
 */
#include "server/accounts/AccountStore.h"

namespace vantor::accounts {

bool AccountStore::NickTaken(const std::string& nick) {
    std::lock_guard lock(mutex_);
    SqlResult r = Run("SELECT 1 FROM accounts WHERE lower(nick) = lower($1) LIMIT 1", {nick});
    return r.ok && !r.rows.empty();
}

std::optional<AccountRow> AccountStore::FindByEmail(const std::string& email) {
    if (email.empty()) return std::nullopt;
    return FindOne("email", email);
}

bool AccountStore::ReferralCodeExists(const std::string& code) {
    if (code.empty()) return false;
    std::lock_guard lock(mutex_);
    SqlResult r = Run("SELECT 1 FROM accounts WHERE referral_code = $1 LIMIT 1", {code});
    return r.ok && !r.rows.empty();
}

}  // namespace vantor::accounts
