/*
 * Drives the server core directly and in one thread: a peer sends an operation, the core handles
 * it within that call, and the replies wait in the peer's inbox, so the room can be inspected on
 * the very next line. Next<T> takes the next waiting message of one type and gives an empty
 * optional when there is none. Clear drops what earlier steps left behind, which matters wherever
 * a test counts messages or proves that none came. core.Advance sets the clock to an absolute time
 * in seconds, which is how time limits run out.
 */
#include "CoreFixture.h"

using namespace nettest;

namespace {

// Both times are in milliseconds, whereas the core's clock is moved in seconds: 2000 here equals
// 2.0 there.
WireRoomOptions Options(std::uint8_t maxPlayers, std::int32_t playerTtl = 0, std::int32_t emptyTtl = 0) {
    WireRoomOptions o;
    o.maxPlayers = maxPlayers;
    o.playerTtl = playerTtl;
    o.emptyRoomTtl = emptyTtl;
    return o;
}

// Builds a call on one networked view. The target decides who receives it and whether it is kept
// for later joiners, and it is sent as a plain byte.
RpcOp Rpc(std::int32_t view, const char* method, RpcTarget target, NetArray args = {}) {
    RpcOp op;
    op.viewId = view;
    op.method = method;
    op.target = static_cast<std::uint8_t>(target);
    op.args = std::move(args);
    return op;
}

// By default the event goes to the other players and is not cached; the tests override just what
// they need.
RaiseEventOp Event(std::uint8_t code, NetValue payload, EventCaching caching = EventCaching::DoNotCache,
                   ReceiverGroup receivers = ReceiverGroup::Others) {
    RaiseEventOp op;
    op.code = code;
    op.payload = std::move(payload);
    op.caching = static_cast<std::uint8_t>(caching);
    op.receivers = static_cast<std::uint8_t>(receivers);
    return op;
}

}  // namespace

TEST_F(CoreFixture, ActorNumbersFollowJoinOrderAndMasterPassesToLowestActive) {
    TestPeer a = InRoom("a", "r");
    TestPeer b = InRoom("b", "r");
    TestPeer c = InRoom("c", "r");
    // Points at the live room and not at a copy, so each later check through it sees the result of
    // the last operation.
    const ServerRoom* room = core.FindRoom("1.0", "r");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->master, 1);
    ASSERT_EQ(room->actors.size(), 3u);
    // Actors are stored in join order, so index 2 holds number 3. Index and number drift apart
    // once someone has left.
    EXPECT_EQ(room->actors[2].number, 3);

    // Removes the join messages, so what follows comes from the leaving alone.
    b.Clear();
    c.Clear();
    a.Send(LeaveRoomOp{false});
    auto left = b.Next<PlayerLeftMsg>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->actor, 1);
    auto master = b.Next<MasterChangedMsg>();
    ASSERT_TRUE(master);
    EXPECT_EQ(master->actor, 2);
    // If no message came, a default-built one is compared instead, so the check does not read an
    // empty optional.
    EXPECT_EQ(c.Next<MasterChangedMsg>().value_or(MasterChangedMsg{}).actor, 2);

    // A new joiner gets a fresh number; 1 is never given again.
    TestPeer d = InRoom("d", "r");
    EXPECT_EQ(room->actors.back().number, 4);

    // Only the master hands the role over, and only to an active player.
    c.Send(SetMasterOp{3});
    EXPECT_EQ(room->master, 2);
    EXPECT_TRUE(c.Next<ErrorInfoMsg>());
    // An explicit choice overrides the rule of the lowest number: 4 becomes master although 3 is
    // active.
    b.Send(SetMasterOp{4});
    EXPECT_EQ(room->master, 4);
    EXPECT_EQ(d.Next<MasterChangedMsg>().value_or(MasterChangedMsg{}).actor, 4);
}

