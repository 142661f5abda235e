/*
 * Checks that web requests complete inside engine ticks, both for a coroutine that awaits one and
 * for an attached completion callback. Each test makes its engine current, sends a request and
 * then ticks frames until the outcome shows.
 */
#include "platform/core/Engine.h"
#include "platform/web/WebService.h"
#include "platform/web/testing/FixtureHttpServer.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {
namespace {

using testing::FixtureHttpServer;

class Fetcher : public Behaviour {
public:
    std::string url;
    std::string reply;
    WebResult result = WebResult::InProgress;
    int framesSeen = 0;

    // The url must be set before this is called. Nothing suspends between the two assignments
    // after the await, so a test that sees result change between ticks also finds reply filled.
    Routine Fetch() {
        auto request = WebService::Send(WebRequest::Get(url));
        co_await request;
        result = request->result();
        reply = request->text();
    }
};

// Ticks until the condition holds, giving the loopback server time between frames.
template <class F>
bool TickUntil(Engine& engine, F condition) {
    // A condition that never holds fails after 2000 frames instead of hanging. It is tested after
    // the tick, so at least one frame runs.
    for (int frame = 0; frame < 2000; ++frame) {
        engine.Tick(0.016f);
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(WebServiceTest, RoutineAwaitsARequestCompletedInTheInboundPhase) {
    FixtureHttpServer server;
    server.Reply("GET", "/zt_Time.php", {200, "success|1700000000", "text/plain", {}, {}});
    Engine engine(EngineOptions{1, {}, false});
    engine.MakeCurrent();

    auto* fetcher = engine.CreateObject("Fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/zt_Time.php");
    fetcher->StartCoroutine(fetcher->Fetch());
    EXPECT_EQ(fetcher->result, WebResult::InProgress);

    ASSERT_TRUE(TickUntil(engine, [&] { return fetcher->result != WebResult::InProgress; }));
    EXPECT_EQ(fetcher->result, WebResult::Success);
    EXPECT_EQ(fetcher->reply, "success|1700000000");
}

TEST(WebServiceTest, CallbacksRunOnlyWhileTheEngineTicks) {
    FixtureHttpServer server;
    server.Reply("GET", "/ping", {200, "pong", "text/plain", {}, {}});
    Engine engine(EngineOptions{1, {}, false});
    engine.MakeCurrent();

    int calls = 0;
    auto request = WebService::Send(WebRequest::Get(server.Url("/ping")));
    request->OnComplete([&](WebRequest&) { ++calls; });
    // Posted straight to the client's queue beside the request's own callback, so calls reaches 2
    // only when both have run.
    WebService::Current().client().queue()->Post([&] { ++calls; });
    // The server gets 50 ms to answer while no frame runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(TickUntil(engine, [&] { return calls == 2; }));
}

}  // namespace
}  // namespace engine
