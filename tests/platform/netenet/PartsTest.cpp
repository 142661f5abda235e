// The small parts of the network link: addresses, the clock estimate, the
// rate limit, the room limits and the reading of authentication replies.

#include <gtest/gtest.h>

#include "platform/net/MessageCodec.h"
#include "platform/net/ClockEstimator.h"
#include "platform/netenet/Endpoint.h"
#include "platform/netenet/HttpAuthenticator.h"
#include "platform/netenet/RateLimiter.h"
#include "platform/netenet/RoomGate.h"
#include "platform/netenet/ServerLog.h"

using namespace engine::net;

// The anyPort column decides about port 0: "localhost:0" parses when it is true and is refused
// when it is false. A host without a port gets kDefaultRoomPort. An IPv6 address needs its
// brackets, since in "::1:7350" nothing tells the address from the port.
TEST(Endpoint, ParsesHostAndPortAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool anyPort;
        bool ok;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"127.0.0.1:9000", false, true, "127.0.0.1", 9000},
        {"rooms.example.org", false, true, "rooms.example.org", kDefaultRoomPort},
        {"localhost:0", true, true, "localhost", 0},
        {"localhost:0", false, false, "", 0},
        {"host:65536", false, false, "", 0},
        {"host:12x", false, false, "", 0},
        {":9000", false, false, "", 0},
        {"a b:1", false, false, "", 0},
        {"host:", false, false, "", 0},
        {"[::1]:7350", false, true, "::1", 7350},
        {"[fe80::1%eth0]:7350", false, false, "", 0},
        {"[::1]", false, true, "::1", kDefaultRoomPort},
        {"[::1]7350", false, false, "", 0},
        {"[::1:7350", false, false, "", 0},
        {"[]:7350", false, false, "", 0},
        {"::1:7350", false, false, "", 0},
    };
    for (auto& c : cases) {
        auto e = ParseEndpoint(c.text, c.anyPort);
        ASSERT_EQ(e.has_value(), c.ok) << c.text;
        // A refused text leaves no endpoint, so the host and port columns of those rows are never
        // compared.
        if (!e) continue;
        EXPECT_EQ(e->host, c.host);
        EXPECT_EQ(e->port, c.port);
        // The written form must parse back to the same host; for "::1" this holds only if the
        // brackets are put back.
        EXPECT_EQ(ParseEndpoint(e->ToString(), c.anyPort)->host, c.host) << "written back as " << e->ToString();
    }
}

// Samples are local send time, server time, local receive time. The offset is the server time less
// the midpoint of the two local times: the first sample gives 101.05 - 1.1 = 99.95. A window of 3
// keeps the newest three samples.
TEST(ClockEstimator, TakesTheShortestRoundTripOfTheWindow) {
    ClockEstimator clock(3);
    EXPECT_FALSE(clock.HasEstimate());
    // Server = local + 100. A slow sample (queued reply) skews its offset.
    clock.AddSample(1.0, 101.0 + 0.05, 1.2);    // rtt 0.2, offset -0.05 off
    clock.AddSample(2.0, 102.0 + 0.005, 2.01);  // rtt 0.01, exact
    clock.AddSample(3.0, 103.0 + 0.2, 3.3);     // rtt 0.3
    // The second sample wins with the shortest trip: 102.005 - 2.005 = 100. An average of the
    // three would also take in the skew of the others.
    EXPECT_NEAR(clock.Offset(), 100.0, 1e-9);
    EXPECT_NEAR(clock.BestRoundTrip(), 0.01, 1e-9);
    EXPECT_NEAR(clock.ServerTime(10.0), 110.0, 1e-9);
    // The good sample falls out of the window: the best of the rest rules.
    clock.AddSample(4.0, 104.0 + 0.1, 4.2);
    // This fifth sample pushes out the second one, leaving round trips of 0.3, 0.2 and 0.2.
    clock.AddSample(5.0, 105.0 + 0.1, 5.2);
    // Received at 5.9 but sent at 6.0. If it were kept, its -0.1 would win as the shortest trip
    // and also push out a valid sample.
    clock.AddSample(6.0, 106.0 + 0.1, 5.9);  // negative round trip: ignored
    EXPECT_NEAR(clock.BestRoundTrip(), 0.2, 1e-9);
    EXPECT_NEAR(clock.Offset(), 100.0, 1e-9);
}