TEST_F(CoreFixture, JoinFailuresSayWhy) {
    // The returned peer is discarded at once, but its player stays in the room. Together with
    // "second" it reaches the limit of 2.
    InRoom("owner", "full", Options(2));
    TestPeer second = InRoom("second", "full");
    TestPeer late = Connect("late");

    struct Case {
        const char* room;
        std::int32_t code;
    };
    SetPropertiesOp close;
    // The flags say which of the fixed fields are being written, so the visibility in this message
    // is ignored.
    close.flags = SetPropertiesOp::kOpen;
    close.isOpen = false;
    TestPeer closer = InRoom("closer", "closed");
    closer.Send(close);

    for (auto c : {Case{"full", ErrorCode::GameFull}, Case{"closed", ErrorCode::GameClosed},
                   Case{"missing", ErrorCode::GameDoesNotExist}}) {
        // The second flag asks for a rejoin, as in the test of inactive players; here it is a
        // plain join.
        late.Send(JoinRoomOp{c.room, false, false, {}, {}});
        auto failed = late.Next<JoinFailedMsg>();
        ASSERT_TRUE(failed) << c.room;
        EXPECT_EQ(failed->code, c.code) << c.room;
        EXPECT_EQ(failed->operation, static_cast<std::uint8_t>(JoinOperation::Join));
    }
    // A room name is taken as long as the room exists, even when nobody else can enter it.
    late.Send(CreateRoomOp{"full", {}, {}});
    EXPECT_EQ(late.Next<JoinFailedMsg>().value_or(JoinFailedMsg{}).code, ErrorCode::GameIdAlreadyExists);
    // A search without conditions still finds nothing, because one existing room is full and the
    // other is closed.
    late.Send(JoinRandomOp{});
    EXPECT_EQ(late.Next<JoinFailedMsg>().value_or(JoinFailedMsg{}).code, ErrorCode::NoRandomMatchFound);

    // A non-master cannot reopen the room.
    SetPropertiesOp reopen = close;
    reopen.isOpen = true;
    second.Send(reopen);
    EXPECT_TRUE(second.Next<ErrorInfoMsg>());
    EXPECT_FALSE(core.FindRoom("1.0", "closed")->isOpen);
}

TEST_F(CoreFixture, CompareAndSetRaceHasOneWinnerAndReportsOnlyWrittenKeys) {
    TestPeer a = InRoom("a", "r");
    TestPeer b = InRoom("b", "r");
    TestPeer c = InRoom("c", "r");
    SetPropertiesOp init;
    init.properties = NetHashtable{{"rTs1", 0}, {"rTs2", 0}};
    a.Send(init);
    // Drops the report of the initial values, so each peer's next property report belongs to the
    // race.
    for (auto* p : {&a, &b, &c}) p->Clear();

    // b and c both saw 0 and both try to write their value.
    SetPropertiesOp fromB;
    fromB.properties = NetHashtable{{"rTs1", 5}};
    fromB.expected = NetHashtable{{"rTs1", 0}};
    SetPropertiesOp fromC = fromB;
    fromC.properties = NetHashtable{{"rTs1", 7}};
    // Operations are handled in the order they are sent. b finds 0 and writes 5; c then expects 0,
    // finds 5 and is refused.
    b.Send(fromB);
    c.Send(fromC);

    EXPECT_EQ(core.FindRoom("1.0", "r")->properties.ValueOr<std::int32_t>("rTs1", -1), 5);
    for (auto* p : {&a, &b, &c}) {
        auto news = p->Next<PropertiesChangedMsg>();
        ASSERT_TRUE(news);
        // The sender is the winner's actor number, 2 for b, and the winner receives the report
        // like everybody else.
        EXPECT_EQ(news->sender, 2);
        EXPECT_EQ(news->properties, (NetHashtable{{"rTs1", 5}}));  // not rTs2
        EXPECT_FALSE(p->Next<PropertiesChangedMsg>()) << "the losing write was reported";
    }

    // Expecting a key to be absent, and deleting with null.
    SetPropertiesOp create;
    // A nonzero actor aims the write at that player's table instead of the room's.
    create.actor = 3;
    create.properties = NetHashtable{{"Team", "Team2"}};
    // Expecting null means that the key must not exist, which makes this a create-once write.
    create.expected = NetHashtable{{"Team", NetValue()}};
    c.Send(create);
    c.Send(create);  // now present: refused
    SetPropertiesOp erase;
    erase.actor = 3;
    erase.properties = NetHashtable{{"Team", NetValue()}};
    c.Send(erase);
    // The refused repeat yields no property report, so the two reports are the creation and then
    // the deletion.
    EXPECT_EQ(c.Next<PropertiesChangedMsg>().value_or(PropertiesChangedMsg{}).properties,
              (NetHashtable{{"Team", "Team2"}}));
    auto deleted = c.Next<PropertiesChangedMsg>();
    ASSERT_TRUE(deleted);
    // The report still names the key, with null, so that receivers know what to drop. The server's
    // own table no longer has it.
    EXPECT_TRUE(deleted->properties.Find("Team")->IsNull());
    EXPECT_FALSE(core.FindRoom("1.0", "r")->actors[2].properties.Contains("Team"));
}

