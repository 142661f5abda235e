// Network objects, remote calls, buffering, streams, ownership and offline
// mode, with several clients on their harness threads.

#include "NetScenario.h"

using namespace nettest;

// Checks that one Instantiate call gives all three clients the same object: view id, owner, data,
// name and position. Client indexes start at 0 and actor numbers at 1, so index 1 is actor 2, and
// isMine() must hold for i == 1 alone.
TEST_F(NetScenario, InstantiationReachesEveryClientWithIdsOwnerAndData) {
    Start(3);
    AllInRoom("inst");
    std::int32_t id = 0;
    // The lambda runs on the client's harness thread and writes `id` through a reference. The
    // check right after the call, and the later lambdas, rely on it having finished by then.
    Do(1, [&](NetworkService& n) {
        GameObject* go = n.Instantiate("NetCube", Vector3{1, 2, 3}, Quaternion::identity(), 0,
                                       NetArray{NetValue(NetEnum{1, 2}), "BOT 4"});
        // A failed ASSERT inside a lambda returns from the lambda, not from the test; `id` would
        // then stay 0 and the check below would fail too.
        ASSERT_NE(go, nullptr);
        id = go->GetComponent<NetworkView>()->viewId();
    });
    EXPECT_EQ(id, 2001);  // actor 2, first view
    // The object reaches the other clients only after some steps. This wait is also what lets the
    // next block use GetView(id) without a null check.
    ASSERT_TRUE(StepUntil([&] {
        for (int i = 0; i < 3; ++i)
            if (!Get<bool>(i, [&](NetworkService& n) { return n.GetView(id) != nullptr; })) return false;
        return true;
    }));
    for (int i = 0; i < 3; ++i)
        Do(i, [&](NetworkService& n) {
            NetworkView* v = n.GetView(id);
            EXPECT_EQ(v->isMine(), i == 1) << i;
            EXPECT_EQ(v->ownerActorNr(), 2);
            EXPECT_EQ(v->creatorActorNr(), 2);
            EXPECT_EQ(v->instantiationData(), (NetArray{NetValue(NetEnum{1, 2}), "BOT 4"}));
            EXPECT_EQ(v->gameObject()->name(), "NetCube(Clone)");
            EXPECT_EQ(v->transform()->position(), (Vector3{1, 2, 3}));
            Cube* c = v->GetComponent<Cube>();
            EXPECT_EQ(c->viewIdAtAwake, id) << "the id is known before Awake";
            EXPECT_EQ(c->creatorSeen, 2);
        });

    // Network destruction removes it everywhere; a non-owner who is not master may not.
    Do(2, [&](NetworkService& n) { EXPECT_FALSE(n.Destroy(n.GetView(id))); });
    Do(1, [&](NetworkService& n) { EXPECT_TRUE(n.Destroy(n.GetView(id))); });
    // The owner's Destroy has to travel to the other two clients before the id stops resolving on
    // all three.
    harness->StepFrames(3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Get<bool>(i, [&](NetworkService& n) { return n.GetView(id) != nullptr; }));
}

