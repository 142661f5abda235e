// What a room keeps for late joiners has a budget; lobby work has bounds.

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "NetScenario.h"

using namespace nettest;

namespace {

std::shared_ptr<InProcessServer> ServerWith(RoomCacheBudget cache, LobbyBounds lobby = {}) {
    InProcessOptions o;
    o.server.log = [](std::string_view) {};
    o.server.cache = cache;
    o.server.lobby = lobby;
    return InProcessServer::Create(o);
}

// The events of one code as client i received them, payloads in order.
std::vector<std::string> EventsOf(const std::vector<std::string>& lines, int code) {
    std::vector<std::string> out;
    std::string prefix = "event " + std::to_string(code) + " ";
    for (auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace

struct BudgetCase {
    const char* name;
    std::size_t roomEntries, roomBytes;
    int actorPercent;
    std::size_t payloadBytes;
    int writesBy0, writesBy1;   // cached events each sends, 0 first
    int keptOf0, keptOf1;       // how many of them the room keeps
};
void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

class CacheBudget : public NetScenario, public ::testing::WithParamInterface<BudgetCase> {};

// Clients 0 and 1 fill the cache up to its budget; every write past it is
// refused and its sender hears why, the other client and the live traffic go
// on, and a late joiner receives exactly what was kept, in order.
TEST_P(CacheBudget, WritesPastTheBudgetAreRefusedAndAJoinerGetsAllThatWasKept) {
    const BudgetCase& c = GetParam();
    RoomCacheBudget budget;
    budget.roomEntries = c.roomEntries;
    budget.roomBytes = c.roomBytes;
    budget.actorPercent = c.actorPercent;
    server = ServerWith(budget);
    Start(3);
    ConnectAll();
    InRoom("kept", 0, 1);
    const std::string filler(c.payloadBytes, 'x');
    auto raise = [&](int client, int n) {
        Do(client, [&](NetworkService& net) {
            for (int k = 0; k < n; ++k) {
                NetArray payload{std::int32_t(client), std::int32_t(k), filler};
                net.RaiseEvent(7, NetValue(payload), RaiseEventOptions(ReceiverGroup::Others, EventCaching::AddToRoomCache));
            }
        });
        harness->StepFrames(3);
    };
    raise(0, c.writesBy0);
    raise(1, c.writesBy1);
    const int refused0 = c.writesBy0 - c.keptOf0, refused1 = c.writesBy1 - c.keptOf1;
    ASSERT_TRUE(StepUntil([&] {
        return Count(0, "error 32740") == refused0 && Count(1, "error 32740") == refused1 &&
               Count(1, "event 7 from") == c.keptOf0 && Count(0, "event 7 from") == c.keptOf1;
    })) << c.name;
    if (refused0 > 0) {
        std::string why = Get<std::string>(0, [&](NetworkService&) { return Rec(0).errors.back(); });
        EXPECT_NE(why.find("cache budget"), std::string::npos) << why;
    }
    // Live traffic goes on in the full room.
    Do(1, [](NetworkService& n) { n.RaiseEvent(8, NetValue(std::string("still here"))); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "event 8 from 2 \"still here\""); }));

    // The late joiner: everything kept, nothing refused, in the order sent.
    Do(2, [](NetworkService& n) { n.JoinRoom("kept"); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "joined kept") && Count(2, "event 7 from") == c.keptOf0 + c.keptOf1; }));
    harness->StepFrames(5);
    auto seen = EventsOf(Lines(2), 7);
    ASSERT_EQ(static_cast<int>(seen.size()), c.keptOf0 + c.keptOf1);
    for (int k = 0; k < c.keptOf0; ++k)
        EXPECT_EQ(seen[k].rfind("event 7 from 1 [0, " + std::to_string(k) + ",", 0), 0u) << seen[k];
    for (int k = 0; k < c.keptOf1; ++k)
        EXPECT_EQ(seen[c.keptOf0 + k].rfind("event 7 from 2 [1, " + std::to_string(k) + ",", 0), 0u)
            << seen[c.keptOf0 + k];
}

INSTANTIATE_TEST_SUITE_P(
    Room, CacheBudget,
    ::testing::Values(
        // The room's entry count: 0 takes it all, 1 is refused outright.
        BudgetCase{"entries", 6, 1 << 20, 100, 8, 8, 2, 6, 0},
        // Each player's share: half of the entries each, neither crowds out the other.
        BudgetCase{"share", 10, 1 << 20, 50, 8, 7, 7, 5, 5},
        // Bytes: three 600-byte events fit in 2000 bytes, the fourth does not.
        BudgetCase{"bytes", 100, 2000, 100, 600, 5, 0, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A large room cache reaches the joiner at its pace, the room's later
// messages behind it, in order.
TEST_F(NetScenario, AJoinersReplayIsPacedAndLiveMessagesFollowIt) {
    RoomCacheBudget budget;
    budget.replayBytesPerSecond = 200 * 1024;
    server = ServerWith(budget);
    Start(3);
    ConnectAll();
    InRoom("paced", 0, 1);
    const std::string filler(4000, 'y');
    Do(0, [&](NetworkService& net) {
        for (int k = 0; k < 60; ++k)
            net.RaiseEvent(7, NetValue(NetArray{std::int32_t(k), filler}),
                           RaiseEventOptions(ReceiverGroup::Others, EventCaching::AddToRoomCache));
    });
    ASSERT_TRUE(StepUntil([&] { return Count(1, "event 7 from") == 60; }));

    Do(2, [](NetworkService& n) { n.JoinRoom("paced"); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "joined paced"); }));
    // 240 KB at 200 KB/s: not all of it in the frame of the join.
    EXPECT_LT(Count(2, "event 7 from"), 60);
    Do(0, [](NetworkService& n) { n.RaiseEvent(9, NetValue(std::string("after"))); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "event 9 from 1 \"after\""); }, 600));
    auto lines = Lines(2);
    auto seen = EventsOf(lines, 7);
    ASSERT_EQ(seen.size(), 60u);
    for (int k = 0; k < 60; ++k) EXPECT_EQ(seen[k].rfind("event 7 from 1 [" + std::to_string(k) + ",", 0), 0u);
    auto after = std::find(lines.begin(), lines.end(), "event 9 from 1 \"after\"");
    auto lastCached = std::find(lines.begin(), lines.end(), seen.back());
    EXPECT_LT(lastCached, after) << "a live message overtook the replay";
}