TEST_F(CoreFixture, LateJoinerGetsTheRoomCacheInOrderMinusWhatWasRemoved) {
    WireRoomOptions o;
    TestPeer a = InRoom("a", "r", o);
    TestPeer b = InRoom("b", "r");

    WireInstantiation player;
    player.templateName = "Player1";
    player.viewIds = {1001};
    a.Send(InstantiateOp{player});
    a.Send(Rpc(1001, "RPCSetWBlocked", RpcTarget::AllBuffered, {std::int32_t{1}}));
    // An event cached this way belongs to its sender and goes when the sender leaves.
    a.Send(Event(119, NetHashtable{{"door", 1}}, EventCaching::AddToRoomCache));
    b.Send(Event(115, NetHashtable{{"round", 2}}, EventCaching::AddToRoomCache));
    b.Send(Event(115, NetHashtable{{"round", 3}}, EventCaching::AddToRoomCache));
    // A globally cached event belongs to the room, so it survives both the leaving of a player and
    // the clearing of a player's events.
    b.Send(Event(111, 1, EventCaching::AddToRoomCacheGlobal));
    WireInstantiation grenade;
    grenade.templateName = "Grenade";
    grenade.viewIds = {2001};
    b.Send(InstantiateOp{grenade});
    b.Send(Rpc(2001, "Arm", RpcTarget::OthersBuffered));
    // The call comes from b but concerns a's object, so it follows the life of the object and not
    // that of the caller.
    b.Send(Rpc(1001, "Hit", RpcTarget::AllBuffered));  // on a's object
    b.Send(Rpc(2001, "NotBuffered", RpcTarget::All));

    // Content filter: only round 2 goes.
    RaiseEventOp remove = Event(115, NetHashtable{{"round", 2}}, EventCaching::RemoveFromRoomCache);
    b.Send(remove);
    b.Send(DestroyOp{2001});  // the grenade and its buffered call

    TestPeer late = InRoom("c", "r");
    // In sending order: the player object, its first call, events 119, 115 with round 3 and 111,
    // then "Hit". The grenade, its "Arm", the unbuffered call and round 2 are gone.
    std::vector<MessageKind> expect = {MessageKind::Instantiated, MessageKind::RpcMsg, MessageKind::EventMsg,
                                       MessageKind::EventMsg,     MessageKind::EventMsg, MessageKind::RpcMsg};
    EXPECT_EQ(late.Kinds(), expect);
    late.Next<InstantiatedMsg>();
    EXPECT_EQ(late.Next<RpcMsg>().value_or(RpcMsg{}).method, "RPCSetWBlocked");
    EXPECT_EQ(late.Next<EventMsg>().value_or(EventMsg{}).code, 119);
    auto round = late.Next<EventMsg>();
    ASSERT_TRUE(round);
    EXPECT_EQ(round->payload, (NetValue(NetHashtable{{"round", 3}})));
    EXPECT_EQ(late.Next<EventMsg>().value_or(EventMsg{}).code, 111);
    EXPECT_EQ(late.Next<RpcMsg>().value_or(RpcMsg{}).method, "Hit");

    // a leaves: its object, the calls on it (b's "Hit" too) and its events go; b's global event stays.
    a.Send(LeaveRoomOp{false});
    TestPeer later = InRoom("d", "r");
    // What is left are b's event with round 3 and the global event 111.
    EXPECT_EQ(later.Kinds(), (std::vector<MessageKind>{MessageKind::EventMsg, MessageKind::EventMsg}));

    // RemoveRPCs / clean buffer for b: its cached events go (the global one belongs to the room).
    b.Send(ClearBufferedOp{2, 0, true, true});
    EXPECT_EQ(InRoom("e", "r").Kinds(), (std::vector<MessageKind>{MessageKind::EventMsg}));
}

