// Rooms, players, properties, matchmaking and the message queue, with 3-4
// clients on their harness threads.

#include "NetScenario.h"

using namespace nettest;

// Clients are indexed from 0 while actor numbers start at 1, so here client i plays actor i + 1.
TEST_F(NetScenario, MasterSwitchesToLowestActiveWhenTheMasterLeaves) {
    Start(4);
    AllInRoom("arena");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ActorOf(i), i + 1);
    EXPECT_TRUE(Get<bool>(0, [](NetworkService& n) { return n.IsMasterClient(); }));
    EXPECT_EQ(Get<int>(3, [](NetworkService& n) { return n.MasterClient()->actorNumber(); }), 1);

    // With false the player leaves for good: the list shrinks to three below. The rejoin test
    // passes true instead, which keeps the player as inactive.
    Do(0, [](NetworkService& n) { n.LeaveRoom(false); });
    // Clients 1 and 2 are checked right afterwards without a further wait, so the test relies on
    // their reports arriving no later than client 3's.
    ASSERT_TRUE(StepUntil([&] { return Has(3, "master 2") && Has(0, "left room"); }));
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(Has(i, "player left 1")) << i;
        // Exactly one switch per client, and none recorded for joining. The trailing space
        // matters: without it a record such as "connected to master" could match too.
        EXPECT_EQ(Count(i, "master "), 1) << i;
    }
    EXPECT_TRUE(Get<bool>(1, [](NetworkService& n) { return n.IsMasterClient(); }));
    EXPECT_EQ(Get<int>(2, [](NetworkService& n) { return int(n.PlayerList().size()); }), 3);

    // The master hands the role to actor 4; the leaver's number is not given again.
    Do(1, [](NetworkService& n) { n.SetMasterClient(n.FindPlayer(4)); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "master 4"); }));
    Do(0, [](NetworkService& n) { n.JoinRoom("arena"); });
    // The record still holds the line from the first join, so waiting for the line to exist would
    // succeed at once. The second occurrence marks the return.
    ASSERT_TRUE(StepUntil([&] { return Count(0, "joined arena") == 2; }));
    // Numbers 1 to 4 are used up, so the returning client becomes actor 5 and no longer follows
    // the i + 1 rule.
    EXPECT_EQ(ActorOf(0), 5);
    // The newcomer learns the current master on joining, including a role that was handed over by
    // hand.
    EXPECT_TRUE(Get<bool>(0, [](NetworkService& n) { return n.MasterClient()->actorNumber() == 4; }));
}

TEST_F(NetScenario, CompareAndSetRaceHasExactlyOneWinnerAndEveryoneSeesOnlyChangedKeys) {
    Start(4);
    AllInRoom("race");
    Do(0, [](NetworkService& n) { n.CurrentRoom()->SetCustomProperties({{"rTs1", 0}, {"rTs2", 0}, {"rG", 50}}); });
    // All later claims expect 0, so the starting values must have been reported before anyone
    // writes.
    ASSERT_TRUE(StepUntil([&] { return Has(3, "room props {rTs1=0, rTs2=0, rG=50}"); }));

    // Clients 1, 2, 3 each saw 0 and claim the score with it as the expected value, in the same frame.
    for (int i = 1; i < 4; ++i)
        Do(i, [i](NetworkService& n) {
            // The second table is the condition: the write takes effect if the stored values still
            // equal it. Client 1's 10 finds 0 and wins; 20 and 30 then find 10 and are refused.
            n.CurrentRoom()->SetCustomProperties({{"rTs1", 10 * i}}, {{"rTs1", 0}});
        });
    // A fixed number of frames, because the point is that no further report comes, and an absence
    // cannot be waited for with a condition.
    harness->StepFrames(5);
    for (int i = 0; i < 4; ++i) {
        // Two reports are the initial setup and the single winning claim.
        EXPECT_EQ(Count(i, "room props "), 2) << "client " << i << " saw more than one winner";
        EXPECT_TRUE(Has(i, "room props {rTs1=10}")) << i;  // only the written key, also for the writer
        // The fallback of -1 tells a missing key apart from the 0 written at the start.
        EXPECT_EQ(Get<int>(i, [](NetworkService& n) { return n.CurrentRoom()->customProperties().ValueOr("rTs1", -1); }),
                  10);
    }

    // The cache changes on the server's report, not at the call.
    Do(2, [](NetworkService& n) {
        // Setting and checking happen in one lambda, so no step can run between them and the cache
        // must still be without the key.
        n.LocalPlayer()->SetCustomProperties({{"Team", "Team2"}, {"Kills", 0}});
        EXPECT_FALSE(n.LocalPlayer()->customProperties().Contains("Team"));
    });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "player props 3 {Team=\"Team2\", Kills=0}"); }));
    // A null value deletes the key. Client 2 is actor 3, which is the number in the reports.
    Do(2, [](NetworkService& n) { n.LocalPlayer()->SetCustomProperties({{"Kills", 1}, {"Team", NetValue()}}); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "player props 3 {Kills=1, Team=null}"); }));
    EXPECT_TRUE(Has(2, "player props 3 {Kills=1, Team=null}"));
    // The report names Team with null, but the cached table drops the key rather than storing a
    // null under it.
    EXPECT_FALSE(Get<bool>(0, [](NetworkService& n) { return n.FindPlayer(3)->customProperties().Contains("Team"); }));
}