// Client 1 (actor 2) sends one call for each kind of target on a view it does not own, then each
// client's list of calls shows who ran what and in which order.
TEST_F(NetScenario, RemoteCallTargetsAndTheSendersOwnCopy) {
    Start(3);
    AllInRoom("rpc");
    Do(0, [](NetworkService& n) { n.Instantiate("NetCube", Vector3{}, Quaternion::identity()); });
    // View ids are the actor number times 1000 plus a running number, so actor 1's first view is
    // 1001, as actor 2's first is 2001.
    const std::int32_t id = 1001;
    ASSERT_TRUE(StepUntil([&] { return Get<bool>(2, [&](NetworkService& n) { return n.GetView(id) != nullptr; }); }));

    Do(1, [&](NetworkService& n) {
        NetworkView* v = n.GetView(id);
        v->RPC("Hit", RpcTarget::All, 5, Vector3{1, 0, 0});
        // All: the sender's own call ran inside the call.
        EXPECT_EQ(CallsOn(n, id), (std::vector<std::string>{"Hit [5, (1, 0, 0)] from 2"}));
        v->RPC("Mark", RpcTarget::AllViaServer, "via");
        EXPECT_EQ(CallsOn(n, id).size(), 1u) << "AllViaServer comes back through the server";
        v->RPC("Mark", RpcTarget::Others, "others");
        v->RPC("Mark", RpcTarget::MasterClient, "master");
        v->RPC("Mark", n.FindPlayer(3), "three");
        v->RPC("Mark", n.FindPlayer(2), "self");  // to itself: runs here at once
    });
    harness->StepFrames(3);
    // Client 0 is the master, so it runs what went to Others and to MasterClient, in the order
    // sent. The calls addressed to players 2 and 3 must not show up here.
    Do(0, [&](NetworkService& n) {
        EXPECT_EQ(CallsOn(n, id), (std::vector<std::string>{"Hit [5, (1, 0, 0)] from 2", "Mark [\"via\"]",
                                                            "Mark [\"others\"]", "Mark [\"master\"]"}));
        EXPECT_GT(CubeOf(n, id)->lastTimestamp, 0.0);
    });
    Do(1, [&](NetworkService& n) {
        // "self" comes before "via" although it was sent later: a call to oneself runs on the
        // spot, while AllViaServer has to make the trip to the server and back.
        EXPECT_EQ(CallsOn(n, id), (std::vector<std::string>{"Hit [5, (1, 0, 0)] from 2", "Mark [\"self\"]",
                                                            "Mark [\"via\"]"}));
    });
    // Client 2 is actor 3: it gets the call addressed to player 3, but not the one for the master.
    Do(2, [&](NetworkService& n) {
        EXPECT_EQ(CallsOn(n, id), (std::vector<std::string>{"Hit [5, (1, 0, 0)] from 2", "Mark [\"via\"]",
                                                            "Mark [\"others\"]", "Mark [\"three\"]"}));
    });
}

TEST_F(NetScenario, UnknownMethodsAndViewsAreLoggedAndDropped) {
    Start(2);
    AllInRoom("drop");
    std::vector<std::string> warnings;
    // The sink is in place before anything is sent. It keeps every warning of client 1, so an
    // unrelated warning would also break the exact count of two.
    harness->Run(1, [&](Engine& e) {
        e.log().AddSink([&](const LogEntry& l) {
            if (l.type == LogType::Warning) warnings.push_back(l.message);
        });
    });
    Do(0, [](NetworkService& n) {
        GameObject* go = n.Instantiate("NetCube", Vector3{}, Quaternion::identity());
        go->GetComponent<NetworkView>()->RPC("NoSuchMethod", RpcTarget::Others, 1);
        // A view the other client never heard of.
        GameObject* stray = GameObject::Create("stray");
        auto* v = stray->AddComponent<NetworkView>();
        // Actor 1's cube already holds 1001, so this allocation gives 1002. The id is set locally,
        // without Instantiate, which is why client 1 has no view for it.
        v->SetViewId(n.AllocateViewId());
        // Cube does have a "Hit" method, so the missing view is the one reason this call can fail.
        v->RPC("Hit", RpcTarget::Others, 2);
    });
    harness->StepFrames(3);
    // An ASSERT, because the two lines below index the vector and must not run on a shorter one.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("no such method"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("no view 1002"), std::string::npos) << warnings[1];
    Do(1, [](NetworkService& n) { EXPECT_TRUE(n.GetView(1001)->GetComponent<Cube>()->calls.empty()); });
}

