/*
 * Sends JSON requests to a loopback fixture server and checks what the callback receives. Each
 * test starts a request, stores the response in an optional and polls the client until it is
 * filled. A refusal such as 401 counts as a completed exchange with status and body, while a
 * connection that cannot be made yields transportOk false, status 0 and an error text.
 */
#include "platform/web/JsonHttpClient.h"
#include "platform/web/WebClient.h"
#include "platform/web/testing/FixtureHttpServer.h"
#include "platform/web/testing/LoopbackPort.h"
#include "platform/web/testing/PollUntil.h"

#include <gtest/gtest.h>

#include <optional>

namespace engine {
namespace {

using testing::FixtureHttpServer;
using testing::PollUntil;

TEST(JsonHttpClientTest, PostsJsonWithHeadersAndReturnsAnyStatusWithBody) {
    FixtureHttpServer server;
    WebClient client;
    server.Reply("POST", "/v1/s2s-event", {200, "{\"status\":\"ok\"}", "application/json", {}, {}});
    server.Reply("POST", "/v1/auth/login", {401, "{\"error\":\"bad key\"}", "application/json", {}, {}});

    std::optional<JsonResponse> ok, refused;
    JsonHttpClient::Post(client, server.Url("/v1/s2s-event"), R"({"app_token":"t","customer_email":"a\"b"})",
                         {{"x-api-key", "key-1"}}, [&](const JsonResponse& r) { ok = r; });
    JsonHttpClient::Post(client, server.Url("/v1/auth/login"), "{}", {}, [&](const JsonResponse& r) { refused = r; });
    // Waiting for both in one loop makes the arrival order irrelevant, and the ASSERT keeps the
    // code below from dereferencing an empty optional.
    ASSERT_TRUE(PollUntil(client, [&] { return ok && refused; }));

    EXPECT_TRUE(ok->transportOk);
    EXPECT_TRUE(ok->isSuccessStatus());
    EXPECT_EQ(ok->body, "{\"status\":\"ok\"}");
    auto seen = server.LastRequest("/v1/s2s-event");
    EXPECT_EQ(seen->Header("x-api-key"), "key-1");
    EXPECT_EQ(seen->Header("Accept"), "application/json");
    // rfind with start position 0 can match only at index 0, so this is a prefix test that also
    // accepts a trailing charset parameter.
    EXPECT_EQ(seen->Header("Content-Type").rfind("application/json", 0), 0u);
    EXPECT_EQ(seen->body, R"({"app_token":"t","customer_email":"a\"b"})");

    EXPECT_TRUE(refused->transportOk);
    EXPECT_FALSE(refused->isSuccessStatus());
    EXPECT_EQ(refused->status, 401);
    EXPECT_EQ(refused->body, "{\"error\":\"bad key\"}");
}

TEST(JsonHttpClientTest, TransportFailureHasNoStatus) {
    WebClient client;
    std::optional<JsonResponse> response;
    JsonHttpClient::Get(client, "http://127.0.0.1:" + std::to_string(testing::UnusedLoopbackPort()) + "/x", {},
                        [&](const JsonResponse& r) { response = r; });
    ASSERT_TRUE(PollUntil(client, [&] { return response.has_value(); }));
    EXPECT_FALSE(response->transportOk);
    EXPECT_EQ(response->status, 0);
    EXPECT_FALSE(response->error.empty());
}

}  // namespace
}  // namespace engine