// Each control byte becomes one question mark, so a newline in a client's text cannot begin a line
// that looks like the server's own. Escape (0x1b) and delete (0x7f) are replaced as well, while
// bytes of 0x80 and above pass.
TEST(ServerLog, ClientTextsCannotForgeLines) {
    EXPECT_EQ(SanitizeLogLine("refused a client of app version '1.0\ninfo: room closed'"),
              "refused a client of app version '1.0?info: room closed'");
    EXPECT_EQ(SanitizeLogLine("plain \x1b[31mred\x7f"), "plain ?[31mred?");
    EXPECT_EQ(SanitizeLogLine("caf\xc3\xa9 name"), "caf\xc3\xa9 name");  // UTF-8 stays
}

// The bucket starts full with 5 tokens and refills at 10 per second. From 1.0 to 1.05 that is half
// a token, which the refused call leaves in place, so a whole one is there at 1.1.
TEST(RateLimiter, AllowsTheBurstThenTheRate) {
    RateLimiter limit(10, 5);
    int allowed = 0;
    for (int i = 0; i < 20; ++i) allowed += limit.Allow(1.0);
    EXPECT_EQ(allowed, 5);
    EXPECT_FALSE(limit.Allow(1.05));  // half a token
    EXPECT_TRUE(limit.Allow(1.1));
    allowed = 0;
    // The calls run from 1.1 to 2.09, which refills 9.9 tokens; the bounds of 9 and 11 leave room
    // for rounding.
    for (int i = 0; i < 100; ++i) allowed += limit.Allow(1.1 + i * 0.01);  // 100 per second offered, 10 refilled
    EXPECT_LE(allowed, 11);
    EXPECT_GE(allowed, 9);
}

namespace {

// Swallows what the core sends, as the test looks only at the gate's results and the core's room
// count.
struct NullOutput : IServerOutput {
    void Send(ConnectionId, const Packet&, bool) override {}
    void Close(ConnectionId) override {}
};

}  // namespace

// The limits are one room and eight players. A check ends in one of three ways: a rewritten
// message to use instead, a refusal to send back, or neither, which lets the message through
// unchanged.
TEST(RoomGate, RefusesRoomsOverTheLimitAndLowersPlayerCounts) {
    NullOutput out;
    ServerCore core(out);
    RoomGate gate(RoomLimits{1, 8});
    // Encodes the operation as it would arrive from a client. The gate is asked against the core's
    // current state, so the same request can get another answer once a room exists.
    auto check = [&](const auto& op) {
        auto bytes = EncodeBytes(op);
        return gate.Check(core, "1.0", bytes);
    };

    CreateRoomOp create;
    create.name = "a";
    create.options.maxPlayers = 0;  // no limit asked: the server's applies
    GateResult r = check(create);
    ASSERT_TRUE(r.rewritten.has_value());
    CreateRoomOp lowered;
    std::string error;
    ASSERT_TRUE(Decode(*r.rewritten, lowered, error)) << error;
    EXPECT_EQ(lowered.options.maxPlayers, 8);
    create.options.maxPlayers = 4;
    // 4 is already within the limit of 8, so there is nothing to rewrite.
    EXPECT_FALSE(check(create).rewritten.has_value());

    // Fill the one room slot through the core.
    ConnectionId c = core.Open();
    core.Receive(c, EncodeBytes(AuthenticateOp{"1.0", "eu", "n", "u", {}}));
    // The core gets the lowered message, not the original. Room "a" now takes the only slot, and
    // the checks below depend on that.
    core.Receive(c, *r.rewritten);
    ASSERT_EQ(core.Stats().rooms, 1u);

    // The request that passed a moment ago is refused now: its player count is still fine, but the
    // room count is at its limit.
    r = check(create);
    ASSERT_TRUE(r.refusal);
    JoinFailedMsg failed;
    ASSERT_TRUE(Decode(*r.refusal, failed, error));
    EXPECT_EQ(failed.code, kServerFullCode);
    EXPECT_EQ(failed.message, "the server holds its limit of 1 rooms");

    // Join-or-create of the existing room passes; of a new one is refused.
    JoinRoomOp join;
    join.name = "a";
    join.createIfMissing = true;
    EXPECT_FALSE(check(join).refusal);
    join.name = "b";
    EXPECT_TRUE(check(join).refusal);
    // Random join may still join, but no longer create.
    JoinRandomOp random;
    random.createIfNone = true;
    r = check(random);
    ASSERT_TRUE(r.rewritten.has_value());
    JoinRandomOp plain;
    ASSERT_TRUE(Decode(*r.rewritten, plain, error));
    EXPECT_FALSE(plain.createIfNone);
    // The master cannot raise a room above the limit either.
    SetPropertiesOp props;
    // The flag marks the player limit as the property being set; 200 comes back as 8.
    props.flags = SetPropertiesOp::kMaxPlayers;
    props.maxPlayers = 200;
    r = check(props);
    ASSERT_TRUE(r.rewritten.has_value());
    ASSERT_TRUE(Decode(*r.rewritten, props, error));
    EXPECT_EQ(props.maxPlayers, 8);
    // Undecodable input is the core's to log and drop.
    std::vector<std::uint8_t> junk{kProtocolMagic, kProtocolVersion, static_cast<std::uint8_t>(MessageKind::CreateRoom), 9};
    // The header names a room creation but the body is a single stray byte. The gate neither
    // rewrites nor refuses it.
    r = gate.Check(core, "1.0", junk);
    EXPECT_FALSE(r.rewritten || r.refusal);
}