TEST_F(NetScenario, BufferedCallsAndCachedEventsReachALateJoinerAndGoWithTheirObjectOrPlayer) {
    // Four clients are started, but they join one by one: clients 0 and 1 fill the buffer as
    // actors 1 and 2, and clients 2 and 3 stay outside to act as late joiners.
    Start(4);
    ConnectAll();
    Do(0, [](NetworkService& n) { n.CreateRoom("late"); });
    // The room has to exist before client 1 joins it, and joining in turn fixes the actor numbers
    // that the ids 1001 and 2001 depend on.
    ASSERT_TRUE(StepUntil([&] { return Has(0, "joined late"); }));
    Do(1, [](NetworkService& n) { n.JoinRoom("late"); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "joined late"); }));

    Do(0, [](NetworkService& n) {
        NetworkView* kept = n.Instantiate("NetCube", Vector3{}, Quaternion::identity())->GetComponent<NetworkView>();
        kept->RPC("Mark", RpcTarget::AllBuffered, 1);
        kept->RPC("Mark", RpcTarget::Others, 2);  // not buffered
        // Buffered although the sender does not run it itself. A late joiner therefore sees 1 and
        // 3 on this view, with 2 missing.
        kept->RPC("Mark", RpcTarget::OthersBuffered, 3);
        NetworkView* gone = n.Instantiate("NetCube", Vector3{}, Quaternion::identity())->GetComponent<NetworkView>();
        gone->RPC("Mark", RpcTarget::AllBuffered, 9);
        n.RaiseEvent(119, NetHashtable{{"door", 4}}, {ReceiverGroup::Others, EventCaching::AddToRoomCache});
    });
    Do(1, [](NetworkService& n) {
        NetworkView* own = n.Instantiate("NetCube", Vector3{}, Quaternion::identity())->GetComponent<NetworkView>();
        own->RPC("Mark", RpcTarget::AllBuffered, 20);
        n.RaiseEvent(117, NetValue(1), {ReceiverGroup::Others, EventCaching::AddToRoomCache});
    });
    harness->StepFrames(3);
    Do(0, [](NetworkService& n) { n.Destroy(n.GetView(1002)); });  // the second cube and its buffered call
    // Buffered later than everything above; the joiner must still get 20 before 21 on this view.
    Do(1, [](NetworkService& n) { n.GetView(2001)->RPC("Mark", RpcTarget::AllBuffered, 21); });
    harness->StepFrames(3);

    Do(2, [](NetworkService& n) { n.JoinRoom("late"); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "joined late"); }));
    harness->Step();
    Do(2, [&](NetworkService& n) {
        EXPECT_EQ(CallsOn(n, 1001), (std::vector<std::string>{"Mark [1]", "Mark [3]"}));
        EXPECT_EQ(n.GetView(1002), nullptr);
        EXPECT_EQ(CallsOn(n, 2001), (std::vector<std::string>{"Mark [20]", "Mark [21]"}));
    });
    auto lines = Lines(2);
    // Comparing all lines after the join shows that the cached events arrive once the room is
    // joined, in the order 119 then 117, with nothing else between or behind them. The wait above
    // guarantees that the line is found, so `joined + 1` is valid.
    auto joined = std::find(lines.begin(), lines.end(), "joined late");
    EXPECT_EQ(std::vector<std::string>(joined + 1, lines.end()),
              (std::vector<std::string>{"event 119 from 1 {door=4}", "event 117 from 2 1"}));

    // Player 2 leaves: its object, its buffered calls and cached events go; player 1's stay.
    Do(1, [](NetworkService& n) { n.LeaveRoom(false); });
    // Client 0 hearing of the departure shows that the server has handled it; the next joiner must
    // not come in before that.
    ASSERT_TRUE(StepUntil([&] { return Has(0, "player left 2"); }));
    harness->Step();
    EXPECT_FALSE(Get<bool>(2, [](NetworkService& n) { return n.GetView(2001) != nullptr; }));
    Do(3, [](NetworkService& n) { n.JoinRoom("late"); });
    ASSERT_TRUE(StepUntil([&] { return Has(3, "joined late"); }));
    harness->Step();
    Do(3, [&](NetworkService& n) {
        // The same two calls as for the first late joiner: replaying the buffer does not use it
        // up.
        EXPECT_EQ(CallsOn(n, 1001), (std::vector<std::string>{"Mark [1]", "Mark [3]"}));
        EXPECT_EQ(n.GetView(2001), nullptr);
    });
    EXPECT_EQ(Count(3, "event 117"), 0);
    EXPECT_EQ(Count(3, "event 119"), 1);

    // RemoveRPCs for player 1 with its cached events: the next joiner gets only the object.
    Do(0, [](NetworkService& n) { n.CleanBuffer(); });
    harness->Step();
    // Client 1 was in this room before, so its record already holds "joined late" and the live
    // event 119. Without clearing, the wait would pass at once and the final count would be 1
    // instead of 0.
    ClearLines(1);
    Do(1, [](NetworkService& n) { n.JoinRoom("late"); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "joined late"); }));
    harness->Step();
    Do(1, [&](NetworkService& n) { EXPECT_TRUE(CallsOn(n, 1001).empty()); });
    EXPECT_EQ(Count(1, "event 119"), 0);
}