// Long lobby-listed values and long filters are refused with a clear error;
// a long value that is not listed is fine.
TEST_F(NetScenario, LobbyListedValuesAndFiltersHaveLengthBounds) {
    LobbyBounds bounds;
    bounds.listedValueBytes = 64;
    bounds.filterBytes = 100;
    server = ServerWith({}, bounds);
    Start(2);
    ConnectAll();
    const std::string longText(200, 'm');

    RoomOptions tooLong;
    tooLong.customRoomProperties.Set(NetKey("C0"), NetValue(longText));
    tooLong.customRoomPropertiesForLobby = {"C0"};
    Do(0, [&](NetworkService& n) { n.CreateRoom("long", tooLong); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "create failed 32739"); }));
    EXPECT_EQ(server->WithCore([](ServerCore& core) { return core.RoomCount(); }), 0u);

    RoomOptions fine;
    fine.customRoomProperties.Set(NetKey("C0"), NetValue(std::string("dust")));
    fine.customRoomProperties.Set(NetKey("notes"), NetValue(longText));  // not listed
    fine.customRoomPropertiesForLobby = {"C0"};
    Do(0, [&](NetworkService& n) { n.CreateRoom("fine", fine); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "joined fine"); }));

    // A listed key may not take a long value later either; the room keeps its old one.
    Do(0, [&](NetworkService& n) {
        NetHashtable change;
        change.Set(NetKey("C0"), NetValue(longText));
        n.CurrentRoom()->SetCustomProperties(change);
    });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "error 32739"); }));
    EXPECT_EQ(Count(0, "room props"), 0);
    // Nor may a long unlisted value become listed.
    Do(0, [](NetworkService& n) { n.CurrentRoom()->SetPropertiesListedInLobby({"C0", "notes"}); });
    ASSERT_TRUE(StepUntil([&] { return Count(0, "error 32739") == 2; }));

    std::string longFilter = "C0 = 'dust'";
    while (longFilter.size() <= 100) longFilter += " OR C0 = 'dust'";
    Do(1, [&](NetworkService& n) { n.JoinRandomRoom({}, 0, {}, longFilter); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "random failed 32754"); }));
    Do(1, [](NetworkService& n) { n.JoinRandomRoom({}, 0, {}, "C0 = 'dust'"); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "joined fine"); }));
}

// One random join spends a bounded amount of work however many rooms list
// long values: past the bound it ends with no match and a log line.
class SearchBound : public CoreFixture {
public:
    static ServerOptions Options() {
        ServerOptions o;
        o.lobby.searchWork = 200'000;
        return o;
    }
    SearchBound() : CoreFixture(Options()) {}
};

TEST_F(SearchBound, ARandomJoinStopsAtItsWorkBound) {
    std::vector<TestPeer> hosts;
    for (int i = 0; i < 60; ++i) {
        WireRoomOptions o;
        o.customProperties.Set(NetKey("C0"), NetValue(std::string(200, 'a' + i % 26)));
        o.lobbyKeys = {"C0"};
        hosts.push_back(InRoom("host" + std::to_string(i), "r" + std::to_string(i), o));
    }
    TestPeer seeker = Connect("seeker");
    // (filter + 1) x (listed + 16): about 50 x 220 = 11,000 a room, so the
    // bound stops the walk after some 18 of the 60 rooms.
    JoinRandomOp late;
    late.sqlFilter = "C0 LIKE '%" + std::string(200, 'z').substr(0, 30) + "%' AND C0 <> ''";
    seeker.Send(late);
    auto failed = seeker.Next<JoinFailedMsg>();
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->code, ErrorCode::NoRandomMatchFound);
    EXPECT_NE(failed->message.find("work bound"), std::string::npos) << failed->message;
    EXPECT_NE(std::find_if(logs.begin(), logs.end(), [](auto& l) { return l.find("work bound") != std::string::npos; }),
              logs.end());

    // A match among the first rooms is found within the bound.
    JoinRandomOp early;
    early.sqlFilter = "C0 LIKE 'b%'";
    seeker.Send(early);
    auto joined = seeker.Next<JoinedRoomMsg>();
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->room.name, "r1");
}
