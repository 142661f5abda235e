// Staff operations on the stand-in over real HTTP: each is done for the actors whose role
// allows it and refused with 403 and every row unchanged for the others, whatever the form
// says about who acts.

#include <gtest/gtest.h>

#include <functional>

#include "AccountServerTestSupport.h"
#include "platform/data/Json.h"

using namespace vantor_test;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The values index Staffed::sessions, Operation::expected and the actor names in the table test,
// so their order must stay the same in all of them. The loop there also relies on kAdmin being
// first and kNobody last.
enum Actor { kAdmin, kModerator, kPlayer, kNobody };

struct Staffed {
    StandIn standIn;
    AccountRow ada, mod, pat, bob, mo2, ad2;
    // Indexed by Actor. The kNobody entry is never assigned, so that actor posts without a session
    // of any account.
    std::string sessions[4];
    std::int64_t bobTicket = 0;

    // Accounts get their roles before anyone signs in, and the baseline is complete before Reset
    // first uses it.
    Staffed() {
        ada = Make("ada", 0);
        mod = Make("mod", 1);
        pat = Make("pat", 3);
        bob = Make("bob", 3);
        // Non-zero kills and play time give the "reset" operation something to change; with zeros
        // a success would leave the dump as it was.
        standIn.store->Update(bob.id, {{"kills", "7"}, {"playtime", "40"}});
        mo2 = Make("mo2", 1);
        ad2 = Make("ad2", 0);
        sessions[kAdmin] = standIn.SignIn("ada", "pw-ada");
        sessions[kModerator] = standIn.SignIn("mod", "pw-mod");
        sessions[kPlayer] = standIn.SignIn("pat", "pw-pat");
        // Reads the rows again after the update and the sign-ins. Without this bob's baseline
        // would lack the 7 kills and 40 play time, and Reset would undo them.
        for (AccountRow* a : {&ada, &mod, &pat, &bob, &mo2, &ad2}) *a = *standIn.store->FindById(a->id);
        Reset();
    }
    // Every row as it was made, and bob's one open ticket.
    void Reset() {
        for (const AccountRow* a : {&ada, &mod, &pat, &bob, &mo2, &ad2}) {
            standIn.store->Update(a->id, {{"status", std::to_string(a->status)}, {"kills", std::to_string(a->kills)},
                                          {"deaths", std::to_string(a->deaths)}, {"score", std::to_string(a->score)},
                                          {"playtime", std::to_string(a->playtime)}, {"coins", a->coins}});
            // Bans are stored apart from the account row, so putting the status back does not lift
            // them.
            standIn.store->RemoveBans(a->name);
        }
        // Closes whatever earlier operations left open, then opens a new ticket for bob. bobTicket
        // changes with it, so a form naming the ticket must be built after Reset.
        for (const auto& t : standIn.store->OpenTickets()) standIn.store->CloseTicket(t.id);
        bobTicket = standIn.store->AddTicket(bob.id, "Lost coins", "My coins are gone");
    }
    // The password is "pw-" plus the name, which the sign-ins in the constructor repeat. The row
    // is read back because the one from Add predates the role.
    AccountRow Make(const std::string& name, int role) {
        AccountRow row = standIn.Add(name, "pw-" + name);
        standIn.store->Update(row.id, {{"status", std::to_string(role)}});
        return *standIn.store->FindById(row.id);
    }
    // Everything a staff operation may change.
    std::string Dump() {
        // Two dumps are compared as text, so an operation that touches another column needs that
        // column added here before a change to it can be noticed. Ticket ids are left out; title
        // and reply identify a ticket.
        std::string dump;
        for (const AccountRow* a : {&ada, &mod, &pat, &bob, &mo2, &ad2}) {
            const AccountRow r = *standIn.store->FindById(a->id);
            dump += r.name + ":" + std::to_string(r.status) + "," + std::to_string(r.kills) + "," +
                    std::to_string(r.playtime) + "," + r.coins + ";";
            if (auto ban = standIn.store->FindBan(r.name, "", "")) dump += "ban(" + ban->reason + "," + ban->by + ");";
        }
        for (const auto& t : standIn.store->OpenTickets()) dump += "ticket(" + t.title + "," + t.reply + ");";
        return dump;
    }
    std::pair<int, std::string> Post(const std::string& script, const Fields& fields, Actor actor) {
        auto reply = standIn.Post(script, StandIn::Form(fields), sessions[actor]);
        // A status of -1 stands for no reply and matches no expected status, so a lost connection
        // fails the check.
        return reply ? std::pair<int, std::string>{reply->status, reply->body} : std::pair<int, std::string>{-1, ""};
    }
    Fields Admin(const std::string& subject, const std::string& type, Fields extra = {}) const {
        // The name and hash are those of the account acted on, never of the actor, who is known
        // only by the session passed to Post. Extra fields follow the common four.
        Fields f{{"sid", "5"}, {"name", subject}, {"type", type}, {"hash", standIn.Hash(subject)}};
        f.insert(f.end(), extra.begin(), extra.end());
        return f;
    }
};