// A room object belongs to the room and not to a player, so it must outlive the master that made
// it and be controlled by the next one.
TEST_F(NetScenario, RoomObjectsPassToTheNewMaster) {
    Start(3);
    AllInRoom("objects");
    std::int32_t id = 0;
    Do(1, [&](NetworkService& n) {
        EXPECT_EQ(n.InstantiateRoomObject("NetCube", Vector3{}, Quaternion::identity()), nullptr);  // not master
    });
    Do(0, [&](NetworkService& n) {
        GameObject* bot = n.InstantiateRoomObject("NetCube", Vector3{}, Quaternion::identity(), 0, NetArray{"BOT 1"});
        id = bot->GetComponent<NetworkView>()->viewId();
        EXPECT_TRUE(bot->GetComponent<NetworkView>()->isRoomObject());
    });
    // Room objects take ids from 1 to 999, below the first player's range, which starts at 1001.
    EXPECT_GT(id, 0);
    EXPECT_LT(id, 1000);
    ASSERT_TRUE(StepUntil([&] { return Get<bool>(2, [&](NetworkService& n) { return n.GetView(id) != nullptr; }); }));
    EXPECT_TRUE(Get<bool>(0, [&](NetworkService& n) { return n.GetView(id)->isMine(); }));
    EXPECT_FALSE(Get<bool>(1, [&](NetworkService& n) { return n.GetView(id)->isMine(); }));

    // Leaving with `false` is leaving for good. The master role then goes to actor 2, which is
    // client 1.
    Do(0, [](NetworkService& n) { n.LeaveRoom(false); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "master 2") && Has(2, "master 2"); }));
    harness->Step();
    // The null test in front makes a vanished object a failed check instead of a crash on the
    // client's thread.
    EXPECT_TRUE(Get<bool>(1, [&](NetworkService& n) { return n.GetView(id) && n.GetView(id)->isMine(); }));
    EXPECT_FALSE(Get<bool>(2, [&](NetworkService& n) { return n.GetView(id)->isMine(); }));
    EXPECT_EQ(Get<int>(2, [&](NetworkService& n) { return n.GetView(id)->controllerActorNr(); }), 2);

    // The new master's stream now drives the room object on the others.
    harness->StepFrames(30);
    EXPECT_FALSE(Get<bool>(2, [&](NetworkService& n) { return n.GetView(id)->GetComponent<Cube>()->received.empty(); }));
}

TEST_F(NetScenario, StreamsAreReadInOrderAtTheSerializationRate) {
    Start(3, {0, 40, 0});
    AllInRoom("stream");
    Do(0, [](NetworkService& n) { n.Instantiate("NetCube", Vector3{}, Quaternion::identity()); });
    // The stream runs at about 10 updates per second by default, so one second gives about 10; the
    // bounds of 8 and 11 leave room for the start and the travel time.
    harness->StepFrames(60);  // one second at 60 frames per second
    for (int i : {1, 2})
        Do(i, [&](NetworkService& n) {
            Cube* c = CubeOf(n, 1001);
            ASSERT_NE(c, nullptr);
            ASSERT_GE(c->received.size(), 8u) << i;
            ASSERT_LE(c->received.size(), 11u) << i;
            // Each value must be its predecessor plus one, which rules out lost, repeated and
            // swapped updates. The first value is left open, as a reader may start late.
            for (std::size_t k = 1; k < c->received.size(); ++k)
                EXPECT_EQ(c->received[k], c->received[k - 1] + 1) << "client " << i << " update " << k;
            EXPECT_EQ(c->badReads, 0);
            EXPECT_GT(c->lastStreamTime, 0.5);
        });
    // The owner never reads its own stream.
    Do(0, [](NetworkService& n) { EXPECT_TRUE(CubeOf(n, 1001)->received.empty()); });
    Do(0, [](NetworkService& n) { n.SetSerializationRate(30); });
    std::size_t before = Get<std::size_t>(2, [](NetworkService& n) { return CubeOf(n, 1001)->received.size(); });
    // At the new rate of 30, another 60 frames bring about 30 more updates. The old rate would
    // give about 10, well short of the 25 asked for.
    harness->StepFrames(60);
    std::size_t after = Get<std::size_t>(2, [](NetworkService& n) { return CubeOf(n, 1001)->received.size(); });
    EXPECT_GE(after - before, 25u);
}

