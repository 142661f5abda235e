// The standalone server's policies seen by real clients: app version, custom
// authentication by an HTTP endpoint, room and player limits.

#include <signal.h>

#include "NetworkScenario.h"
#include "platform/web/testing/FixtureHttpServer.h"

using namespace nettest;

namespace {

// Runs the server with every policy under test switched on, backed by a local HTTP endpoint that
// plays the account service.
class GuardedServer : public NetworkScenario {
protected:
    std::vector<std::string> ServerArgs() override {
        // The handler is registered before the URL goes into the options, so the endpoint can
        // already answer when the server first asks. It searches the raw body, so a match needs
        // the JSON written without a space after the colon. A body with any other token, or with
        // none, gets the refusal.
        auth.Handle("POST", "/auth", [](const engine::testing::RecordedRequest& r) {
            engine::testing::CannedReply reply;
            reply.contentType = "application/json";
            if (r.body.find("\"token\":\"slow\"") != std::string::npos) {
                // Holds this one reply back long enough for another client to authenticate and
                // create a room. The later wait for the slow client has to outlast it.
                reply.delay = std::chrono::milliseconds(1500);
                reply.body = R"({"ResultCode": 1})";
            } else if (r.body.find("\"token\":\"good\"") != std::string::npos)
                reply.body = R"({"ResultCode": 1, "UserId": "account-7", "Data": {"level": 12}})";
            else
                reply.body = R"({"ResultCode": 2, "Message": "unknown token"})";
            return reply;
        });
        return {"--app-version", "2.0", "--auth-url", auth.Url("/auth"), "--max-rooms", "1",
                "--max-players-per-room", "2", "--summary-interval", "0"};
    }
    engine::testing::FixtureHttpServer auth;
};

}  // namespace

TEST_F(GuardedServer, VersionAuthenticationAndLimits) {
    Start(4, "2.0");
    // Versions and tokens must be set before Connect, which starts the exchange that carries them.
    Do(0, [](NetworkService& n) { n.appVersion = "1.9"; });
    Do(1, [](NetworkService& n) { n.authValues.parameters.Set("token", "bad"); });
    for (int i : {2, 3}) Do(i, [](NetworkService& n) { n.authValues.parameters.Set("token", "good"); });
    for (int i = 0; i < 4; ++i) Connect(i);

    // Another app version is refused with the reason; so is an unknown token.
    ASSERT_TRUE(StepUntil([&] { return Count(0, "disconnected") == 1 && Count(1, "disconnected") == 1; }));
    EXPECT_TRUE(Has(0, "auth failed this server accepts app version '2.0' only, the client has '1.9'"));
    EXPECT_TRUE(Has(1, "auth failed unknown token"));
    EXPECT_TRUE(Has(1, "disconnected CustomAuthenticationFailed"));

    // Accepted: the endpoint's user id and data come back.
    ASSERT_TRUE(StepUntil([&] { return Has(2, "connected to master") && Has(3, "connected to master"); }));
    EXPECT_TRUE(Has(2, "auth data {level=12}"));
    EXPECT_EQ(Get<std::string>(2, [](NetworkService& n) { return n.UserId(); }), "account-7");
    // Each accepted or refused client was posted once, with its values.
    auto posted = auth.requests();
    // Four clients connect but only three are posted: client 0 is turned away for its version
    // before the endpoint is asked.
    ASSERT_EQ(posted.size(), 3u);
    // Whole bodies are compared, so an added, missing or reordered field fails the test. The
    // search ignores position because the clients' requests may arrive in any order.
    for (const char* expected : {R"("nickname":"p1","region":"eu","serviceUserId":"user1","token":"bad","userId":"user1")",
                                 R"("nickname":"p3","region":"eu","serviceUserId":"user3","token":"good","userId":"user3")"})
        EXPECT_TRUE(std::any_of(posted.begin(), posted.end(),
                                [&](auto& r) { return r.body == std::string(R"({"appVersion":"2.0",)") + expected + "}"; }))
            << expected;

    // One room at most, two players in it at most (asked for none, got two).
    Do(2, [](NetworkService& n) { n.CreateRoom("only"); });
    ASSERT_TRUE(StepUntil([&] { return Has(2, "joined only"); }));
    EXPECT_EQ(Get<int>(2, [](NetworkService& n) { return int(n.CurrentRoom()->maxPlayers()); }), 2);
    // Client 2 still occupies "only", so the single allowed room is taken. The refusal leaves
    // client 3 connected, and it can join that room next.
    Do(3, [](NetworkService& n) { n.CreateRoom("second"); });
    ASSERT_TRUE(StepUntil([&] { return Count(3, "create failed") == 1; }));
    EXPECT_TRUE(Has(3, "create failed 32762"));
    Do(3, [](NetworkService& n) { n.JoinRoom("only"); });
    ASSERT_TRUE(StepUntil([&] { return Has(3, "joined only"); }));
    EXPECT_TRUE(ServerSays("room not created (room limit)"));
    EXPECT_TRUE(ServerSays("refused a client of app version '1.9'"));
    EXPECT_TRUE(ServerSays("authentication refused: unknown token"));
    roomd->Signal(SIGINT);
    // The client is stepped until it hears of the shutdown, and only then does the test block in
    // Wait.
    ASSERT_TRUE(StepUntil([&] { return Has(2, "disconnected DisconnectByServerLogic"); }));
    EXPECT_EQ(roomd->Wait(), 0);
}

TEST_F(GuardedServer, ASlowAuthenticationServiceDoesNotStallTheOthers) {
    Start(2, "2.0");
    Do(0, [](NetworkService& n) { n.authValues.parameters.Set("token", "slow"); });
    Do(1, [](NetworkService& n) { n.authValues.parameters.Set("token", "good"); });
    Connect(0);
    // Client 1 may start only once client 0's request is at the endpoint; otherwise it could
    // finish first and the test would prove nothing.
    ASSERT_TRUE(StepUntil([&] { return auth.RequestCount("/auth") == 1; }));
    Connect(1);
    ASSERT_TRUE(StepUntil([&] { return Has(1, "connected to master"); }));
    Do(1, [](NetworkService& n) { n.CreateRoom("meanwhile"); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "joined meanwhile"); }));
    // Holds only while client 1's whole path, from connecting to joining, takes less than the 1.5
    // s delay.
    EXPECT_FALSE(Has(0, "connected to master")) << "client 0 is still waiting for its answer";
    // The late answer must still count: client 0 gets in and takes the second of the room's two
    // places.
    ASSERT_TRUE(StepUntil([&] { return Has(0, "connected to master"); }));
    Do(0, [](NetworkService& n) { n.JoinRoom("meanwhile"); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "joined meanwhile"); }));
}