TEST_F(CoreFixture, CleanupOffKeepsALeaversObjectsAndOwnershipIsReplayed) {
    WireRoomOptions o;
    // Objects now outlive the player who created them, so an owner can be missing, and the rest of
    // the test depends on that.
    o.cleanupCacheOnLeave = false;
    TestPeer a = InRoom("a", "r", o);
    TestPeer b = InRoom("b", "r");
    WireInstantiation car;
    car.templateName = "Car";
    car.viewIds = {1001, 1002};
    a.Send(InstantiateOp{car});
    // Only the first of the car's two views changes hands; 1002 still belongs to a.
    b.Send(OwnershipTransferOp{1001, 2});
    auto changed = a.Next<OwnershipChangedMsg>();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->newOwner, 2);
    EXPECT_EQ(changed->previousOwner, 1);
    a.Send(LeaveRoomOp{false});
    // The stored object names its creator, so a late joiner needs the ownership change after it to
    // learn that 1001 belongs to b.
    TestPeer c = InRoom("c", "r");
    EXPECT_TRUE(c.Next<InstantiatedMsg>());
    EXPECT_EQ(c.Next<OwnershipChangedMsg>().value_or(OwnershipChangedMsg{}).newOwner, 2);

    // Requests reach the controller: the owner when active, else the master.
    c.Send(OwnershipRequestOp{1002, 0});  // owner a left: b is master now
    EXPECT_EQ(b.Next<OwnershipRequestedMsg>().value_or(OwnershipRequestedMsg{}).requester, 3);
}

TEST_F(CoreFixture, JoinRandomMatchesListedPropertiesAndSqlFilter) {
    WireRoomOptions tdm;
    tdm.maxPlayers = 8;
    tdm.customProperties = NetHashtable{{"rGm", "TDM"}, {"rPsw", ""}};
    tdm.lobbyKeys = {"rGm", "rPsw"};
    // A copy with a different mode, so the mode alone decides which of the two rooms is found.
    WireRoomOptions ffa = tdm;
    ffa.customProperties.Set("rGm", "FFA");
    TestPeer h1 = Connect("h1");
    h1.Send(CreateRoomOp{"tdm", tdm, {}});
    TestPeer h2 = Connect("h2");
    h2.Send(CreateRoomOp{"ffa", ffa, {}});

    TestPeer j = Connect("j");
    JoinRandomOp wantFfa;
    wantFfa.expectedProperties = NetHashtable{{"rGm", "FFA"}};
    j.Send(wantFfa);
    EXPECT_EQ(j.Next<JoinedRoomMsg>().value_or(JoinedRoomMsg{}).room.name, "ffa");
    JoinRandomOp wrongSize;
    // Both rooms take 8 players, so a wish for 4 matches neither.
    wrongSize.expectedMaxPlayers = 4;
    TestPeer k = Connect("k");
    k.Send(wrongSize);
    EXPECT_EQ(k.Next<JoinFailedMsg>().value_or(JoinFailedMsg{}).code, ErrorCode::NoRandomMatchFound);

    // SQL lobby: rated rooms found by a range over C0.
    WireLobby sql{"customSqlLobby", static_cast<std::uint8_t>(LobbyType::SqlLobby)};
    for (auto [name, rating] : {std::pair{"low", 900}, std::pair{"mid", 1500}}) {
        WireRoomOptions rated;
        rated.customProperties = NetHashtable{{"C0", rating}, {"Competitive", true}};
        rated.lobbyKeys = {"C0", "Competitive"};
        // The host goes out of scope after each round, while its room stays available for the
        // search.
        TestPeer host = Connect(name);
        host.Send(CreateRoomOp{name, rated, sql});
    }
    TestPeer seeker = Connect("seeker");
    JoinRandomOp ranked;
    ranked.lobby = sql;
    ranked.sqlFilter = "C0 BETWEEN 1400 AND 1600";
    seeker.Send(ranked);
    // Of the two ratings, 1500 lies in the range and 900 does not, so the random choice has a
    // single candidate.
    EXPECT_EQ(seeker.Next<JoinedRoomMsg>().value_or(JoinedRoomMsg{}).room.name, "mid");

    // The default lobby does not see the SQL lobby's rooms; a bad filter is refused, not run.
    TestPeer other = Connect("other");
    JoinRandomOp defaultLobby;
    // This range would fit "low" with 900. That nothing is found shows that the search stays
    // within its own lobby.
    defaultLobby.sqlFilter = "C0 BETWEEN 800 AND 1000";
    other.Send(defaultLobby);
    EXPECT_EQ(other.Next<JoinFailedMsg>().value_or(JoinFailedMsg{}).code, ErrorCode::NoRandomMatchFound);
    ranked.sqlFilter = "C0 > 1; DELETE FROM rooms";
    other.Send(ranked);
    // A filter that is not understood gets its own code, so the client can tell a faulty query
    // from an empty result.
    EXPECT_EQ(other.Next<JoinFailedMsg>().value_or(JoinFailedMsg{}).code, ErrorCode::InvalidSqlFilter);
}

