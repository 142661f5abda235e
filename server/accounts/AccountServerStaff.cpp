// The staff operations of the stand-in: the Admin script, coins on another player's account,
// support tickets and the setup diagnostic. Every one is authorised by the account of the
// request's session; no field of the form ("name", "author", "hash") says who acts.
#include <chrono>
#include <climits>

#include "platform/data/Json.h"
#include "platform/text/NumberParse.h"
#include "server/accounts/AccountServerContext.h"

namespace vantor::accounts {

namespace {

AccountResponse Refused(std::string why) { return Reply(403, std::move(why)); }

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A field of a reply: no separator of the reply's lists and no line breaks.
std::string Field(const std::string& text) {
    std::string out;
    // Separators are dropped, not escaped: "a|b&c" becomes "abc". Text made only of them becomes
    // empty, so callers that need text test for emptiness after this call.
    for (char c : text)
        if (c != '|' && c != '&' && c != '\n' && c != '\r') out.push_back(c);
    return out;
}

// The position in the list is the coin's index: "5&0&12" gives 5, 0 and 12. A value is pushed
// before the end is tested, so even an empty text gives one entry.
std::vector<long long> ReadCoins(const std::string& text) {
    std::vector<long long> coins;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('&', start);
        std::int64_t value = 0;
        engine::TryParseInt64(text.substr(start, end == std::string::npos ? std::string::npos : end - start), value);
        coins.push_back(value);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return coins;
}

std::string WriteCoins(const std::vector<long long>& coins) {
    std::string text;
    for (std::size_t i = 0; i < coins.size(); ++i) text += (i ? "&" : "") + std::to_string(coins[i]);
    return text;
}

}  // namespace

// The first match wins. An absent key gives -1, the same number an account without a role has as
// its status, so a caller that stores the result must think of that case.
int AccountServer::RoleIndex(const std::string& key) const {
    for (std::size_t i = 0; i < settings_.roles.size(); ++i)
        if (settings_.roles[i] == key) return static_cast<int>(i);
    return -1;
}

// A moderator who has been banned loses these powers although the session still exists. The three
// failures look alike to the caller, which answers all of them with one refusal.
std::optional<AccountRow> AccountServer::StaffActor(Context& context) {
    std::optional<AccountRow> actor = SessionAccount(context);
    if (!actor || !Moderates(*actor) || IsBanned(*actor, context)) return std::nullopt;
    return actor;
}

AccountResponse AccountServer::StaffAdmin(Context& context) {
    const FormFields& f = context.form;
    int type = 0;
    if (!engine::TryParseInt(f.Get("type"), type) || type < 1 || type > 6) return Reply(404, "not found");
    const std::string subject = f.Get("name");
    // Has tells a missing name from an empty one. Type 6 looks up no target but still needs a
    // signed name.
    if (!f.Has("name") || f.Get("hash") != SigningHash(subject)) return Refused("bad signature");
    std::optional<AccountRow> actor = StaffActor(context);
    if (!actor) return Refused("staff only");

    // Answered before the target lookup because the figures cover the whole store. The recent
    // count looks back 86400 seconds, and the banned role's position is passed in because it
    // depends on the settings.
    if (type == 6) {
        const AccountStore::Figures n = store_.CountFigures(NowSeconds() - 24 * 3600, settings_.sessionSeconds, RoleIndex("banned"));
        return Reply(200, "success|" + std::to_string(n.players) + "|" + std::to_string(n.recent) + "|" +
                              std::to_string(n.banned) + "|" + std::to_string(n.minutes));
    }
    // The target: by login name, or by id for the statistics reset.
    std::optional<AccountRow> target;
    if (type == 5) {
        std::int64_t id = 0;
        // A subject that is no number leaves the target empty and falls into the "not found"
        // reply.
        if (engine::TryParseInt64(subject, id)) target = store_.FindById(id);
    } else {
        target = store_.FindByName(subject);
    }
    // For the lookup (type 4) a missing player is an ordinary answer with 200; for the operations
    // that change an account it is a 409.
    if (!target) return Reply(type == 4 ? 200 : 409, "not found");

    switch (type) {
        case 4: {
            const AccountRow& t = *target;
            // The client gets eleven values after "success", told apart by position alone, so
            // their order must not change. The coins bypass Field, which would strip the "&"
            // between them; reading and rewriting them lets only numbers through.
            return Reply(200, "success|" + Field(t.name) + "|" + std::to_string(t.kills) + "|" + std::to_string(t.deaths) +
                                  "|" + std::to_string(t.score) + "|" + Field(t.ip) + "|" + std::to_string(t.status) + "|" +
                                  std::to_string(t.playtime) + "|" + Field(t.nick) + "|" + std::to_string(t.id) + "|" +
                                  WriteCoins(ReadCoins(t.coins)) + "|" + Field(store_.RegisteredDate(t.id)));
        }
        case 1: {
            // The id is optional, but when it is sent it must belong to the named account, so a
            // ban can't land on someone else.
            if (f.Has("userId") && f.Get("userId") != std::to_string(target->id)) return Reply(409, "not found");
            if (IsAdmin(*target)) return Refused("Admins can't be banned.");
            // Status 1 is the moderator's position: moderators can't ban each other, an admin can
            // ban them.
            if (target->status == 1 && !IsAdmin(*actor)) return Refused("You have to be logged as Admin to ban a Moderator.");
            const std::string reason = f.Get("data");
            if (reason.find_first_not_of(" \t\r\n") == std::string::npos) return Refused("Write an reason to ban this user.");
            if (reason.size() > 512) return Reply(400, "reason too long");
            // Without a "banned" entry in the settings this is -1, and storing that would leave
            // the account with no role instead of banning it.
            const int banned = RoleIndex("banned");
            if (banned < 0) return Refused("no banned role");
            store_.Update(target->id, {{"status", std::to_string(banned)}});
            // FindBan returns the ban with the lowest id, so an old record left in place would
            // hide the new reason. The new one has no address or device and therefore matches by
            // name only.
            store_.RemoveBans(target->name);
            store_.AddBan(BanRow{0, target->name, "", "", reason, actor->nick});
            return Reply(200, "success");
        }
        case 2: {
            if (IsAdmin(*target) && !IsAdmin(*actor)) return Refused("Only Admins can rise other Admins or Moderators.");
            // A ban consists of a status and a record, so restoring has to undo both.
            store_.Update(target->id, {{"status", std::to_string(RoleIndex("default"))}});
            store_.RemoveBans(target->name);
            return Reply(200, "success");
        }
        case 3: {
            int role = 0;
            // The role is a position in the settings' list: with the four default roles, 0 to 3
            // pass and 4 is refused.
            if (!engine::TryParseInt(f.Get("data"), role) || role < 0 || role >= static_cast<int>(settings_.roles.size()))
                return Reply(400, "not a role");
            // Setting the status alone would leave no ban record and no reason; type 1 writes
            // both.
            if (role == RoleIndex("banned")) return Refused("Roles never ban: ban the account instead.");
            // Giving one of the top two roles, or touching an admin at all, takes an admin. A
            // moderator may give a player role 3 but not role 1.
            if ((role == 0 || role == 1 || IsAdmin(*target)) && !IsAdmin(*actor))
                return Refused("Only Admins can rise other Admins or Moderators.");
            // Restoring (type 2) also removes the ban records, which this operation leaves alone.
            if (target->status == RoleIndex("banned")) return Refused("Restore the account first.");
            store_.Update(target->id, {{"status", std::to_string(role)}});
            return Reply(200, "success");
        }
        case 5:
            store_.Update(target->id, {{"kills", "0"}, {"deaths", "0"}, {"score", "0"}, {"playtime", "0"}});
            return Reply(200, "done");
        default:
            return Reply(404, "not found");
    }
}

// The caller has already resolved the session, so the role and ban checks of StaffActor are
// repeated here on the account passed in.
AccountResponse AccountServer::StaffCoins(Context& context, const AccountRow& actorSession) {
    const FormFields& f = context.form;
    if (!Moderates(actorSession) || IsBanned(actorSession, context)) return Refused("staff only");
    std::int64_t id = 0;
    if (!engine::TryParseInt64(f.Get("id"), id)) return Reply(400, "not a number");
    std::optional<AccountRow> target = store_.FindById(id);
    // Id and name must point at the same account, so a mistyped id can't change another player's
    // balance.
    if (!target || target->name != f.Get("name")) return Reply(409, "not found");
    int amount = 0, coin = 0, op = 0;
    if (!engine::TryParseInt(f.Get("values"), amount) || !engine::TryParseInt(f.Get("param"), coin) ||
        !engine::TryParseInt(f.Get("key"), op))
        return Reply(400, "not a number");
    // The amount is positive and the direction comes from op: 1 adds, 2 takes away. The limit of
    // 16 also bounds how far the list can grow below.
    if (amount <= 0 || coin < 0 || coin >= 16 || (op != 1 && op != 2)) return Refused("refused");
    std::vector<long long> coins = ReadCoins(target->coins);
    // A coin the account never had starts at 0: coin 3 on "5&0" first makes the list "5&0&0&0".
    if (static_cast<std::size_t>(coin) >= coins.size()) coins.resize(static_cast<std::size_t>(coin) + 1, 0);
    // Summed in 64 bits so that the limits are tested on the true result. Taking 50 from 40 gives
    // -10, which is refused before anything is stored.
    const long long total = coins[static_cast<std::size_t>(coin)] + (op == 1 ? amount : -static_cast<long long>(amount));
    if (total < 0 || total > INT_MAX) return Refused("refused");
    coins[static_cast<std::size_t>(coin)] = total;
    store_.Update(target->id, {{"coins", WriteCoins(coins)}});
    // The new balance follows the word without a separator, such as "success140".
    return Reply(200, "success" + std::to_string(total));
}

// Types 1, 2 and 5 work on the caller's own ticket; 3 and 4 are for staff, who see and answer
// everyone's. Any signed-in account may use the first group.
AccountResponse AccountServer::Support(Context& context) {
    const FormFields& f = context.form;
    int type = 0;
    if (!engine::TryParseInt(f.Get("type"), type) || type < 1 || type > 5) return Reply(404, "not found");
    std::optional<AccountRow> account = SessionAccount(context);
    if (!account) return Refused("not signed in");
    const bool staff = type == 3 || type == 4;
    if (staff && (!Moderates(*account) || IsBanned(*account, context))) return Refused("staff only");
    std::int64_t id = 0;
    switch (type) {
        case 1: {
            // Stripped before the checks, so the limits apply to the text that is stored and a
            // title of only "|" counts as empty.
            const std::string title = Field(f.Get("title")), content = Field(f.Get("content"));
            if (title.empty() || content.empty() || title.size() > 256 || content.size() > 4096)
                return Reply(400, "title and text needed");
            // Type 2 shows a single ticket, so a second open one would have no way to be seen
            // there.
            if (store_.OpenTicketOf(account->id)) return Refused("one open ticket an account");
            return store_.AddTicket(account->id, title, content) > 0 ? Reply(200, "success") : Reply(500, "not stored");
        }
        case 2: {
            std::optional<AccountStore::TicketRow> ticket = store_.OpenTicketOf(account->id);
            if (!ticket) return Reply(200, "none");
            return Reply(200, "reply|" + Field(ticket->message) + "|" + Field(ticket->reply) + "|" + std::to_string(ticket->id));
        }
        case 3: {
            std::string list;
            // "&" parts the tickets and "|" their fields, which works because Field has removed
            // both from the texts. With no open tickets the reply is an empty 200.
            for (const AccountStore::TicketRow& t : store_.OpenTickets())
                list += (list.empty() ? "" : "&") + Field(t.title) + "|" + Field(t.message) + "|" + Field(t.reply) + "|" +
                        std::to_string(t.id) + "|" + Field(t.user);
            return Reply(200, list);
        }
        case 4: {
            const std::string reply = Field(f.Get("reply"));
            if (!engine::TryParseInt64(f.Get("id"), id) || reply.empty() || reply.size() > 4096) return Reply(400, "no reply");
            return store_.ReplyTicket(id, reply) ? Reply(200, "success") : Reply(409, "no open ticket");
        }
        default: {
            if (!engine::TryParseInt64(f.Get("id"), id)) return Reply(400, "not a number");
            std::optional<AccountStore::TicketRow> ticket = store_.FindTicket(id);
            // An unknown id and another player's ticket get the same answer, so the reply does not
            // tell which ids exist.
            if (!ticket || ticket->accountId != account->id) return Refused("not your ticket");
            return store_.CloseTicket(id) ? Reply(200, "success") : Reply(409, "closed");
        }
    }
}

AccountResponse AccountServer::Creator(Context& context) {
    // Compared as text, so only the exact "6" is accepted, not "06".
    if (context.form.Get("type") != "6") return Reply(404, "not found");
    if (!StaffActor(context)) return Refused("staff only");
    // What this server really has: its store answers, its tables are made at start, its keys
    // are set; it sends no mail and has no shop script.
    engine::Json data = {{"db_reacheable", true},
                         {"db_info_changed", true},
                         {"db_table", true},
                         {"phpversion", std::string("vantor-accountd ") + VANTOR_ACCOUNTD_VERSION},
                         {"game_version", settings_.serverVersion},
                         {"p2p", settings_.encrypt},
                         {"seclib_exist", true},
                         {"mailer_exist", false},
                         {"mail_script", false},
                         {"shop_ready", false},
                         {"clan_ready", true}};
    // Success is 202 here, unlike the 200 of the other staff operations.
    return Reply(202, engine::JsonDump(engine::Json{{"data", data}}));
}

}  // namespace vantor::accounts