// One staff request with its expected status for each actor.
struct Operation {
    const char* name;
    // A function, not fixed fields, because account ids, hashes and the ticket id exist only once
    // a Staffed is set up.
    std::function<std::pair<std::string, Fields>(const Staffed&)> form;
    int expected[4];  // admin, moderator, player, nobody
    // Consulted only when the status is below 400; for a row refused to everyone, such as "role
    // banned", it has no effect.
    bool changes;     // a success changes rows
};

// Each row starts from the baseline, which is why "restore" and "role default" succeed without
// changing rows: bob has no ban and already has role 3.
const Operation kOperations[] = {
    {"search", [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("bob", "4")}; }, {200, 200, 403, 403}, false},
    {"ban player",
     [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("bob", "1", {{"data", "cheating"}, {"author", "Mod1"}})}; },
     {200, 200, 403, 403}, true},
    {"restore", [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("bob", "2", {})}; }, {200, 200, 403, 403}, false},
    {"role default", [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("bob", "3", {{"data", "3"}})}; }, {200, 200, 403, 403}, false},
    {"role moderator", [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("bob", "3", {{"data", "1"}})}; }, {200, 403, 403, 403}, true},
    {"role banned", [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("bob", "3", {{"data", "2"}})}; }, {403, 403, 403, 403}, true},
    {"reset", [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin(std::to_string(s.bob.id), "5")}; }, {200, 200, 403, 403}, true},
    {"statistics", [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("admin", "6")}; }, {200, 200, 403, 403}, false},
    {"ban moderator",
     [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("mo2", "1", {{"data", "spam"}})}; },
     {200, 403, 403, 403}, true},
    {"ban admin", [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("ad2", "1", {{"data", "x"}})}; }, {403, 403, 403, 403}, true},
    {"ban with another's id",
     [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("bob", "1", {{"data", "x"}, {"userId", std::to_string(s.pat.id)}})}; },
     {409, 409, 403, 403}, true},
    {"ban without reason", [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("bob", "1", {{"data", " "}})}; }, {403, 403, 403, 403}, true},
    {"role of an admin", [](const Staffed& s) { return std::pair{std::string("kx_Admin.php"), s.Admin("ad2", "3", {{"data", "3"}})}; }, {200, 403, 403, 403}, true},
    {"coins +50 to another",
     [](const Staffed& s) {
         // The form names bob and carries his hash while the session belongs to the actor, so the
         // player's refusal shows that a matching hash is not enough.
         return std::pair{std::string("kx_DataBase.php"),
                          Fields{{"sid", "5"}, {"name", "bob"}, {"hash", s.standIn.Hash("bob")}, {"id", std::to_string(s.bob.id)},
                                 {"typ", "6"}, {"values", "50"}, {"param", "0"}, {"key", "1"}}};
     },
     {200, 200, 403, 403}, true},
    {"diagnostic", [](const Staffed&) { return std::pair{std::string("kx_DatabaseCreator.php"), Fields{{"type", "6"}}}; }, {202, 202, 403, 403}, false},
    {"ticket list",
     [](const Staffed& s) { return std::pair{std::string("kx_Support.php"), Fields{{"name", "dev"}, {"hash", s.standIn.Hash("dev")}, {"type", "3"}}}; },
     {200, 200, 403, 403}, false},
    {"ticket reply",
     [](const Staffed& s) {
         // The ticket id is read when the form is built, so it is the one the latest Reset opened.
         return std::pair{std::string("kx_Support.php"), Fields{{"name", "dev"}, {"hash", s.standIn.Hash("dev")}, {"type", "4"},
                                                                {"id", std::to_string(s.bobTicket)}, {"reply", "Fixed"}}};
     },
     {200, 200, 403, 403}, true},
};

}  // namespace

