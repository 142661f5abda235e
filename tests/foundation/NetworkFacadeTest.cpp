// The network facade through the in-process room service: custom events to
// the room (sender included), dispatch by code, the kill feed and the kick.

#include <memory>
#include <stdexcept>
#include <vector>

#include "support/FacadeScenario.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"

using namespace foundationtest;
using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Runs several clients against one room service and follows a custom event from
// SendDataOverNetwork on one client, through delivery during Steps, to the callbacks registered
// for its code on the receiving clients. Kill feed events take another way and end in the feed
// component. Each client works on its own thread, so listeners and feeds sit in thread_local
// references that are reached through Do and read back through Get. A test therefore starts the
// room, registers, sends, steps, and compares last.
class RecordingFeed : public kx_KillFeedBase {
    KX_BEHAVIOUR(RecordingFeed)
public:
    void OnMessageReceive(const NetHashtable& data) override { messages.push_back(data.ToString()); }
    std::vector<std::string> messages;
};

// Records what its callbacks hear, tagged.
class Listener : public engine::Behaviour {
public:
    std::vector<std::string> heard;
    // The listener passes itself as the owner of the callback, which ties the callback to its
    // life: once an owner is destroyed, its callbacks no longer run. The tag shows which
    // registration heard the event, and the order of heard is the order of dispatch.
    kx_RoomNetwork::CallbackId Listen(std::uint8_t code, std::string tag) {
        return kx_RoomNetwork::AddNetworkCallback(code, this, [this, tag](const NetHashtable& d, std::int32_t) {
            heard.push_back(tag + " " + d.ToString());
        });
    }
};

thread_local engine::Ref<Listener> t_listener;
thread_local engine::Ref<RecordingFeed> feed;
// Dereferences without a check, so it may be used just in work run on a client after StartRoom has
// made that client's listener.
Listener& L() { return *t_listener; }

class FacadeTest : public FacadeScenario {
protected:
    void StartRoom(int clients) {
        Start(clients);
        // Each client makes its listener on its own thread. One creation on the test thread would
        // leave the clients' thread_local references empty.
        for (int i = 0; i < clients; ++i)
            Do(i, [] { t_listener = engine::GameObject::Create("listener")->AddComponent<Listener>(); });
        AllInRoom();
    }
    // Returns a copy made on the client's thread, so the test can compare it without touching the
    // client's own vector.
    std::vector<std::string> Heard(int i) {
        return Get<std::vector<std::string>>(i, [] { return L().heard; });
    }
};

}  // namespace

TEST_F(FacadeTest, EveryPlayerReceivesAnEventOnceTheSenderToo) {
    StartRoom(3);
    for (int i = 0; i < 3; ++i) Do(i, [] { L().Listen(EventCodes::StartCountdown, "count"); });
    Do(1, [] { Facade().SendDataOverNetwork(EventCodes::StartCountdown, NetHashtable{{"c", NetValue(5)}}); });
    Steps();
    // Comparing the whole list checks two things at once: the event arrived, and the sender did
    // not hear it twice.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Heard(i), (std::vector<std::string>{"count {c=5}"})) << i;

    // To one player: only that one, the sender not.
    const auto target = Get<engine::net::PlayerPtr>(0, [] { return Net().LocalPlayer(); });
    Do(2, [&] {
        // Only the actor number of the target crosses over. Client 2 looks up its own player
        // object for that number in its own room.
        Facade().SendDataOverNetworkToPlayer(EventCodes::StartCountdown, NetHashtable{{"c", NetValue(4)}},
                                             Net().CurrentRoom()->GetPlayer(target->actorNumber()));
    });
    Steps();
    // Client 0 holds the broadcast and the direct event. The others, client 2 as the sender
    // included, still hold just the broadcast.
    EXPECT_EQ(Heard(0).size(), 2u);
    EXPECT_EQ(Heard(1).size(), 1u);
    EXPECT_EQ(Heard(2).size(), 1u);
}

