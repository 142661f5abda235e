#pragma once
// The accounts, sessions, bans, receipts and clans of the backend stand-in,
// over one SQL connection (SQLite or PostgreSQL). Every statement binds its
// values; every call is serialised by the store's lock.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/accounts/SqlConnection.h"

namespace vantor::accounts {

struct AccountRow {
    std::int64_t id = 0;
    std::string name, nick, email, passwordHash, verify, auth = "signwell";
    int kills = 0, deaths = 0, score = 0, playtime = 0, status = -1;
    std::string friends, coins = "0", ip, meta, referralCode, referralMeta, purchases;
    int clan = -1;
    std::string clanInvitations;
};

struct BanRow {
    std::int64_t id = 0;
    std::string name, ip, device, reason, by;
};

class AccountStore {
public:
    // Creates the tables when they are missing; null with the message in *error.
    static std::unique_ptr<AccountStore> Open(std::unique_ptr<SqlConnection> connection, std::string* error);

    std::optional<AccountRow> FindByName(const std::string& name);
    // By login name or, failing that, by e-mail.
    std::optional<AccountRow> FindForSignIn(const std::string& nameOrEmail);
    std::optional<AccountRow> FindById(std::int64_t id);
    // The account whose nickname is this one, letter case aside (ASCII).
    std::optional<AccountRow> FindByNickCaseless(const std::string& nick);
    // Only the columns name, nick and email.
    bool ValueExists(const std::string& column, const std::string& value);

    // Registration checks (AccountStoreRegister.cpp): the nickname compared without case, the
    // owner of an e-mail, a referral code that some account holds.
    bool NickTaken(const std::string& nick);
    std::optional<AccountRow> FindByEmail(const std::string& email);
    bool ReferralCodeExists(const std::string& code);

    // The new id, or nothing (a taken name).
    std::optional<std::int64_t> Insert(const AccountRow& row);
    bool Delete(std::int64_t id);
    // Columns of the fixed list below only; the values as text.
    bool Update(std::int64_t id, const std::map<std::string, std::string>& columns);
    static bool IsWritableColumn(const std::string& column);

    // Sessions: stored as the SHA-256 of the token; expires in Unix seconds.
    void AddSession(const std::string& tokenHash, std::int64_t accountId, std::int64_t expires);
    std::optional<std::int64_t> SessionAccount(const std::string& tokenHash, std::int64_t now);

    // Remembered-session tokens, stored as the SHA-256 of the token: each is taken by one
    // sign-in of its own account before it expires, and then is gone.
    void AddRememberToken(const std::string& tokenHash, std::int64_t accountId, std::int64_t expires);
    bool TakeRememberToken(const std::string& tokenHash, std::int64_t accountId, std::int64_t now);

    void AddBan(const BanRow& ban);
    // The first ban on that name, address or device (empty values never match).
    std::optional<BanRow> FindBan(const std::string& name, const std::string& ip, const std::string& device);

    // False when the receipt was recorded before.
    bool AddReceipt(const std::string& receipt, std::int64_t accountId, const std::string& product, int coins);

    std::int64_t AddClan(const std::string& name);

    // --- Staff tools (AccountStoreStaff.cpp).
    // The date the account was made ("YYYY-MM-DD"), "" when unknown.
    std::string RegisteredDate(std::int64_t id);
    bool RemoveBans(const std::string& name);
    struct Figures {
        std::int64_t players = 0, recent = 0, banned = 0, minutes = 0;
    };
    // Accounts, accounts signed in since `since` (Unix seconds), accounts of that role, play time.
    Figures CountFigures(std::int64_t since, std::int64_t sessionSeconds, int bannedRole);
    struct TicketRow {
        std::int64_t id = 0, accountId = 0;
        std::string title, message, reply, user;
        bool open = true;
    };
    std::optional<TicketRow> OpenTicketOf(std::int64_t accountId);
    std::optional<TicketRow> FindTicket(std::int64_t id);
    std::vector<TicketRow> OpenTickets();
    std::int64_t AddTicket(std::int64_t accountId, const std::string& title, const std::string& message);
    bool ReplyTicket(std::int64_t id, const std::string& reply);
    bool CloseTicket(std::int64_t id);
    struct PurchaseRecordRow {
        std::string transactionId, purchasedDate, platform, version;
        std::int64_t userId = 0;
        double amountUsd = 0;
        int currencyGain = 0;
    };
    // False when the transaction was recorded before.
    bool AddPurchaseRecord(const PurchaseRecordRow& row);
    std::vector<PurchaseRecordRow> PurchaseRecords(std::int64_t userId);
    struct ReceiptRow {
        std::string receipt, product, credited;
        int coins = 0;
    };
    std::vector<ReceiptRow> Receipts(std::int64_t accountId);
    bool AddClanScore(std::int64_t clanId, std::int64_t score);
    std::optional<std::int64_t> ClanScore(std::int64_t clanId);

    // --- E-mail verification, password resets and the mail outbox (AccountStoreMail.cpp).
    // Every session of the account but the one of that token hash ("" for none kept), and every
    // remembered-session token of it.
    void RevokeSessions(std::int64_t accountId, const std::string& keepTokenHash);
    // A verification code (its hash); one code an account: a new one replaces the earlier.
    void SetVerifyCode(const std::string& codeHash, std::int64_t accountId, std::int64_t expires);
    // Takes the unexpired code: the account it was for, or nothing.
    std::optional<std::int64_t> TakeVerifyCode(const std::string& codeHash, std::int64_t now);
    // The reset key of an account (its hash), replacing an earlier one.
    void SetResetKey(std::int64_t accountId, const std::string& keyHash, std::int64_t expires);
    enum class ResetKeyCheck { Accepted, Wrong, None };
    // Accepted deletes the key; a wrong key counts, and the key is void after `maxFailures`.
    ResetKeyCheck CheckResetKey(std::int64_t accountId, const std::string& keyHash, std::int64_t now, int maxFailures);
    struct MailRow {
        std::string to, kind, subject, content, at;
    };
    void AddMail(const MailRow& mail);
    std::vector<MailRow> Mails(const std::string& to);

private:
    explicit AccountStore(std::unique_ptr<SqlConnection> connection) : db_(std::move(connection)) {}
    SqlResult Run(const std::string& sql, const std::vector<std::string>& params = {});
    std::optional<AccountRow> FindOne(const std::string& where, const std::string& value);

    std::mutex mutex_;
    std::unique_ptr<SqlConnection> db_;
};

}  // namespace vantor::accounts