// Only a numeric ResultCode of 1 with HTTP 200 accepts. The string "1" is no usable answer, and a
// 500 refuses even when its body says 1. A refusal without a Message gets a standard text.
TEST(HttpAuthenticator, ReadsTheReplyContract) {
    struct Case {
        int status;
        const char* body;
        bool accept;
        const char* message;
    };
    const Case cases[] = {
        {200, R"({"ResultCode": 1})", true, ""},
        {200, R"({"ResultCode": 2, "Message": "banned"})", false, "banned"},
        {200, R"({"ResultCode": 3})", false, "authentication refused"},
        {200, R"({"ResultCode": "1"})", false, "the authentication service gave no usable answer"},
        {200, "not json", false, "the authentication service gave no usable answer"},
        {200, "[1]", false, "the authentication service gave no usable answer"},
        {500, R"({"ResultCode": 1})", false, "the authentication service answered HTTP 500"},
    };
    for (auto& c : cases) {
        AuthDecision d = HttpAuthenticator::ReadReply(c.status, c.body);
        EXPECT_EQ(d.accept, c.accept) << c.body;
        EXPECT_EQ(d.message, c.message) << c.body;
    }
    // Values in Data keep their JSON types: the number and the boolean print bare, the string in
    // quotes.
    AuthDecision d = HttpAuthenticator::ReadReply(200, R"({"ResultCode":1,"UserId":"u9","Data":{"a":1,"b":"x","c":true}})");
    EXPECT_EQ(d.userId, "u9");
    EXPECT_EQ(d.data.ToString(), "{a=1, b=\"x\", c=true}");

    // The extra values are posted on the same level as the request's own fields. The request's
    // user goes out as serviceUserId, so a value named userId does not collide with it. The quote
    // in the token must come out escaped.
    AuthRequest request{"2.0", "eu", "nick", "user", {}};
    request.values.Set("token", "t\"1");
    request.values.Set("userId", "from-values");
    request.values.Set(std::uint8_t(1), "byte keys are not posted");
    EXPECT_EQ(HttpAuthenticator::RequestBody(request),
              R"({"appVersion":"2.0","nickname":"nick","region":"eu","serviceUserId":"user","token":"t\"1","userId":"from-values"})");
    std::string why;
    // The scheme is refused when the options are checked, before any request is made, and the
    // reason is written to the string. The pointer may be left out, as below.
    EXPECT_FALSE(HttpAuthenticator(HttpAuthOptions{"ftp://x/auth"}).Valid(&why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(HttpAuthenticator(HttpAuthOptions{"http://127.0.0.1:8080/auth"}).Valid());
}