TEST_F(FacadeTest, CallbacksOfOneCodeRunInOrderAndRemovalRemovesOnlyThatOne) {
    StartRoom(2);
    Do(1, [] {
        const auto first = L().Listen(EventCodes::Doors, "first");
        L().Listen(EventCodes::Doors, "second");
        // Registered under another code, so it must stay silent when Doors is sent.
        L().Listen(EventCodes::Chat, "chat");
        // A callback that removes itself while the event is dispatched: the next one still runs.
        auto self = std::make_shared<kx_RoomNetwork::CallbackId>();
        *self = kx_RoomNetwork::AddNetworkCallback(EventCodes::Doors, &L(), [self](const NetHashtable&, std::int32_t) {
            // The id exists only after AddNetworkCallback has returned, so the lambda holds a
            // shared slot that is filled in afterwards and read at dispatch.
            kx_RoomNetwork::RemoveNetworkCallback(*self);
        });
        L().Listen(EventCodes::Doors, "third");
        (void)first;
    });
    Do(0, [] { Facade().SendDataOverNetwork(EventCodes::Doors, NetHashtable{{"d", NetValue(1)}}); });
    Steps();
    EXPECT_EQ(Heard(1), (std::vector<std::string>{"first {d=1}", "second {d=1}", "third {d=1}"}));
    // Four callbacks were registered for Doors and one removed itself. The Chat callback is
    // counted under its own code.
    EXPECT_EQ(Get<std::size_t>(1, [] { return Facade().CallbackCount(EventCodes::Doors); }), 3u);
}

TEST_F(FacadeTest, DestroyedOrThrowingCallbacksDoNotStopTheOthers) {
    StartRoom(2);
    Do(1, [] {
        auto* doomed = engine::GameObject::Create("doomed")->AddComponent<Listener>();
        // Registered first, so it would be the first to run if the dispatch ignored that its owner
        // is gone.
        kx_RoomNetwork::AddNetworkCallback(EventCodes::SupplyDrop, doomed, [](const NetHashtable&, std::int32_t) { FAIL(); });
        engine::DestroyImmediate(doomed->gameObject());
        // Sits ahead of the "drop" listener on purpose: hearing "drop" afterwards proves that the
        // exception did not end the dispatch.
        kx_RoomNetwork::AddNetworkCallback(EventCodes::SupplyDrop, &L(), [](const NetHashtable&, std::int32_t) {
            throw std::runtime_error("bad payload");
        });
        L().Listen(EventCodes::SupplyDrop, "drop");
    });
    Do(0, [] { Facade().SendDataOverNetwork(EventCodes::SupplyDrop, NetHashtable{{"t", NetValue(2)}}); });
    Steps();
    EXPECT_EQ(Heard(1), (std::vector<std::string>{"drop {t=2}"}));
    // Of the three registrations the one with the destroyed owner is no longer counted, while the
    // throwing one stays registered and will run again on the next event.
    EXPECT_EQ(Get<std::size_t>(1, [] { return Facade().CallbackCount(EventCodes::SupplyDrop); }), 2u);
}

// Each callback is handed the sender's actor number with the payload; a throwing callback is logged
// with its event's code and the others still run.
TEST_F(FacadeTest, CallbacksGetTheSenderAndAThrowingOneIsLoggedWithItsCode) {
    StartRoom(3);
    // These are thread_local so that lambdas without captures can name them and each client gets
    // its own copy. The capture is created on client 1, where the callbacks run and fail.
    thread_local std::unique_ptr<engine::LogCapture> log;
    thread_local std::vector<std::int32_t> senders;
    Do(1, [] {
        log = std::make_unique<engine::LogCapture>();
        senders.clear();
        kx_RoomNetwork::AddNetworkCallback(EventCodes::Doors, &L(), [](const NetHashtable&, std::int32_t) {
            throw std::runtime_error("bad door");
        });
        kx_RoomNetwork::AddNetworkCallback(EventCodes::Doors, &L(),
                                           [](const NetHashtable&, std::int32_t sender) { senders.push_back(sender); });
    });
    const auto actor = [&](int i) { return Get<std::int32_t>(i, [] { return Net().LocalPlayer()->actorNumber(); }); };
    // Stepping after each send fixes the order of arrival: client 2 first, then client 0.
    Do(2, [] { Facade().SendDataOverNetwork(EventCodes::Doors, NetHashtable{{"d", NetValue(1)}}); });
    Steps();
    Do(0, [] { Facade().SendDataOverNetwork(EventCodes::Doors, NetHashtable{{"d", NetValue(2)}}); });
    Steps();
    EXPECT_EQ(Get<std::vector<std::int32_t>>(1, [] { return senders; }), (std::vector<std::int32_t>{actor(2), actor(0)}));
    // The expected text carries the event code as a number and the exception's own message. Two
    // events each made the callback throw once, hence 2.
    EXPECT_EQ(Get<int>(1, [] {
                  return log->Count(engine::Format("A callback of custom event {0} failed: bad door",
                                                   static_cast<int>(EventCodes::Doors)),
                                    static_cast<int>(engine::LogType::Error));
              }),
              2);
    // Both are released on the thread that owns them. Swapping with an empty vector gives up the
    // storage as well, which clear() need not do.
    Do(1, [] {
        log.reset();
        std::vector<std::int32_t>().swap(senders);
    });
}

