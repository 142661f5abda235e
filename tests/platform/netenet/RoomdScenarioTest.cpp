// Three clients meet on a real vantor-roomd over loopback: the same room
// outcomes as with the in-process server, then one client dies without a word.

#include <signal.h>

#include "NetworkScenario.h"

using namespace nettest;

TEST_F(NetworkScenario, ThreeClientsShareARoomAndSeeADeadClientLeave) {
    Start(3);
    ConnectAll();

    // Client 0 creates the room, client 1 joins; client 2 comes later.
    Do(0, [](NetworkService& n) { n.CreateRoom("arena"); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "joined arena"); }));
    Do(1, [](NetworkService& n) { n.JoinRoom("arena"); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "joined arena") && Has(0, "entered 2"); }));
    EXPECT_EQ(ActorOf(0), 1);
    EXPECT_EQ(ActorOf(1), 2);
    EXPECT_TRUE(Get<bool>(1, [](NetworkService& n) { return n.MasterClient()->actorNumber() == 1; }));

    // Properties: a compare-and-set race with one winner; every client, the
    // writer included, is told only the written key.
    Do(0, [](NetworkService& n) { n.CurrentRoom()->SetCustomProperties({{"score", 0}, {"map", "dust"}}); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "room props {score=0, map=\"dust\"}"); }));
    for (int i : {0, 1})
        Do(i, [i](NetworkService& n) { n.CurrentRoom()->SetCustomProperties({{"score", 10 + i}}, {{"score", 0}}); });
    StepFor(0.2);
    // Which write arrives first is the network's choice (the two clients may
    // reach different hosts of the server); every client sees the same one.
    const int winner = Has(0, "room props {score=10}") ? 10 : 11;
    for (int i : {0, 1}) {
        EXPECT_EQ(Count(i, "room props "), 2) << "client " << i << " saw more than one winner";
        EXPECT_TRUE(Has(i, "room props {score=" + std::to_string(winner) + "}")) << i;
    }

    // Events to All come back to the sender too; cached events and buffered
    // calls wait for the late joiner, in order.
    Do(1, [](NetworkService& n) {
        n.RaiseEvent(7, NetValue("hello"), {ReceiverGroup::All});
        n.RaiseEvent(119, NetHashtable{{"door", 4}}, {ReceiverGroup::Others, EventCaching::AddToRoomCache});
    });
    Do(0, [](NetworkService& n) {
        NetworkView* v = n.Instantiate("NetCube", Vector3{}, Quaternion::identity())->GetComponent<NetworkView>();
        v->RPC("Mark", RpcTarget::AllBuffered, 1);
        v->RPC("Mark", RpcTarget::Others, 2);  // not buffered
        v->RPC("Mark", RpcTarget::OthersBuffered, 3);
    });
    ASSERT_TRUE(StepUntil([&] {
        return Has(0, "event 7 from 2 \"hello\"") && Has(1, "event 7 from 2 \"hello\"") &&
               Get<std::size_t>(1, [](NetworkService& n) { return CallsOn(n, 1001).size(); }) == 3;
    }));
    Do(1, [](NetworkService& n) {
        EXPECT_EQ(CallsOn(n, 1001), (std::vector<std::string>{"Mark [1]", "Mark [2]", "Mark [3]"}));
    });

    Do(2, [](NetworkService& n) { n.JoinRoom("arena"); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "joined arena") && Has(0, "entered 3") && Has(1, "entered 3"); }));
    harness->Step();
    EXPECT_EQ(ActorOf(2), 3);
    Do(2, [winner](NetworkService& n) {
        EXPECT_EQ(CallsOn(n, 1001), (std::vector<std::string>{"Mark [1]", "Mark [3]"}));
        EXPECT_EQ(n.CurrentRoom()->customProperties().ValueOr("score", -1), winner);
    });
    auto lines = Lines(2);
    auto joined = std::find(lines.begin(), lines.end(), "joined arena");
    ASSERT_NE(joined, lines.end());
    EXPECT_EQ(std::vector<std::string>(joined + 1, lines.end()), (std::vector<std::string>{"event 119 from 2 {door=4}"}));

    // The stream of client 0's cube reaches the others in order.
    StepFor(0.5);
    for (int i : {1, 2})
        Do(i, [i](NetworkService& n) {
            Cube* c = CubeOf(n, 1001);
            ASSERT_NE(c, nullptr);
            ASSERT_GE(c->received.size(), 3u) << i;
            for (std::size_t k = 1; k < c->received.size(); ++k)
                EXPECT_GT(c->received[k], c->received[k - 1]) << "client " << i << " update " << k;
            EXPECT_EQ(c->badReads, 0);
        });

    // Client 0, the master, dies without a goodbye: the server times it out,
    // the others see it leave, the master switch to actor 2 and its cube go.
    Kill(0);
    ASSERT_TRUE(StepUntil([&] { return Has(1, "player left 1") && Has(2, "player left 1"); }, 8));
    ASSERT_TRUE(StepUntil([&] { return Has(1, "master 2") && Has(2, "master 2"); }));
    EXPECT_TRUE(Get<bool>(1, [](NetworkService& n) { return n.IsMasterClient(); }));
    EXPECT_EQ(Get<int>(2, [](NetworkService& n) { return int(n.PlayerList().size()); }), 2);
    EXPECT_FALSE(Get<bool>(2, [](NetworkService& n) { return n.GetView(1001) != nullptr; }));
    EXPECT_TRUE(ServerSays(") timed out after "));

    // The room lives on; the server logged its creation, connections and summaries.
    EXPECT_EQ(roomd->CountLines("room 'arena' created"), 1);
    EXPECT_GE(roomd->CountLines("info: connection "), 3);
    EXPECT_TRUE(ServerSays("summary: 1 rooms, 2 players (2 in rooms)"));

    // SIGTERM: every connection is told, the server exits 0.
    roomd->Signal(SIGTERM);
    ASSERT_TRUE(StepUntil([&] { return Count(1, "disconnected") == 1 && Count(2, "disconnected") == 1; }));
    EXPECT_TRUE(Has(1, "disconnected DisconnectByServerLogic"));
    EXPECT_TRUE(Has(2, "disconnected DisconnectByServerLogic"));
    EXPECT_TRUE(ServerSays("shut down: 2 connections closed"));
    EXPECT_EQ(roomd->Wait(), 0);
    EXPECT_EQ(roomd->CountLines("without an answer"), 0);
}