// Runs every operation as every actor and checks both the status and whether the rows moved.
TEST(StaffRoutes, EachActorIsAuthorisedBySessionAndRefusalsChangeNothing) {
    const char* actors[] = {"admin", "moderator", "player", "nobody"};
    Staffed s;
    ASSERT_TRUE(s.standIn.started);
    for (const Operation& op : kOperations) {
        for (int actor = kAdmin; actor <= kNobody; ++actor) {
            SCOPED_TRACE(std::string(op.name) + " by " + actors[actor]);
            // Undoes the previous actor's success; otherwise a ban by the admin would still stand
            // when the moderator tries the same, and the two dumps could be equal.
            s.Reset();
            const std::string before = s.Dump();
            const auto [script, fields] = op.form(s);
            const auto [status, body] = s.Post(script, fields, static_cast<Actor>(actor));
            EXPECT_EQ(status, op.expected[actor]) << body;
            // A refusal or a read-only operation must leave the dump equal. A moderator banning
            // bob gets 200 with changes set, so there the dump must differ; the same ban by the
            // player gets 403 and must not move it.
            if (status >= 400 || !op.changes) EXPECT_EQ(s.Dump(), before);
            else EXPECT_NE(s.Dump(), before);
        }
    }
}

// The steps share one Staffed with no Reset between them, so their order matters: the statistics
// need bob banned, and the coin checks build on each other's balance.
TEST(StaffRoutes, RepliesCarryTheRealStateAndTheActor) {
    Staffed s;
    ASSERT_TRUE(s.standIn.started);
    // Distinct values, so that two swapped fields in the reply would show.
    s.standIn.store->Update(s.bob.id, {{"kills", "10"}, {"deaths", "5"}, {"score", "300"}, {"playtime", "1500"}, {"ip", "1.2.3.4"}});

    auto [status, body] = s.Post("kx_Admin.php", s.Admin("bob", "4"), kModerator);
    ASSERT_EQ(status, 200);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the date to the next line.
    EXPECT_EQ(body.rfind("success|bob|10|5|300|1.2.3.4|3|1500|bob_nick|" + std::to_string(s.bob.id) + "|100&5|", 0), 0u) << body;
    // With the last bar at index p, a ten-character date ends the text at p + 1 + 10, hence p +
    // 11.
    EXPECT_EQ(body.size(), body.rfind('|') + 11) << "a YYYY-MM-DD registration date ends the reply: " << body;
    EXPECT_EQ(s.Post("kx_Admin.php", s.Admin("nobody-here", "4"), kAdmin).second, "not found");

    // A ban writes the actor's nickname, not the form's "author"; restore lifts it.
    ASSERT_EQ(s.Post("kx_Admin.php", s.Admin("bob", "1", {{"data", "cheating"}, {"author", "Mod1"}}), kModerator).first, 200);
    auto ban = s.standIn.store->FindBan("bob", "", "");
    ASSERT_TRUE(ban);
    EXPECT_EQ(ban->by, "mod_nick");
    EXPECT_EQ(ban->reason, "cheating");
    EXPECT_TRUE(ban->ip.empty()) << "a ban of the account only";
    EXPECT_EQ(s.standIn.store->FindById(s.bob.id)->status, 2);
    // A banned account can still sign in; the ban is reported by the separate list request below.
    // This sign-in also makes bob the fourth account signed in today, after ada, mod and pat.
    EXPECT_EQ(s.standIn.SignIn("bob", "pw-bob").empty(), false);
    auto check = s.standIn.Post("kx_BanList.php", StandIn::Form({{"typ", "3"}, {"name", "bob"}, {"deviceId", "none"}}));
    ASSERT_TRUE(check);
    EXPECT_EQ(check->status, 202);
    EXPECT_NE(check->body.find("\"by\":\"mod_nick\""), std::string::npos) << check->body;

    // Must run before the restore, while the banned count is still 1.
    std::tie(status, body) = s.Post("kx_Admin.php", s.Admin("admin", "6"), kAdmin);
    EXPECT_EQ(body, "success|6|4|1|1500") << "six players, four signed in today, bob banned, his play time";

    ASSERT_EQ(s.Post("kx_Admin.php", s.Admin("bob", "2"), kAdmin).first, 200);
    EXPECT_FALSE(s.standIn.store->FindBan("bob", "", ""));
    EXPECT_EQ(s.standIn.store->FindById(s.bob.id)->status, 3);

    // Coins: more than zero, the total within 0..INT_MAX.
    const std::string id = std::to_string(s.bob.id);
    // Posts as the admin; in these calls op "1" adds and "2" takes away, and the amount applies to
    // the second number of the "100&5" pair.
    auto coins = [&s, &id](const std::string& amount, const std::string& op) {
        return s.Post("kx_DataBase.php", Fields{{"name", "bob"}, {"hash", s.standIn.Hash("bob")}, {"id", id}, {"typ", "6"},
                                               {"values", amount}, {"param", "1"}, {"key", op}},
                      kAdmin);
    };
    // 5 + 50 gives 55. The refusals then start from 55: zero is not an amount, taking 56 would go
    // below zero, and adding 2147483647 would pass INT_MAX.
    EXPECT_EQ(coins("50", "1").second, "success55");
    EXPECT_EQ(coins("0", "1").first, 403);
    EXPECT_EQ(coins("56", "2").first, 403);
    EXPECT_EQ(coins("2147483647", "1").first, 403);
    // The stored pair shows that the three refusals wrote nothing and that the first number was
    // never touched.
    EXPECT_EQ(s.standIn.store->FindById(s.bob.id)->coins, "100&55");

    // The diagnostic reports this server.
    std::tie(status, body) = s.Post("kx_DatabaseCreator.php", Fields{{"type", "6"}}, kModerator);
    // Checked before parsing, since the lines after it read into the body as JSON.
    ASSERT_EQ(status, 202);
    engine::JsonParseResult json = engine::JsonParse(body);
    ASSERT_TRUE(json);
    EXPECT_EQ(json.value["data"]["game_version"], "0.1.0");
    EXPECT_EQ(json.value["data"]["p2p"], false);
    EXPECT_EQ(json.value["data"]["phpversion"].get<std::string>().rfind("vantor-accountd ", 0), 0u);
}

