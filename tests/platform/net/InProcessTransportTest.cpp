/*
 * Runs clients against an in-process server and checks what the link does to their messages:
 * delay, loss and closing. Time is whatever the test passes to Receive, so nothing waits on a real
 * clock. Join brings a client into room "r", and the tests then send operations and look at the
 * packets that Receive hands back.
 */
#include <gtest/gtest.h>

#include "platform/net/InProcessServer.h"
#include "platform/net/MessageCodec.h"

using namespace engine::net;

namespace {

// Reads the kind from the third byte, after the magic and version bytes, without decoding the
// body.
std::vector<MessageKind> Kinds(const std::vector<Packet>& packets) {
    std::vector<MessageKind> k;
    for (auto& p : packets) k.push_back(static_cast<MessageKind>((*p)[2]));
    return k;
}

// Whatever has arrived by now is thrown away. A delayed client gets its replies from a later
// Receive.
void Join(ClientTransport& t, const char* nick, double now) {
    t.Send(Encode(AuthenticateOp{"1", "eu", nick, nick, {}}), true);
    JoinRoomOp join;
    join.name = "r";
    join.createIfMissing = true;
    t.Send(Encode(join), true);
    std::vector<Packet> ignored;
    t.Receive(now, ignored);
}

}  // namespace

TEST(InProcessTransport, LatencyDelaysBothWaysAndKeepsOrder) {
    auto server = InProcessServer::Create();
    auto fast = server->Connect(0);
    auto slow = server->Connect(100);
    Join(*fast, "fast", 0.0);
    Join(*slow, "slow", 0.0);
    std::vector<Packet> got;
    // A latency of 100 ms is 50 ms each way: a request sent at 0 reaches the server at 0.05 and
    // its answer is back at 0.1.
    slow->Receive(0.04, got);
    EXPECT_TRUE(got.empty()) << "the request has not reached the server yet";
    slow->Receive(0.1, got);
    EXPECT_EQ(Kinds(got), (std::vector<MessageKind>{MessageKind::AuthResult, MessageKind::JoinedRoom}));

    // Events from the fast client reach the slow one 50 ms after the server had them, in order.
    got.clear();
    for (int i = 0; i < 3; ++i) fast->Send(Encode(RaiseEventOp{std::uint8_t(10 + i), NetValue(i), 0, {}, 0}), true);
    // The server has the events at 0.1, so they are due at 0.15; the two reads sit 1 ms either
    // side of that.
    slow->Receive(0.149, got);
    EXPECT_TRUE(got.empty());
    slow->Receive(0.151, got);
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EventMsg e;
        std::string error;
        ASSERT_TRUE(Decode(*got[i], e, error)) << error;
        EXPECT_EQ(e.code, 10 + i);
        EXPECT_EQ(e.timeMs, 100u);  // server time when it routed them (the slow client's clock led)
    }
}

TEST(InProcessTransport, LossDropsOnlyUnreliableMessages) {
    // A loss of 1.0 drops every unreliable message, so the result does not depend on chance.
    auto server = InProcessServer::Create(InProcessOptions{{}, 1.0, 3});
    auto a = server->Connect();
    auto b = server->Connect();
    Join(*a, "a", 0);
    Join(*b, "b", 0);
    std::vector<Packet> got;
    // Empties what is left from joining, so the count below covers the two events alone.
    b->Receive(0, got);
    got.clear();
    a->Send(Encode(RaiseEventOp{1, NetValue(1), 0, {}, 0}), false);
    a->Send(Encode(RaiseEventOp{2, NetValue(2), 0, {}, 0}), true);
    b->Receive(0, got);
    ASSERT_EQ(got.size(), 1u);
    EventMsg e;
    std::string error;
    ASSERT_TRUE(Decode(*got[0], e, error));
    EXPECT_EQ(e.code, 2);
}

TEST(InProcessTransport, ServerCloseArrivesAfterEarlierMessagesAndClientCloseLeavesTheRoom) {
    auto server = InProcessServer::Create();
    auto master = server->Connect();
    auto victim = server->Connect();
    Join(*master, "m", 0);
    Join(*victim, "v", 0);
    // 2 is the victim's actor number, as the second to join.
    master->Send(Encode(CloseConnectionOp{2}), true);
    std::vector<Packet> got;
    victim->Receive(0, got);
    EXPECT_FALSE(victim->connected());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(Kinds(got).back(), MessageKind::Disconnected);

    auto other = server->Connect();
    Join(*other, "o", 0);
    other->Close();
    EXPECT_FALSE(other->connected());
    // The victim was removed and the third client closed its link, which leaves the master.
    EXPECT_EQ(server->WithCore([](ServerCore& c) { return c.FindRoom("1", "r")->ActiveCount(); }), 1);
}
