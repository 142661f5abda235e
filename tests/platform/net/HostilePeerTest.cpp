// What a misbehaving player in the room can send must not crash the others:
// a raw link joins the room beside real clients and sends forged operations.

#include "NetScenario.h"

using namespace nettest;

namespace {

// A raw connection to the in-process server that speaks the protocol by hand.
struct RawPeer {
    std::unique_ptr<ClientTransport> link;
    template <class Op>
    void Send(const Op& op) {
        link->Send(Encode(op), true);
    }
};

RawPeer JoinRaw(InProcessServer& server, const std::string& room) {
    RawPeer p{server.Connect()};
    p.Send(AuthenticateOp{"1.0", "eu", "raw", "raw-user", {}});
    p.Send(JoinRoomOp{room, false, false, {}, {}});
    return p;
}

// An object with two network views: the root's and a child's.
void RegisterTwin() {
    Templates::Register("Twin", [](GameObject& root) {
        root.AddComponent<NetworkView>();
        GameObject* child = GameObject::Create("TwinChild");
        child->transform()->SetParent(root.transform());
        child->AddComponent<NetworkView>();
    });
}

}  // namespace

TEST_F(NetScenario, ForgedInstantiationWithCollidingViewIdsIsSurvived) {
    Start(2);
    AllInRoom("hostile");
    for (int i = 0; i < 2; ++i) Do(i, [](NetworkService&) { RegisterTwin(); });
    RawPeer raw = JoinRaw(*server, "hostile");
    ASSERT_TRUE(StepUntil([&] { return Has(0, "entered 3"); }));

    // The second view claims the id the first one of the same object took.
    WireInstantiation record;
    record.templateName = "Twin";
    record.viewIds = {3001, 3001};
    raw.Send(InstantiateOp{record});
    harness->StepFrames(3);

    for (int i = 0; i < 2; ++i)
        Do(i, [&](NetworkService& n) {
            NetworkView* v = n.GetView(3001);
            ASSERT_NE(v, nullptr) << i;
            EXPECT_EQ(v->viewId(), 3001);
        });
}

namespace {

// Game code whose stream reader throws (a bad cast, an out-of-range read...).
class ThrowingReader : public Behaviour, public INetSerializable {
public:
    void Awake() override {
        if (auto* v = GetComponent<NetworkView>()) v->AddObserved(this);
    }
    void OnSerializeView(NetStream& stream, const MessageInfo&) override {
        if (stream.IsWriting()) {
            stream.SendNext(std::int32_t{++written});
            return;
        }
        ++reads;
        throw std::runtime_error("bad stream");
    }
    int written = 0, reads = 0;
};

}  // namespace

TEST_F(NetScenario, AThrowingStreamReaderIsLoggedAndTheFrameGoesOn) {
    Start(2);
    AllInRoom("throwing-stream");
    for (int i = 0; i < 2; ++i)
        Do(i, [](NetworkService&) {
            Templates::Register("ThrowingCube", [](GameObject& root) {
                root.AddComponent<NetworkView>();
                root.AddComponent<ThrowingReader>();
            });
        });
    Do(0, [](NetworkService& n) { n.Instantiate("ThrowingCube", Vector3{}, Quaternion::identity()); });
    harness->StepFrames(30);
    Do(1, [](NetworkService& n) {
        NetworkView* v = n.GetView(1001);
        ASSERT_NE(v, nullptr);
        EXPECT_GE(v->GetComponent<ThrowingReader>()->reads, 2) << "later updates still arrive";
    });
    // The room goes on for the reader: an event after the failures still arrives.
    Do(0, [](NetworkService& n) { n.RaiseEvent(9, NetValue(1)); });
    harness->StepFrames(2);
    EXPECT_EQ(Count(1, "event 9 "), 1);
}

namespace {

// Ownership callback targets: one removes the object at once, one looks at it after.
class ImmediateDestroyer : public Behaviour, public IOwnershipCallbacks {
public:
    void OnOwnershipRequest(NetworkView& view, const PlayerPtr&) override { DestroyImmediate(view.gameObject()); }
};
class ViewWitness : public Behaviour, public IOwnershipCallbacks {
public:
    void OnOwnershipRequest(NetworkView& view, const PlayerPtr&) override { seen.push_back(view.viewId()); }
    std::vector<std::int32_t> seen;
};

}  // namespace

