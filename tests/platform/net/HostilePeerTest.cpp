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