TEST_F(CoreFixture, LobbyListsVisibleRoomsWithListedPropertiesOnly) {
    TestPeer watcher = Connect("watcher");
    watcher.Send(JoinLobbyOp{});
    EXPECT_TRUE(watcher.Next<JoinedLobbyMsg>());
    EXPECT_TRUE(watcher.Next<RoomListMsg>().value_or(RoomListMsg{}).rooms.empty());

    WireRoomOptions o;
    o.maxPlayers = 10;
    o.customProperties = NetHashtable{{"rGm", "TDM"}, {"secret", 1}};
    o.lobbyKeys = {"rGm"};
    TestPeer host = Connect("host");
    host.Send(CreateRoomOp{"visible", o, {}});
    // The watcher did not ask again: a new room is pushed to those in the lobby.
    auto update = watcher.Next<RoomListMsg>();
    ASSERT_TRUE(update);
    ASSERT_EQ(update->rooms.size(), 1u);
    EXPECT_EQ(update->rooms[0].name, "visible");
    EXPECT_EQ(update->rooms[0].playerCount, 1);
    EXPECT_EQ(update->rooms[0].maxPlayers, 10);
    // "secret" is not among the lobby keys, so it stays inside the room.
    EXPECT_EQ(update->rooms[0].properties, (NetHashtable{{"rGm", "TDM"}}));
    auto stats = watcher.Next<LobbyStatsMsg>();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->rooms, 1u);
    EXPECT_EQ(stats->playersInRooms, 1u);
    // The watcher counts as in the lobby and the host as in a room; nobody is counted in both.
    EXPECT_EQ(stats->playersInLobby, 1u);

    SetPropertiesOp hide;
    hide.flags = SetPropertiesOp::kVisible;
    hide.isVisible = false;
    host.Send(hide);
    update = watcher.Next<RoomListMsg>();
    ASSERT_TRUE(update);
    // A room that becomes hidden is sent once more as an entry marked removed, which tells
    // watchers to delete it.
    EXPECT_TRUE(update->rooms.at(0).removed);
}

