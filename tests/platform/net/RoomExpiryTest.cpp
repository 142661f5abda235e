// When rooms and inactive players expire, and that a room whose last active
// player left inactive never holds up the server's clock.

#include "CoreFixture.h"
#include "NetScenario.h"

using namespace nettest;

namespace {

WireRoomOptions Ttl(std::int32_t playerTtl, std::int32_t emptyTtl) {
    WireRoomOptions o;
    o.maxPlayers = 4;
    o.playerTtl = playerTtl;
    o.emptyRoomTtl = emptyTtl;
    return o;
}

enum class Leaves { Inactive, ForGood, ConnectionLost };

}  // namespace

// One player alone in a room leaves at t = 1 s; the room is there just before
// `gone` and not just after (gone < 0: still there at t = 1000 s).
TEST_F(CoreFixture, RoomsExpireAtTheirNextRealDeadline) {
    struct Case {
        const char* what;
        std::int32_t playerTtl, emptyTtl;
        Leaves how;
        double gone;
    };
    const Case cases[] = {
        {"kept players for ever, left inactive", -1, 10000, Leaves::Inactive, -1},
        {"kept players for ever, connection lost", -1, 10000, Leaves::ConnectionLost, -1},
        {"a minute to come back, then the empty time", 60000, 10000, Leaves::Inactive, 71},
        {"a minute to come back, connection lost", 60000, 10000, Leaves::ConnectionLost, 71},
        {"a short return limit, then the empty time", 5000, 60000, Leaves::Inactive, 66},
        {"kept players, left for good", 60000, 10000, Leaves::ForGood, 11},
        {"no kept players, connection lost", 0, 5000, Leaves::ConnectionLost, 6},
        {"no kept players, no empty time", 0, 0, Leaves::Inactive, 1.001},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case on its own stretch of the clock, which never goes back.
        const double base = 2000.0 * n;
        const std::string name = "room" + std::to_string(n++);
        core.Advance(base);
        TestPeer p = InRoom(name, name, Ttl(c.playerTtl, c.emptyTtl));
        core.Advance(base + 1);
        if (c.how == Leaves::ConnectionLost)
            core.Lost(p.id());
        else
            p.Send(LeaveRoomOp{c.how == Leaves::Inactive});
        const double end = base + (c.gone < 0 ? 1000 : c.gone + 0.01);
        // Small steps through the whole span: each Advance comes back.
        for (double t = base + 1; t < end - 0.02; t += 0.25) {
            core.Advance(t);
            ASSERT_NE(core.FindRoom("1.0", name), nullptr) << c.what << " at " << t - base;
        }
        core.Advance(end);
        EXPECT_EQ(core.FindRoom("1.0", name) == nullptr, c.gone >= 0) << c.what;
        // The rooms of earlier cases are still there only when kept for ever.
        auto kept = std::count_if(cases, cases + n, [](const Case& k) { return k.gone < 0; });
        EXPECT_EQ(core.Stats().rooms, static_cast<std::uint32_t>(kept)) << c.what;
    }
}

TEST_F(CoreFixture, AnInactivePlayerOfAForeverRoomComesBackLongAfterTheEmptyTime) {
    TestPeer a = InRoom("a", "forever", Ttl(-1, 1000));
    TestPeer b = InRoom("b", "forever");
    a.Send(LeaveRoomOp{true});
    b.Send(LeaveRoomOp{true});
    for (double t = 0; t <= 3600; t += 60) core.Advance(t);
    a.Send(JoinRoomOp{"forever", false, true, {}, {}});
    EXPECT_EQ(a.Next<JoinedRoomMsg>().value_or(JoinedRoomMsg{}).localActor, 1);
    // Alone and active again, it leaves for good: b may still come back.
    a.Send(LeaveRoomOp{false});
    core.Advance(4000);
    EXPECT_NE(core.FindRoom("1.0", "forever"), nullptr);
}

// Many rooms due at once are expired a bounded number per call, and what
// the others send is routed meanwhile.
TEST_F(CoreFixture, ExpiryWorkIsBoundedPerAdvance) {
    TestPeer a = InRoom("a", "busy");
    TestPeer b = InRoom("b", "busy");
    constexpr int kRooms = 600;
    for (int i = 0; i < kRooms; ++i) {
        TestPeer p = InRoom("p" + std::to_string(i), "idle" + std::to_string(i), Ttl(0, 1000));
        p.Send(LeaveRoomOp{false});
    }
    ASSERT_EQ(core.Stats().rooms, kRooms + 1u);
    std::vector<std::uint32_t> left;
    for (int tick = 0; tick < 10 && core.Stats().rooms > 1; ++tick) {
        core.Advance(5 + tick * 0.01);
        left.push_back(core.Stats().rooms);
        RaiseEventOp e;
        e.code = 7;
        e.payload = NetValue(tick);
        a.Send(e);
        auto got = b.Next<EventMsg>();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->payload, NetValue(tick));
    }
    ASSERT_GE(left.size(), 2u) << "all rooms went in one call";
    EXPECT_LT(left.front(), kRooms + 1u);
    EXPECT_GT(left.front(), 1u);
    EXPECT_EQ(left.back(), 1u);
    EXPECT_NE(core.FindRoom("1.0", "busy"), nullptr);
}

// Two good clients play while two others leave rooms that keep inactive
// players (for ever, and for a minute): the server clock goes on, the good
// pair keeps receiving, and the minute room goes at its time.
TEST_F(NetScenario, RoomsLeftInactiveNeverStopTheOthers) {
    Start(4);
    ConnectAll();
    InRoom("good", 0, 1);
    RoomOptions forever;
    forever.playerTtl = -1;
    forever.emptyRoomTtl = 10000;
    InRoom("forever", 2, 2, forever);
    RoomOptions minute;
    minute.playerTtl = 60000;
    minute.emptyRoomTtl = 10000;
    InRoom("minute", 3, 3, minute);
    const double left = server->Now();
    Do(2, [](NetworkService& n) { n.LeaveRoom(); });  // inactive, the default
    Do(3, [](NetworkService& n) { n.LeaveRoom(); });
    auto roomThere = [&](const char* name) {
        return server->WithCore([&](ServerCore& c) { return c.FindRoom("1.0", name) != nullptr; });
    };
    int sent = 0;
    bool minuteSeenAfter = false;
    while (server->Now() < left + 80) {
        Do(0, [&](NetworkService& n) { n.RaiseEvent(9, NetValue(sent), {ReceiverGroup::Others}); });
        ++sent;
        harness->StepFrames(5, 0.1f);
        double t = server->Now() - left;
        if (t > 62 && t < 69) minuteSeenAfter = minuteSeenAfter || roomThere("minute");
    }
    ASSERT_TRUE(StepUntil([&] { return Count(1, "event 9 from") == sent; })) << Count(1, "event 9 from") << " of " << sent;
    EXPECT_TRUE(minuteSeenAfter) << "the room went before its player's minute and its empty time";
    EXPECT_FALSE(roomThere("minute"));
    EXPECT_TRUE(roomThere("forever"));
    EXPECT_FALSE(Has(0, "disconnected ServerTimeout"));
    Do(2, [](NetworkService& n) { n.RejoinRoom("forever"); });
    EXPECT_TRUE(StepUntil([&] { return Count(2, "joined forever") == 2; }));
}