TEST_F(NetScenario, JoinFailuresForFullClosedAndMissingRooms) {
    Start(4);
    ConnectAll();
    RoomOptions two;
    // The creator and client 1 fill both places, so client 3 is refused for lack of room.
    two.maxPlayers = 2;
    Do(0, [&](NetworkService& n) { n.CreateRoom("duo", two); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "joined duo"); }));
    Do(1, [](NetworkService& n) { n.JoinRoom("duo"); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "joined duo"); }));
    Do(2, [](NetworkService& n) { n.CreateRoom("shut"); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "joined shut"); }));
    Do(2, [](NetworkService& n) { n.CurrentRoom()->SetIsOpen(false); });
    // Waits until the closing has come back to the client that asked for it. Otherwise client 3
    // could reach the room while it is still open.
    ASSERT_TRUE(StepUntil([&] { return !Get<bool>(2, [](NetworkService& n) { return n.CurrentRoom()->isOpen(); }); }));

    Do(3, [](NetworkService& n) { n.JoinRoom("duo"); });
    // Each attempt is awaited before the next one starts, so the failures are recorded in the
    // order of the calls and can be compared as one list.
    ASSERT_TRUE(StepUntil([&] { return Count(3, "join failed") == 1; }));
    Do(3, [](NetworkService& n) { n.JoinRoom("shut"); });
    ASSERT_TRUE(StepUntil([&] { return Count(3, "join failed") == 2; }));
    Do(3, [](NetworkService& n) { n.JoinRoom("nowhere"); });
    ASSERT_TRUE(StepUntil([&] { return Count(3, "join failed") == 3; }));
    Do(3, [](NetworkService& n) { n.CreateRoom("duo"); });
    ASSERT_TRUE(StepUntil([&] { return Count(3, "create failed") == 1; }));
    auto lines = Lines(3);
    std::vector<std::string> failures;
    for (auto& l : lines)
        if (l.find("failed") != std::string::npos) failures.push_back(l);
    // In order of the attempts: full, closed, no such room, and a name that is already taken. The
    // last is a failed creation, so it is recorded under its own word.
    EXPECT_EQ(failures, (std::vector<std::string>{"join failed 32765", "join failed 32764", "join failed 32758",
                                                  "create failed 32766"}));
    // After failing the client is still ready and can create its own room.
    Do(3, [](NetworkService& n) { EXPECT_TRUE(n.JoinOrCreateRoom("solo")); });
    // No room of that name exists, so the call must create it, and both records are expected.
    ASSERT_TRUE(StepUntil([&] { return Has(3, "joined solo") && Has(3, "created"); }));
}