TEST_F(CoreFixture, InactivePlayersKeepTheirNumberUntilTheirTimeRunsOut) {
    TestPeer a = InRoom("a", "r", Options(4, 2000, 0));
    TestPeer b = InRoom("b", "r");
    b.Send(LeaveRoomOp{true});
    const ServerRoom* room = core.FindRoom("1.0", "r");
    // The place is kept along with its number; the player is merely marked inactive.
    ASSERT_EQ(room->actors.size(), 2u);
    EXPECT_TRUE(room->actors[1].inactive);
    EXPECT_TRUE(a.Next<PlayerLeftMsg>().value_or(PlayerLeftMsg{}).inactive);

    core.Advance(1.0);
    // The time is 1.0 and the limit is two seconds, so the place is still held. The third field
    // asks for exactly that place, hence actor 2 again.
    b.Send(JoinRoomOp{"r", false, true, {}, {}});
    EXPECT_EQ(b.Next<JoinedRoomMsg>().value_or(JoinedRoomMsg{}).localActor, 2);
    EXPECT_TRUE(a.Next<PlayerJoinedMsg>().value_or(PlayerJoinedMsg{}).rejoined);

    b.Send(LeaveRoomOp{true});
    // The second absence starts at 1.0, so it ends at 3.0: at 2.5 the player is still there, at
    // 3.5 it is gone.
    core.Advance(2.5);
    EXPECT_EQ(room->actors.size(), 2u);
    core.Advance(3.5);
    EXPECT_EQ(room->actors.size(), 1u);
    auto gone = a.Next<PlayerLeftMsg>();
    // There are two reports to take: the first tells of the player going inactive again, the
    // second of the final removal.
    gone = a.Next<PlayerLeftMsg>();
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->inactive);

    // The room outlives its last player by its empty-room time.
    TestPeer c = InRoom("c", "kept", Options(4, 0, 5000));
    c.Send(LeaveRoomOp{false});
    core.Advance(6.0);
    EXPECT_NE(core.FindRoom("1.0", "kept"), nullptr);
    core.Advance(9.0);
    EXPECT_EQ(core.FindRoom("1.0", "kept"), nullptr);
}

TEST_F(CoreFixture, AuthenticationHookRefusesWithItsMessage) {
    ServerOptions opts;
    opts.authenticate = [](const AuthRequest& r) {
        AuthDecision d;
        // Both conditions are needed. The two logins below are alike except for userId, so that
        // key makes the difference.
        d.accept = r.values.ValueOr<std::string>("type", "") == "0" && r.values.Contains("userId");
        d.message = d.accept ? "" : "banned device";
        return d;
    };
    opts.log = [](std::string_view) {};
    RecordingOutput out;
    // The hook is handed over at construction, so this test builds its own core with its own
    // output next to the fixture's.
    ServerCore guarded(out, opts);
    ConnectionId bad = guarded.Open();
    guarded.Receive(bad, EncodeBytes(AuthenticateOp{"1.0", "eu", "n", "u", NetHashtable{{"type", "0"}}}));
    ConnectionId good = guarded.Open();
    guarded.Receive(good, EncodeBytes(AuthenticateOp{"1.0", "eu", "n", "u", NetHashtable{{"type", "0"}, {"userId", "7"}}}));
    EXPECT_TRUE(out.closed.count(bad));
    EXPECT_FALSE(out.closed.count(good));
    AuthResultMsg result;
    std::string error;
    // There is no peer for this core, so the first message in the inbox is decoded by hand. It is
    // still there although the connection was closed.
    ASSERT_TRUE(Decode(*out.inbox[bad].front(), result, error));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "banned device");
    EXPECT_EQ(result.code, ErrorCode::CustomAuthenticationFailed);
}