TEST_F(NetScenario, UnreliableStreamsMayBeLostButEventsAreNot) {
    // The server is replaced before Start, so that the clients connect to the one that loses about
    // half of the unreliable traffic.
    server = InProcessServer::Create(InProcessOptions{{{}, [](std::string_view) {}}, 0.5, 11});
    Start(2);
    AllInRoom("lossy");
    Do(0, [](NetworkService& n) { n.Instantiate("NetCube", Vector3{}, Quaternion::identity()); });
    // 120 frames are two seconds, so about 20 updates are sent and some 10 should arrive. The wide
    // bounds, 4 to 16, allow for the spread of random loss.
    harness->StepFrames(120);
    std::size_t got = Get<std::size_t>(1, [](NetworkService& n) { return CubeOf(n, 1001)->received.size(); });
    EXPECT_GT(got, 3u);
    EXPECT_LT(got, 17u);  // about half of 20
    // If events were lost at the same rate, all 20 would get through about once in a million runs,
    // so a full count shows that they are delivered reliably.
    for (int k = 0; k < 20; ++k) Do(0, [k](NetworkService& n) { n.RaiseEvent(7, NetValue(k)); });
    harness->StepFrames(2);
    // The space after the 7 keeps longer codes such as 70 from being counted.
    EXPECT_EQ(Count(1, "event 7 "), 20);
}

TEST_F(NetScenario, OwnershipTakeoverAndRequest) {
    Start(3);
    AllInRoom("own");
    Do(0, [](NetworkService& n) { n.InstantiateRoomObject("NetCube", Vector3{}, Quaternion::identity()); });
    // The first room object of a room gets view id 1, which the rest of the test uses directly.
    ASSERT_TRUE(StepUntil([&] { return Get<bool>(2, [](NetworkService& n) { return n.GetView(1) != nullptr; }); }));

    // Takeover: the requester owns it at once, the others on the server's report.
    Do(1, [](NetworkService& n) {
        NetworkView* v = n.GetView(1);
        v->ownershipTransfer = OwnershipOption::Takeover;
        v->RequestOwnership();
        EXPECT_TRUE(v->isMine());
    });
    // The report reads view, old owner, new owner: 0 stands for the room itself and 2 is the actor
    // number of client 1.
    ASSERT_TRUE(StepUntil([&] { return Has(0, "ownership 1 0->2") && Has(2, "ownership 1 0->2"); }));
    EXPECT_FALSE(Get<bool>(0, [](NetworkService& n) { return n.GetView(1)->isMine(); }));

    // Request: the owner is asked and grants it.
    for (int i = 0; i < 3; ++i) Do(i, [](NetworkService& n) { n.GetView(1)->ownershipTransfer = OwnershipOption::Request; });
    Do(2, [](NetworkService& n) { n.GetView(1)->RequestOwnership(); });
    // The two waits follow the two halves of a request: the owner, actor 2, is asked first, and
    // the requester then sees the change from 2 to 3.
    ASSERT_TRUE(StepUntil([&] { return Has(1, "ownership request 1 by 3"); }));
    ASSERT_TRUE(StepUntil([&] { return Has(2, "ownership 1 2->3"); }));
    EXPECT_TRUE(Get<bool>(2, [](NetworkService& n) { return n.GetView(1)->isMine(); }));
    // The request goes to the owner alone; even the master, client 0, does not hear of it.
    EXPECT_EQ(Count(0, "ownership request"), 0);

    // A later joiner sees the current owner.
    Do(2, [](NetworkService& n) { n.LeaveRoom(true); });
    // Leaving with `true` keeps the player in the room as inactive. Being away is enough for
    // control of its object to fall to the master.
    ASSERT_TRUE(StepUntil([&] { return Has(2, "left room"); }));
    EXPECT_TRUE(Get<bool>(0, [](NetworkService& n) { return n.GetView(1)->isMine(); })) << "owner gone: the master controls";
}

