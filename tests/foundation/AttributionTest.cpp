// The attribution service's server-to-server revenue event against a fixture
// server on loopback.

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "accounts/backend/kx_DataBase.h"
#include "foundation/services/AttributionData.h"
#include "foundation/services/SdkServices.h"
#include "platform/data/Json.h"
#include "platform/web/testing/FixtureHttpServer.h"

using namespace Vantor;

namespace {

// Sends the revenue event through AttributionData to a fixture server and checks the recorded
// request, the log and the completion callback. SetUp puts the server's own address into the
// settings and gives the fake service an install id, which the event carries as tr_id. The buyer's
// address and e-mail come from the account database only while that component exists. Replies are
// registered before a send, and frames must then be stepped until the callback has run.
class AttributionTest : public vantor_test::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        UseData({{"Attribution Data", R"({"API_KEY_ANDROID": "api-key-s3cr3t", "API_KEY_S2S_ANDROID": "app-token-1",
                  "REVENUE_EVENT_ID": "rev0000001", "S2S_BASE_URL": ")" + Server().baseUrl() + R"("})"}});
        SdkServices::FakeAttribution()->installId = "install-9";
    }
};

TEST_F(AttributionTest, PostsTheRevenueEventAsJson) {
    Server().Reply("POST", "/v1/s2s-event", vantor_test::Reply(200, R"({"status":"OK"})", "application/json"));
    int calls = 0;
    long status = 0;
    // The callback writes to locals by reference, so the test waits for it before it reads the
    // status.
    auto request = AttributionData::SendAttributionEvent("USD", "4.99", "GPA.1234", [&](engine::WebRequest& r) {
        ++calls;
        status = r.responseCode();
    });
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    EXPECT_EQ(status, 200);

    const auto recorded = Server().LastRequest("/v1/s2s-event");
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->Header("x-api-key"), "api-key-s3cr3t");
    EXPECT_EQ(recorded->Header("Accept"), "application/json");
    EXPECT_NE(recorded->Header("Content-Type").find("application/json"), std::string::npos);
    // The fields in their order, every value a string; no account: empty ip and e-mail.
    EXPECT_EQ(recorded->body,
              R"({"app_token":"app-token-1","tr_id":"install-9","event_id":"rev0000001","ip":"","customer_email":"",)"
              R"("currency":"USD","revenue":"4.99","param1":"GPA.1234"})");
}

TEST_F(AttributionTest, AFailedPostLogsItsStatusButNeverTheKey) {
    Server().Reply("POST", "/v1/s2s-event", vantor_test::Reply(500, "down", "text/plain"));
    engine::LogCapture log;
    int calls = 0;
    // The returned request is not kept here, and the callback still has to arrive, for a failed
    // status as for a good one.
    AttributionData::SendAttributionEvent("USD", "1", "\"quoted\"", [&](engine::WebRequest&) { ++calls; });
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    EXPECT_EQ(log.Count("status 500", 1), 1);
    // The search covers every captured entry, not only the line about the status.
    for (const auto& entry : log.entries()) EXPECT_EQ(entry.message.find("api-key-s3cr3t"), std::string::npos);
    const auto body = engine::JsonParse(Server().LastRequest("/v1/s2s-event")->body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body.value["param1"], "\"quoted\"");  // escaped on the wire, intact when read back
}

TEST_F(AttributionTest, TheSignedInBuyersAddressAndEmailGoWithTheEventWhileTheAccountDatabaseLives) {
    Server().Reply("POST", "/v1/s2s-event", vantor_test::Reply(200, R"({"status":"OK"})", "application/json"));
    auto* db = engine::GameObject::Create("Database")->AddComponent<kx_DataBase>();
    auto buyer = std::make_shared<LoginUserInfo>();
    buyer->IP = "10.0.0.7";
    buyer->Email = "buyer@example.com";
    db->SetLocalUser(buyer);
    auto body = [&] {
        int calls = 0;
        AttributionData::SendAttributionEvent("EUR", "2", "t", [&](engine::WebRequest&) { ++calls; });
        // A gtest ASSERT returns without a value and cannot stand in a lambda that returns one, so
        // this is an EXPECT.
        EXPECT_TRUE(FramesUntil([&] { return calls > 0; }));
        const auto sent = engine::JsonParse(Server().LastRequest("/v1/s2s-event")->body);
        return std::make_pair(sent.value["ip"].get<std::string>(), sent.value["customer_email"].get<std::string>());
    };
    EXPECT_EQ(body(), std::make_pair(std::string("10.0.0.7"), std::string("buyer@example.com")));
    // The test still holds the buyer object after this, so the empty fields below show that the
    // data is reached through the live database.
    engine::DestroyImmediate(db->gameObject());
    EXPECT_EQ(body(), std::make_pair(std::string(), std::string())) << "no database, no buyer";
}

TEST_F(AttributionTest, WithoutAnEndpointNothingIsPosted) {
    // These settings replace those of SetUp and leave out the server address.
    UseData({{"Attribution Data", R"({"API_KEY_ANDROID": "k"})"}});
    engine::Assets::SetDataDirectory((dir / "data").string());
    engine::LogCapture log;
    // Without an address the call returns null instead of a request, and a warning is logged.
    EXPECT_EQ(AttributionData::SendAttributionEvent("USD", "1", "t", nullptr), nullptr);
    EXPECT_EQ(log.Count("no server-to-server address", 1), 1);
    EXPECT_EQ(Server().requests().size(), 0u);
}

}  // namespace