TEST_F(CoreFixture, FriendsAndClockAndKick) {
    TestPeer a = InRoom("a", "r");
    TestPeer b = InRoom("b", "r");
    // Friends are looked up by user id. This peer gets an explicit one, while "a" is found under
    // the name it joined with.
    TestPeer lobby = Connect("l", "uid-l");
    lobby.Send(FindFriendsOp{{"a", "uid-l", "nobody"}});
    auto friends = lobby.Next<FriendListMsg>();
    ASSERT_TRUE(friends);
    ASSERT_EQ(friends->friends.size(), 3u);
    EXPECT_TRUE(friends->friends[0].online);
    EXPECT_EQ(friends->friends[0].room, "r");
    // The asking connection is never reported: a session check must not find itself.
    EXPECT_FALSE(friends->friends[1].online);
    EXPECT_FALSE(friends->friends[2].online);

    core.Advance(12.5);
    lobby.Send(PingOp{3.0});
    // The client's time comes back unchanged beside the server's, which lets a client work out the
    // round trip and the offset of the clocks.
    auto pong = lobby.Next<PongMsg>();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->clientTime, 3.0);
    EXPECT_EQ(pong->serverTime, 12.5);

    b.Send(CloseConnectionOp{1});  // not the master
    EXPECT_TRUE(b.Next<ErrorInfoMsg>());
    // a is actor 1 and master, so the kick is carried out: the target hears the cause, its
    // connection is closed and the room sees it leave.
    a.Send(CloseConnectionOp{2});
    EXPECT_EQ(b.Next<DisconnectedMsg>().value_or(DisconnectedMsg{}).cause,
              static_cast<std::uint8_t>(DisconnectCause::DisconnectByServerLogic));
    EXPECT_TRUE(output.closed.count(b.id()));
    EXPECT_EQ(a.Next<PlayerLeftMsg>().value_or(PlayerLeftMsg{}).actor, 2);
}

TEST_F(CoreFixture, MalformedAndMisplacedMessagesAreLoggedAndDropped) {
    TestPeer a = InRoom("a", "r");
    auto before = core.counters().dropped;
    // The header is valid for an event, but the bytes after it do not form one, so the failure
    // lies in the body.
    std::vector<std::uint8_t> junk = {kProtocolMagic, kProtocolVersion,
                                      static_cast<std::uint8_t>(MessageKind::RaiseEvent), 5, 99};
    core.Receive(a.id(), junk);
    // This message is well formed, but it is one that the server sends and does not accept.
    auto serverMessage = EncodeBytes(PongMsg{1, 2});
    core.Receive(a.id(), serverMessage);
    EXPECT_EQ(core.counters().dropped, before + 2);
    ASSERT_GE(logs.size(), 2u);
    EXPECT_NE(logs.back().find("dropped"), std::string::npos);

    // A bare open connection without a login. Its request can be decoded, so it is answered with
    // an error and not silently dropped.
    TestPeer stranger(*this, core.Open());
    stranger.Send(JoinLobbyOp{});
    EXPECT_TRUE(stranger.Next<ErrorInfoMsg>());  // not authenticated
    TestPeer outside = Connect("outside");
    // A call on an object needs a room to act in, and being logged in is not enough.
    outside.Send(Rpc(1, "X", RpcTarget::All));
    EXPECT_TRUE(outside.Next<ErrorInfoMsg>());  // needs a room
}

TEST_F(CoreFixture, PropertyTablesStayWithinWhatOneMessageCarries) {
    TestPeer a = InRoom("a", "big");
    SetPropertiesOp fill;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kMaxHashtableEntries); ++i)
        fill.properties.Set(NetKey(i), NetValue(i));
    a.Send(fill);
    // The rest of the test depends on a table that is exactly full, so it stops here if that
    // failed.
    ASSERT_EQ(core.FindRoom("1.0", "big")->properties.size(), kMaxHashtableEntries);
    a.Clear();

    // One more key would make a room no joiner can decode: refused, nothing changes.
    SetPropertiesOp more;
    more.properties = NetHashtable{{"extra", 1}};
    a.Send(more);
    EXPECT_TRUE(a.Next<ErrorInfoMsg>());
    EXPECT_FALSE(core.FindRoom("1.0", "big")->properties.Contains("extra"));
    // Changing and deleting keys that are there still works.
    a.Clear();
    SetPropertiesOp change;
    // One key goes and one comes in the same message, so the size stays at the limit. The check
    // must look at the result and not just at the number of new keys.
    change.properties = NetHashtable{{std::int32_t{0}, NetValue()}, {"extra", 2}};
    a.Send(change);
    EXPECT_TRUE(a.Next<PropertiesChangedMsg>());
    EXPECT_EQ(core.FindRoom("1.0", "big")->properties.ValueOr<std::int32_t>("extra", 0), 2);

    // The same for a player's properties.
    SetPropertiesOp mine = fill;
    // Reuses the same entries for the player's own table, which has its own limit apart from the
    // room's.
    mine.actor = 1;
    a.Send(mine);
    a.Clear();
    more.actor = 1;
    a.Send(more);
    EXPECT_TRUE(a.Next<ErrorInfoMsg>());
}

