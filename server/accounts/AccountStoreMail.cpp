/*
 * Keeps verification codes, reset keys and mail records in the store's tables, and ends an
 * account's sessions. Codes and keys are replaced by a delete followed by an insert, and removed
 * by the call that accepts them. Expired ones are purged when a code or key is next checked, not
 * by a timer. Each method holds the store's non-recursive mutex from start to end, so none may
 * call another that locks it.
 */
#include "server/accounts/AccountStore.h"

#include "platform/text/NumberParse.h"

namespace vantor::accounts {

void AccountStore::RevokeSessions(std::int64_t accountId, const std::string& keepTokenHash) {
    std::lock_guard lock(mutex_);
    const std::string id = std::to_string(accountId);
    Run("DELETE FROM sessions WHERE account_id = $1 AND token_hash <> $2", {id, keepTokenHash});
    Run("DELETE FROM remember_tokens WHERE account_id = $1", {id});
}

void AccountStore::SetVerifyCode(const std::string& codeHash, std::int64_t accountId, std::int64_t expires) {
    std::lock_guard lock(mutex_);
    const std::string id = std::to_string(accountId);
    Run("DELETE FROM verify_codes WHERE account_id = $1", {id});
    Run("INSERT INTO verify_codes (code_hash, account_id, expires) VALUES ($1, $2, $3)",
        {codeHash, id, std::to_string(expires)});
}

std::optional<std::int64_t> AccountStore::TakeVerifyCode(const std::string& codeHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Purging first means the lookup needs no expiry test; a code whose expires equals now still
    // counts.
    Run("DELETE FROM verify_codes WHERE expires < $1", {std::to_string(now)});
    SqlResult r = Run("SELECT account_id FROM verify_codes WHERE code_hash = $1", {codeHash});
    if (!r.ok || r.rows.empty()) return std::nullopt;
    // Deleted before the id is parsed, so the code is spent even when parsing fails.
    Run("DELETE FROM verify_codes WHERE code_hash = $1", {codeHash});
    std::int64_t id = 0;
    if (!engine::TryParseInt64(r.rows[0][0], id)) return std::nullopt;
    return id;
}

void AccountStore::SetResetKey(std::int64_t accountId, const std::string& keyHash, std::int64_t expires) {
    std::lock_guard lock(mutex_);
    const std::string id = std::to_string(accountId);
    Run("DELETE FROM reset_keys WHERE account_id = $1", {id});
    Run("INSERT INTO reset_keys (account_id, key_hash, expires, failures) VALUES ($1, $2, $3, 0)",
        {id, keyHash, std::to_string(expires)});
}

AccountStore::ResetKeyCheck AccountStore::CheckResetKey(std::int64_t accountId, const std::string& keyHash,
                                                        std::int64_t now, int maxFailures) {
    std::lock_guard lock(mutex_);
    const std::string id = std::to_string(accountId);
    // The purge covers every account, so the caller's limit applies to all stored keys. With
    // maxFailures 3, three wrong keys raise failures to 3, and the next call deletes the row here
    // and answers None even for the right key.
    Run("DELETE FROM reset_keys WHERE expires < $1 OR failures >= $2", {std::to_string(now), std::to_string(maxFailures)});
    SqlResult r = Run("SELECT key_hash FROM reset_keys WHERE account_id = $1", {id});
    if (!r.ok || r.rows.empty()) return ResetKeyCheck::None;
    if (r.rows[0][0] == keyHash) {
        Run("DELETE FROM reset_keys WHERE account_id = $1", {id});
        return ResetKeyCheck::Accepted;
    }
    Run("UPDATE reset_keys SET failures = failures + 1 WHERE account_id = $1", {id});
    return ResetKeyCheck::Wrong;
}

void AccountStore::AddMail(const MailRow& mail) {
    std::lock_guard lock(mutex_);
    Run("INSERT INTO mail_outbox (to_address, kind, subject, content, sent_at) VALUES ($1, $2, $3, $4, $5)",
        {mail.to, mail.kind, mail.subject, mail.content, mail.at});
}

std::vector<AccountStore::MailRow> AccountStore::Mails(const std::string& to) {
    std::lock_guard lock(mutex_);
    // Rows come back in id order. MailRow is filled by position, so the column order must match
    // its members. A failed query gives the same empty list as an address without mail.
    SqlResult r = Run("SELECT to_address, kind, subject, content, sent_at FROM mail_outbox WHERE to_address = $1 ORDER BY id",
                      {to});
    std::vector<MailRow> mails;
    if (!r.ok) return mails;
    for (const SqlRow& row : r.rows) mails.push_back(MailRow{row[0], row[1], row[2], row[3], row[4]});
    return mails;
}

}  // namespace vantor::accounts