TEST_F(NetScenario, JoinRandomWithExpectedPropertiesAndWithSqlFilter) {
    Start(4);
    ConnectAll();
    // Both rooms get the same shape and differ in the rating and the lobby. The lobby list names
    // the keys that other clients may match or see.
    auto options = [](const char* mode, int rating) {
        RoomOptions o;
        o.maxPlayers = 8;
        o.customRoomProperties = {{"rGm", mode}, {"rPsw", ""}, {"C0", rating}};
        o.customRoomPropertiesForLobby = {"rGm", "rPsw", "C0"};
        return o;
    };
    Do(0, [&](NetworkService& n) { n.CreateRoom("tdm-room", options("TDM", 0)); });
    Do(1, [&](NetworkService& n) {
        // This room is also "TDM", but it sits in another lobby, so the default-lobby searches
        // below must not return it.
        n.CreateRoom("ranked-room", options("TDM", 1500), LobbyRef{"customSqlLobby", LobbyType::SqlLobby});
    });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "joined tdm-room") && Has(1, "joined ranked-room"); }));

    // No room has the mode "FFA". A size of 0 sets no condition on the player limit, as the SQL
    // searches below find a room for 8 with it.
    Do(2, [](NetworkService& n) { n.JoinRandomRoom({{"rGm", "FFA"}}, 0); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "random failed 32760"); }));
    // Mode and size both fit "tdm-room". The search names no lobby, so "ranked-room" is not a
    // candidate although its mode fits as well.
    Do(2, [](NetworkService& n) { n.JoinRandomRoom({{"rGm", "TDM"}}, 8); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "joined tdm-room"); }));

    LobbyRef sql{"customSqlLobby", LobbyType::SqlLobby};
    // The rating is 1500, below the range of 1600 to 1800, so the lobby has a room but no match.
    Do(3, [&](NetworkService& n) { n.JoinRandomRoom({}, 0, sql, "C0 BETWEEN 1600 AND 1800"); });
    ASSERT_TRUE(StepUntil([&] { return Has(3, "random failed 32760"); }));
    // 1500 lies within 1400 to 1600 and differs from 1499, so both parts of the condition hold.
    Do(3, [&](NetworkService& n) { n.JoinRandomRoom({}, 0, sql, "C0 BETWEEN 1400 AND 1600 AND C0 <> 1499"); });
    ASSERT_TRUE(StepUntil([&] { return Has(3, "joined ranked-room"); }));
    EXPECT_TRUE(StepUntil([&] { return Has(1, "entered 2"); }));
}

TEST_F(NetScenario, LobbyListsRoomsAndStatistics) {
    Start(3);
    ConnectAll();
    // Client 2 stays in the lobby as the watcher. The other two create and join, and their actions
    // reach it as list updates.
    Do(2, [](NetworkService& n) { n.JoinLobby(); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "lobby"); }));
    RoomOptions o;
    o.maxPlayers = 6;
    o.customRoomProperties = {{"rGm", "CTF"}, {"hidden", 1}};
    o.customRoomPropertiesForLobby = {"rGm"};
    Do(0, [&](NetworkService& n) { n.CreateRoom("listed", o); });
    ASSERT_TRUE(StepUntil([&] { return Get<int>(2, [](NetworkService& n) { return int(n.RoomList().size()); }) == 1; }));
    Do(1, [](NetworkService& n) { n.JoinRoom("listed"); });
    // The entry for a listed room is updated when its player count changes, so the list must stay
    // at one entry while the count goes from 1 to 2.
    ASSERT_TRUE(StepUntil([&] {
        auto list = Get<std::vector<RoomInfo>>(2, [](NetworkService& n) { return n.RoomList(); });
        return list.size() == 1 && list[0].playerCount == 2;
    }));
    auto list = Get<std::vector<RoomInfo>>(2, [](NetworkService& n) { return n.RoomList(); });
    EXPECT_EQ(list[0].name, "listed");
    EXPECT_EQ(list[0].maxPlayers, 6);
    // "hidden" was not named for the lobby, so the watcher does not receive it.
    EXPECT_EQ(list[0].customProperties, (NetHashtable{{"rGm", "CTF"}}));
    // Two players are in the room and the watcher is in the lobby, which makes three in total.
    EXPECT_EQ(Get<int>(2, [](NetworkService& n) { return n.CountOfPlayersInRooms(); }), 2);
    EXPECT_EQ(Get<int>(2, [](NetworkService& n) { return n.CountOfPlayers(); }), 3);
    EXPECT_EQ(Get<int>(2, [](NetworkService& n) { return n.CountOfRooms(); }), 1);

    Do(0, [](NetworkService& n) { n.CurrentRoom()->SetIsVisible(false); });
    ASSERT_TRUE(StepUntil([&] { return Get<int>(2, [](NetworkService& n) { return int(n.RoomList().size()); }) == 0; }));
}