TEST_F(CoreFixture, CompareAndSetOverManyKeysOfALargeTable) {
    TestPeer a = InRoom("a", "cas-large");
    SetPropertiesOp fill;
    for (std::int32_t i = 0; i < 200; ++i) fill.properties.Set(NetKey(i), NetValue(i));
    a.Send(fill);
    // A reference to the live table, so both checks below see the state after the write before
    // them.
    auto& props = core.FindRoom("1.0", "cas-large")->properties;

    SetPropertiesOp cas;
    for (std::int32_t i = 0; i < 100; ++i) cas.expected.Set(NetKey(i), NetValue(i));
    // The null entry adds the condition that a key is missing, so presence and absence are tested
    // in one write.
    cas.expected.Set("absent", NetValue());
    cas.properties = NetHashtable{{"won", true}};
    SetPropertiesOp stale = cas;
    // Key 50 holds 50, so expecting -1 fails. One mismatch among 101 conditions must block the
    // whole write.
    stale.expected.Set(NetKey(std::int32_t{50}), NetValue(-1));
    // The failing write goes first; after a successful one "won" would already be there and the
    // check would prove nothing.
    a.Send(stale);
    EXPECT_FALSE(props.Contains("won")) << "one stale expected value";
    a.Send(cas);
    EXPECT_TRUE(props.Contains("won"));
}

namespace nettest {
// One core holds a thousand rooms of eight; each room's traffic reaches its
// own seven others and nobody else.
TEST_F(CoreFixture, AThousandRoomsOfEightKeepTheirTrafficApart) {
    constexpr int kRooms = 1000, kPerRoom = 8;
    std::vector<std::vector<TestPeer>> rooms(kRooms);
    WireRoomOptions options;
    options.maxPlayers = kPerRoom;
    for (int r = 0; r < kRooms; ++r)
        for (int p = 0; p < kPerRoom; ++p)
            rooms[static_cast<std::size_t>(r)].push_back(
                InRoom("p" + std::to_string(r) + "." + std::to_string(p), "room" + std::to_string(r), options));
    EXPECT_EQ(core.RoomCount(), static_cast<std::size_t>(kRooms));
    // Empties all inboxes at once, so the Pending counts below cover nothing but the events sent
    // next.
    output.inbox.clear();
    for (int r = 0; r < kRooms; ++r) {
        RaiseEventOp op;
        op.code = 9;
        // The payload is the room's number, so an event that strays into another room would show
        // up as a wrong value or as one message too many.
        op.payload = NetValue(std::int32_t{r});
        rooms[static_cast<std::size_t>(r)][0].Send(op);
    }
    for (int r = 0; r < kRooms; ++r) {
        auto& room = rooms[static_cast<std::size_t>(r)];
        // The operation keeps its default receivers, so the sender gets nothing back.
        EXPECT_EQ(room[0].Pending(), 0u) << "room " << r;
        for (int p = 1; p < kPerRoom; ++p) {
            auto e = room[static_cast<std::size_t>(p)].Next<EventMsg>();
            ASSERT_TRUE(e.has_value()) << "room " << r << " player " << p;
            EXPECT_EQ(e->payload, NetValue(std::int32_t{r}));
            // Nothing may remain after the one event, which rules out duplicates as well as
            // foreign traffic.
            EXPECT_EQ(room[static_cast<std::size_t>(p)].Pending(), 0u) << "room " << r << " player " << p;
        }
    }
}
}  // namespace nettest