TEST_F(FacadeTest, KillFeedMessagesReachTheFeedAndNoCallback) {
    StartRoom(2);
    Do(1, [] {
        feed = engine::GameObject::Create("feed")->AddComponent<RecordingFeed>();
        // A callback under the kill feed's own code, there to show that such events are not
        // dispatched to callbacks at all.
        L().Listen(EventCodes::KillFeed, "callback");
    });
    Do(0, [] { Facade().SendDataOverNetwork(EventCodes::KillFeed, NetHashtable{{"k", NetValue("p0")}}); });
    Steps();
    EXPECT_TRUE(Heard(1).empty());
    // Strings are printed in quotes and numbers are not, so this payload reads {k="p0"} where the
    // earlier ones read {c=5}.
    EXPECT_EQ(Get<std::vector<std::string>>(1, [] { return feed->messages; }),
              (std::vector<std::string>{"{k=\"p0\"}"}));
    Do(1, [] { feed.reset(); });
}

TEST_F(FacadeTest, OnlyTheMasterClientCanKick) {
    StartRoom(3);
    // The rest of the test depends on client 0 being the master, so it stops here if that does not
    // hold.
    ASSERT_TRUE(Get<bool>(0, [] { return Net().IsMasterClient(); }));
    const auto victim = Get<std::int32_t>(2, [] { return Net().LocalPlayer()->actorNumber(); });
    auto kick = [&](int from) {
        Do(from, [&] { Facade().KickPlayer(Net().CurrentRoom()->GetPlayer(victim)); });
    };

    thread_local std::unique_ptr<engine::LogCapture> log;
    // The capture belongs to client 2, the one to be kicked, because the refusal is logged there.
    Do(2, [] { log = std::make_unique<engine::LogCapture>(); });
    // Client 1 is not the master. Its request does reach client 2, which logs the refusal, stays
    // in the room and leaves the "Kick" preference unset.
    kick(1);
    Steps();
    EXPECT_TRUE(InRoom(2));
    EXPECT_EQ(Get<int>(2, [] { return engine::PlayerPrefs::GetInt("Kick", 0); }), 0);
    EXPECT_EQ(Get<int>(2, [] { return log->Count("not the master client"); }), 1);

    kick(0);
    // Leaving the room takes a number of steps that the test does not fix, so it steps until
    // client 2 is out.
    ASSERT_TRUE(harness->StepUntil([&] { return !InRoom(2); }));
    // The preference outlasts the room, so the kick can still be read after the client has left.
    EXPECT_EQ(Get<int>(2, [] { return engine::PlayerPrefs::GetInt("Kick", 0); }), 1);
    EXPECT_TRUE(InRoom(1));
    Do(2, [] { log.reset(); });
}

TEST_F(FacadeTest, TheStartUpStepMakesOnePersistentFacade) {
    Start(1);
    Do(0, [] {
        kx_GameData::RuntimeInitialize();  // again: keeps the one it has
        auto* facade = kx_GameData::NetworkGameInstance();
        // A fatal assertion returns from the lambda alone, which is enough to keep the lines below
        // from using a null pointer.
        ASSERT_NE(facade, nullptr);
        EXPECT_EQ(facade, kx_RoomNetwork::Instance());
        EXPECT_EQ(facade->gameObject()->name(), "Vantor Network");
        // Objects in this scene survive scene loads, which the facade needs in order to last from
        // one scene to the next.
        EXPECT_EQ(facade->gameObject()->scene(), &engine::Engine::Current().dontDestroyOnLoadScene());
        // Inactive objects are searched too, so a duplicate that was merely switched off would
        // also be found.
        EXPECT_EQ(engine::FindObjectsOfType<kx_RoomNetwork>(true).size(), 1u);
    });
}