TEST_F(NetScenario, PausedMessageQueueHoldsMessagesAndDeliversThemInOrder) {
    Start(3);
    AllInRoom("q");
    // Client 2 stops its queue before anything is sent, so the whole batch has to wait.
    Do(2, [](NetworkService& n) { n.SetMessageQueueRunning(false); });
    for (int k = 0; k < 3; ++k)
        Do(0, [k](NetworkService& n) { n.RaiseEvent(105, NetValue(k), {ReceiverGroup::All}); });
    Do(1, [](NetworkService& n) { n.LocalPlayer()->SetCustomProperties({{"Team", "Team1"}}); });
    harness->StepFrames(10);
    // Client 1 shows that the events did go out, so the zeros for client 2 mean held back and not
    // unsent.
    EXPECT_EQ(Count(1, "event 105"), 3);
    EXPECT_EQ(Count(2, "event 105"), 0);
    EXPECT_EQ(Count(2, "player props"), 0);

    Do(2, [](NetworkService& n) { n.SetMessageQueueRunning(true); });
    // One step is enough to hand over the entire backlog.
    harness->Step();
    auto lines = Lines(2);
    std::vector<std::string> tail(lines.end() - 4, lines.end());
    // The property change came from another client after the events and must keep its place behind
    // them: events and property reports share one order.
    EXPECT_EQ(tail, (std::vector<std::string>{"event 105 from 1 0", "event 105 from 1 1", "event 105 from 1 2",
                                              "player props 2 {Team=\"Team1\"}"}));
}

TEST_F(NetScenario, EventsReachTheirReceiversAndTheSenderOfAllGetsItBack) {
    Start(3);
    AllInRoom("ev");
    Do(0, [&](NetworkService& n) {
        std::size_t before = Rec(0).lines.size();
        n.RaiseEvent(106, NetHashtable{{"k", "a"}}, {ReceiverGroup::All});
        // Without options an event goes to the others and not to its sender.
        n.RaiseEvent(107, NetValue(1));  // others
        // The sender is the master itself, so the event comes back to client 0 and to nobody else.
        n.RaiseEvent(108, NetValue(2), {ReceiverGroup::MasterClient});
        RaiseEventOptions one;
        // Actor 3 is client 2. An explicit target list leaves out the remaining players, so client
        // 1 gets nothing.
        one.targetActors = {3};
        n.RaiseEvent(101, NetHashtable{}, one);
        EXPECT_EQ(Rec(0).lines.size(), before);  // nothing delivered inside the call
    });
    harness->StepFrames(3);
    EXPECT_TRUE(Has(0, "event 106 from 1 {k=\"a\"}"));
    EXPECT_EQ(Count(0, "event 107"), 0);
    EXPECT_EQ(Count(0, "event 108"), 1);
    EXPECT_EQ(Count(1, "event 108"), 0);
    EXPECT_EQ(Count(1, "event 106"), 1);
    EXPECT_EQ(Count(2, "event 107"), 1);
    EXPECT_EQ(Count(1, "event 101"), 0);
    EXPECT_EQ(Count(2, "event 101"), 1);
}