TEST_F(NetScenario, AnOwnershipRequestDoesNotReachLaterTargetsWithADestroyedView) {
    Start(2);
    AllInRoom("request-destroy");
    Ref<ViewWitness> witness;
    Do(0, [&](NetworkService& n) {
        Rec(0).grantRequests = false;
        n.Instantiate("NetCube", Vector3{}, Quaternion::identity())->GetComponent<NetworkView>()->ownershipTransfer =
            OwnershipOption::Request;
        GameObject* probe = GameObject::Create("ownership probe");
        n.AddCallbackTarget(probe->AddComponent<ImmediateDestroyer>());
        witness = probe->AddComponent<ViewWitness>();
        n.AddCallbackTarget(witness.get());
    });
    ASSERT_TRUE(StepUntil([&] { return Get<bool>(1, [](NetworkService& n) { return n.GetView(1001) != nullptr; }); }));
    Do(1, [](NetworkService& n) {
        NetworkView* v = n.GetView(1001);
        v->ownershipTransfer = OwnershipOption::Request;
        v->RequestOwnership();
    });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "ownership request 1001 by 2"); }));
    harness->Step();
    Do(0, [&](NetworkService& n) {
        EXPECT_EQ(n.GetView(1001), nullptr);
        EXPECT_TRUE(witness->seen.empty()) << "called with the view of a destroyed object";
    });
}

namespace {

// Game code that throws something other than a std::exception.
class OddThrower : public Behaviour, public IOnEventCallback {
public:
    void OnEvent(const EventData&) override {
        ++events;
        throw 42;
    }
    int events = 0;
};

}  // namespace

TEST_F(NetScenario, ACallbackThrowingANonStandardExceptionIsContained) {
    Start(2);
    AllInRoom("odd-throw");
    Ref<OddThrower> thrower;
    Do(1, [&](NetworkService& n) {
        thrower = GameObject::Create("thrower")->AddComponent<OddThrower>();
        n.AddCallbackTarget(thrower.get());
    });
    for (int k = 0; k < 2; ++k) Do(0, [](NetworkService& n) { n.RaiseEvent(5, NetValue(1)); });
    harness->StepFrames(3);
    EXPECT_EQ(Count(1, "event 5 "), 2);
    Do(1, [&](NetworkService&) { EXPECT_EQ(thrower->events, 2); });
}

namespace {

// A stream reader that removes its own object at once, and one observed after it.
class SelfDestroyingReader : public Behaviour, public INetSerializable {
public:
    void Awake() override {
        if (auto* v = GetComponent<NetworkView>()) v->AddObserved(this);
    }
    void OnSerializeView(NetStream& stream, const MessageInfo&) override {
        if (stream.IsWriting())
            stream.SendNext(std::int32_t{1});
        else
            DestroyImmediate(gameObject());
    }
};
class LaterReader : public Behaviour, public INetSerializable {
public:
    void Awake() override {
        if (auto* v = GetComponent<NetworkView>()) v->AddObserved(this);
    }
    void OnSerializeView(NetStream& stream, const MessageInfo&) override {
        if (stream.IsReading() && readsAfterDestroy) ++*readsAfterDestroy;
    }
    int* readsAfterDestroy = nullptr;
};

}  // namespace

TEST_F(NetScenario, AStreamReaderDestroyingItsObjectEndsTheReadOfThatView) {
    Start(2);
    AllInRoom("self-destroying-stream");
    int laterReads = 0;
    for (int i = 0; i < 2; ++i)
        Do(i, [&](NetworkService&) {
            Templates::Register("Fragile", [&laterReads](GameObject& root) {
                root.AddComponent<NetworkView>();
                root.AddComponent<SelfDestroyingReader>();
                root.AddComponent<LaterReader>()->readsAfterDestroy = &laterReads;
            });
        });
    Do(0, [](NetworkService& n) { n.Instantiate("Fragile", Vector3{}, Quaternion::identity()); });
    harness->StepFrames(30);
    Do(1, [](NetworkService& n) { EXPECT_EQ(n.GetView(1001), nullptr); });
    EXPECT_EQ(laterReads, 0);
}