TEST_F(NetworkScenario, RoomClosesWhenItsLastPlayerLeaves) {
    Start(1);
    ConnectAll();
    Do(0, [](NetworkService& n) { n.CreateRoom("brief"); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "joined brief"); }));
    Do(0, [](NetworkService& n) { n.LeaveRoom(false); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "left room"); }));
    EXPECT_TRUE(ServerSays("room 'brief' closed"));
    roomd->Signal(SIGINT);
    ASSERT_TRUE(StepUntil([&] { return Has(0, "disconnected DisconnectByServerLogic"); }));
    EXPECT_EQ(roomd->Wait(), 0);
}

// Rooms whose last player left inactive (kept for ever, or longer than the
// empty-room time) beside two playing clients: the server goes on serving
// them, closes the shorter room at its time and stops within a second of
// SIGTERM.
TEST_F(NetworkScenario, RoomsLeftInactiveNeverFreezeTheServer) {
    Start(4);
    ConnectAll();
    InRoom("good", 0, 1);
    RoomOptions forever;
    forever.playerTtl = -1;
    forever.emptyRoomTtl = 500;
    InRoom("forever", 2, 2, forever);
    RoomOptions shortly;
    shortly.playerTtl = 2500;
    shortly.emptyRoomTtl = 500;
    InRoom("shortly", 3, 3, shortly);
    Do(2, [](NetworkService& n) { n.LeaveRoom(); });
    Do(3, [](NetworkService& n) { n.LeaveRoom(); });
    const auto left = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - left).count(); };
    int sent = 0;
    double shortlyClosedAt = -1;
    while (since() < 4.5) {
        Do(0, [&](NetworkService& n) { n.RaiseEvent(9, NetValue(sent), {ReceiverGroup::Others}); });
        ++sent;
        StepFor(0.05);
        if (shortlyClosedAt < 0 && roomd->CountLines("room 'shortly' closed")) shortlyClosedAt = since();
    }
    ASSERT_TRUE(StepUntil([&] { return Count(1, "event 9 from") == sent; }))
        << Count(1, "event 9 from") << " of " << sent << " events";
    // Its player's 2.5 s, then the empty-room half second.
    EXPECT_GT(shortlyClosedAt, 2.9);
    EXPECT_LT(shortlyClosedAt, 4.0);
    EXPECT_EQ(roomd->CountLines("room 'forever' closed"), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Count(i, "disconnected"), 0) << "client " << i;

    const auto signalled = std::chrono::steady_clock::now();
    roomd->Signal(SIGTERM);
    EXPECT_EQ(roomd->Wait(std::chrono::milliseconds(1500)), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count(), 1.0);
}