TEST_F(NetScenario, FriendsKickAndClock) {
    // One latency per client in milliseconds: client 2 is the slow one.
    Start(3, {0, 0, 80});
    AllInRoom("f");
    Do(1, [](NetworkService& n) { n.LeaveRoom(false); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "left room"); }));
    Do(1, [](NetworkService& n) { n.FindFriends({"user0", "user2", "ghost"}); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "friends"); }));
    // Answers come in the order of the names asked for. The size check guards the indexing below,
    // and on failure it leaves this lambda, not the test.
    Do(1, [&](NetworkService&) {
        auto& f = Rec(1).friends;
        ASSERT_EQ(f.size(), 3u);
        EXPECT_TRUE(f[0].isOnline);
        EXPECT_EQ(f[0].room, "f");
        EXPECT_TRUE(f[1].IsInRoom());
        EXPECT_FALSE(f[2].isOnline);
    });

    // The same clock everywhere (up to latency), and the 80 ms link shows in the ping.
    harness->StepFrames(120);
    double t0 = Get<double>(0, [](NetworkService& n) { return n.Time(); });
    double t2 = Get<double>(2, [](NetworkService& n) { return n.Time(); });
    // Half of an 80 ms round trip is 0.04 s, so an offset of that size still passes.
    EXPECT_NEAR(t0, t2, 0.05);
    EXPECT_LE(Get<int>(0, [](NetworkService& n) { return n.GetPing(); }), 17);  // one frame
    int ping = Get<int>(2, [](NetworkService& n) { return n.GetPing(); });
    EXPECT_GE(ping, 80);
    // Up to 20 ms above the link's own delay is allowed, because messages are handled in frames.
    EXPECT_LE(ping, 100);

    Do(2, [](NetworkService& n) { EXPECT_FALSE(n.CloseConnection(n.FindPlayer(1))); });  // not the master
    // The master kicks actor 3, which is client 2. That client records both the leaving of the
    // room and the disconnect with its cause.
    Do(0, [](NetworkService& n) { EXPECT_TRUE(n.CloseConnection(n.FindPlayer(3))); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "disconnected DisconnectByServerLogic"); }));
    EXPECT_TRUE(Has(2, "left room"));
    EXPECT_TRUE(StepUntil([&] { return Has(0, "player left 3"); }));
    EXPECT_FALSE(Get<bool>(2, [](NetworkService& n) { return n.IsConnected(); }));
}

TEST_F(NetScenario, AuthenticationHookSeesTheValuesAndMayRefuse) {
    // The server with the hook is put in place before the clients start, because the decision is
    // made while they connect.
    server = InProcessServer::Create(InProcessOptions{
        ServerOptions{[](const AuthRequest& r) {
                          AuthDecision d;
                          // A missing userId falls back to an empty string, which is not "13" and
                          // is accepted. Only the exact value is refused.
                          d.accept = r.values.ValueOr<std::string>("userId", "") != "13";
                          d.message = d.accept ? "" : "banned";
                          // Extra data goes back to accepted clients. It carries the nickname, so
                          // the reply "p0" proves that the hook saw it.
                          if (d.accept) d.data = NetHashtable{{"welcome", r.nickname}};
                          return d;
                      },
                      [](std::string_view) {}},
        0, 1});
    Start(2);
    // The values are set before Connect in the same lambda, since they travel with the login.
    Do(0, [](NetworkService& n) { n.authValues.parameters = {{"type", "0"}, {"userId", "7"}}; n.Connect(); });
    Do(1, [](NetworkService& n) { n.authValues.parameters = {{"type", "0"}, {"userId", "13"}}; n.Connect(); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "connected to master") && Has(1, "disconnected CustomAuthenticationFailed"); }));
    EXPECT_TRUE(Has(0, "auth data {welcome=\"p0\"}"));
    EXPECT_TRUE(Has(1, "auth failed banned"));
    EXPECT_FALSE(Has(1, "connected to master"));
}

TEST_F(NetScenario, InactivePlayerRejoinsWithItsActorNumber) {
    Start(3);
    RoomOptions o;
    // In milliseconds: an inactive player's place is held for five seconds, and the rejoin must
    // come within that time.
    o.playerTtl = 5000;
    AllInRoom("ttl", o);
    Do(2, [](NetworkService& n) { n.LeaveRoom(true); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "player left 3"); }));
    // The others are told that the player left, yet it remains in the list, marked inactive. The
    // null check comes first because a player who left for good would not be found.
    EXPECT_TRUE(Get<bool>(0, [](NetworkService& n) { return n.FindPlayer(3) && n.FindPlayer(3)->isInactive(); }));
    Do(2, [](NetworkService& n) { n.RejoinRoom("ttl"); });
    ASSERT_TRUE(StepUntil([&] { return Count(2, "joined ttl") == 2; }));
    // The old place is taken up again, so the number stays 3. A fresh join would have received 4.
    EXPECT_EQ(ActorOf(2), 3);
    EXPECT_TRUE(StepUntil([&] { return Has(1, "entered 3"); }));
}