// Follows one ticket of the player from opening through the moderator's reply to closing; each
// step needs the one before.
TEST(StaffRoutes, TicketsGoByAccountAndHoldNoSeparators) {
    Staffed s;
    ASSERT_TRUE(s.standIn.started);
    // Puts a name belonging to no account in front of the fields, so what comes back can depend
    // only on the session.
    auto own = [&s](Actor actor, Fields fields) {
        fields.insert(fields.begin(), {"name", "whatever"});
        return s.Post("kx_Support.php", fields, actor);
    };
    // Bob's ticket from the set-up is open at this point, so "none" also shows that a player does
    // not see another's.
    EXPECT_EQ(own(kPlayer, {{"type", "2"}}).second, "none");
    // Bars and ampersands separate fields in the replies, so they are dropped from the text:
    // "a|b&c" is kept as "abc" and "x&&y|z" as "xyz".
    EXPECT_EQ(own(kPlayer, {{"type", "1"}, {"title", "a|b&c"}, {"content", "x&&y|z"}}).second, "success");
    EXPECT_EQ(own(kPlayer, {{"type", "1"}, {"title", "again"}, {"content", "second"}}).first, 403) << "one open ticket";
    auto [status, mine] = own(kPlayer, {{"type", "2"}});
    // The two bars together enclose the reply, still empty; the ticket id follows them and is cut
    // out below for the later requests.
    ASSERT_EQ(mine.rfind("reply|xyz||", 0), 0u) << mine;
    const std::string ticket = mine.substr(mine.rfind('|') + 1);
    EXPECT_EQ(own(kNobody, {{"type", "2"}}).first, 403);

    auto list = own(kModerator, {{"type", "3"}}).second;
    // Searched for rather than compared whole, because the list also holds bob's open ticket.
    EXPECT_NE(list.find("abc|xyz||" + ticket + "|pat_nick"), std::string::npos) << list;
    EXPECT_EQ(own(kModerator, {{"type", "4"}, {"id", ticket}, {"reply", "Fi|x&ed"}}).second, "success");
    // The moderator's "Fi|x&ed" is stripped in the same way, so the player's reply still splits
    // into four fields.
    EXPECT_EQ(own(kPlayer, {{"type", "2"}}).second, "reply|xyz|Fixed|" + ticket);
    EXPECT_EQ(own(kModerator, {{"type", "5"}, {"id", ticket}}).first, 403) << "only its writer closes a ticket";
    EXPECT_EQ(own(kPlayer, {{"type", "5"}, {"id", ticket}}).second, "success");
    EXPECT_EQ(own(kPlayer, {{"type", "2"}}).second, "none");
}