TEST_F(NetScenario, OfflineModeIsAOnePlayerRoomThatSucceedsAtOnce) {
    Start(1);
    Do(0, [&](NetworkService& n) {
        n.SetOfflineMode(true);
        // No step lies between the call and this check: offline, the connection callback runs
        // inside SetOfflineMode, and those of CreateRoom inside that call in the same way.
        EXPECT_EQ(Rec(0).lines.back(), "connected to master");
        EXPECT_TRUE(n.CreateRoom("solo"));
        EXPECT_TRUE(n.InRoom());
        EXPECT_TRUE(n.IsMasterClient());
        EXPECT_EQ(n.LocalPlayer()->actorNumber(), 1);
        EXPECT_EQ(Rec(0).lines, (std::vector<std::string>{"connected to master", "created", "joined solo"}));

        GameObject* go = n.Instantiate("NetCube", Vector3{}, Quaternion::identity(), 0, NetArray{1});
        ASSERT_NE(go, nullptr);
        NetworkView* v = go->GetComponent<NetworkView>();
        EXPECT_TRUE(v->isMine());
        v->RPC("Mark", RpcTarget::All, "all");
        v->RPC("Mark", RpcTarget::Others, "others");
        v->RPC("Mark", RpcTarget::AllViaServer, "via");
        // Others has nobody to reach, and AllViaServer waits for the next step even without a
        // server, so code that relies on its delay behaves the same offline.
        EXPECT_EQ(go->GetComponent<Cube>()->calls, (std::vector<std::string>{"Mark [\"all\"]"}));
        n.RaiseEvent(105, NetValue("hi"), {ReceiverGroup::All});
        // No options are given, so the event goes to the others, and a room of one has none: it
        // must never be reported, unlike 105, which is sent to All.
        n.RaiseEvent(106, NetValue("nobody"));
        n.CurrentRoom()->SetCustomProperties({{"rTr", 600}});
        n.LocalPlayer()->SetCustomProperties({{"Team", "Team1"}});
    });
    // One step delivers what was held back: the AllViaServer call, event 105 and both property
    // reports.
    harness->Step();
    Do(0, [&](NetworkService& n) {
        EXPECT_EQ(n.GetView(1001)->GetComponent<Cube>()->calls,
                  (std::vector<std::string>{"Mark [\"all\"]", "Mark [\"via\"]"}));
        EXPECT_EQ(n.CurrentRoom()->customProperties().ValueOr("rTr", 0), 600);
        EXPECT_EQ(n.GetPing(), 0);
    });
    EXPECT_TRUE(Has(0, "event 105 from 1 \"hi\""));
    EXPECT_EQ(Count(0, "event 106"), 0);
    EXPECT_TRUE(Has(0, "room props {rTr=600}"));
    EXPECT_TRUE(Has(0, "player props 1 {Team=\"Team1\"}"));

    Do(0, [&](NetworkService& n) {
        EXPECT_TRUE(n.LeaveRoom());
        EXPECT_EQ(Rec(0).lines.back(), "left room");
        EXPECT_FALSE(n.InRoom());
    });
    // "left room" is reported inside LeaveRoom, but the room's objects are checked only after one
    // more step.
    harness->Step();
    EXPECT_FALSE(Get<bool>(0, [](NetworkService& n) { return n.GetView(1001) != nullptr; }));
}

TEST_F(NetScenario, WithoutCleanupALeaversObjectsStayAndPlayerReferencesResolve) {
    Start(3);
    RoomOptions keep;
    keep.cleanupCacheOnLeave = false;
    AllInRoom("keep", keep);
    Do(2, [](NetworkService& n) {
        n.Instantiate("NetCube", Vector3{}, Quaternion::identity());
        // Player 42 does not exist, yet the reference must arrive unchanged: the number is sent as
        // it is and looked up only when the receiver resolves it.
        n.RaiseEvent(9, NetArray{NetValue(PlayerRef{3}), NetValue(PlayerRef{42})}, {ReceiverGroup::Others});
    });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "event 9 from 3 [player#3, player#42]"); }));
    Do(0, [](NetworkService& n) {
        NetArray refs = NetArray{NetValue(PlayerRef{3}), NetValue(PlayerRef{42})};
        ASSERT_NE(n.ResolvePlayer(refs[0]), nullptr);
        EXPECT_EQ(n.ResolvePlayer(refs[0])->nickName(), "p2");
        EXPECT_EQ(n.ResolvePlayer(refs[1]), nullptr);  // not a player of this room
        EXPECT_EQ(n.ResolvePlayer(NetValue(3)), nullptr);  // an int is not a player reference
    });

    Do(2, [](NetworkService& n) { n.LeaveRoom(false); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "player left 3"); }));
    // The extra frames give a late removal time to happen, so that the object being there really
    // means it was kept.
    harness->StepFrames(2);
    Do(1, [](NetworkService& n) {
        NetworkView* v = n.GetView(3001);
        ASSERT_NE(v, nullptr) << "clean-up is off: the object stays";
        EXPECT_FALSE(v->isMine());
        EXPECT_EQ(v->controllerActorNr(), 1);  // the master controls the orphan
    });
    // Control of the orphan follows the master role: the same view that is not client 1's own is
    // client 0's.
    EXPECT_TRUE(Get<bool>(0, [](NetworkService& n) { return n.GetView(3001) && n.GetView(3001)->isMine(); }));
}
