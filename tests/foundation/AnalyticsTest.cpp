// Analytics and attribution events through the SDK stand-ins, and the
// start-up components of analytics and attribution.

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "foundation/net/VantorRoomInfo.h"
#include "foundation/services/AnalyticsStartup.h"
#include "foundation/services/AttributionStartup.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "foundation/services/SdkServices.h"

using namespace Vantor;
using Events = Vantor::CustomAnalyticsEvents;

namespace {

// Sends events through CustomAnalyticsEvents and compares what the fake analytics and attribution
// services recorded. SetUp loads the attribution settings, lets AttributionStartup configure the
// service in one frame and clears the map of names already sent. The room tests check how settings
// turn into parameter values, and the purchase test covers the choice of event name and services
// that refuse a send. The remaining tests cover the start-up components: collection switched on or
// left off, the install id as a user property, and what a deep link leaves in the log.
class AnalyticsTest : public vantor_test::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // The settings hold an id for click_server_list, yet the first test expects that event to
        // go out with an empty one: an entry here is not enough to give a name an attribution id.
        UseData({{"Attribution Data", R"({"SDK_KEY_ANDROID": "sdk-key", "APP_ID_ANDROID": "7",
                  "APP_SECRET_ANDROID": "secret", "EVENT_IDS": {"click_store": "abc123DEF0",
                  "create_room": "room000001", "join_room": "room000002", "click_server_list": "never00000",
                  "purchased_iap_first": "iap0000001"}})"}});
        analytics = SdkServices::FakeAnalytics();
        attribution = SdkServices::FakeAttribution();
        // The component has to exist before the frame runs, since its start passes the key to the
        // attribution service.
        engine::GameObject::Create("Attribution")->AddComponent<AttributionStartup>();
        Frames(1);
        // The map is static and outlives a test, so names sent earlier would otherwise still be in
        // it.
        Events::EventMapped().clear();
    }
    // Both accessors take the last element, so at least one event must have been recorded before
    // they are called.
    const engine::LoggedEvent& LastAnalytics() const { return analytics->events().back(); }
    const engine::AttributionEvent& LastAttribution() const { return attribution->events().back(); }
    // Keys are dropped and the order is kept, so the tests compare parameters by position: mode,
    // players, map, time limit, view, goal.
    static std::vector<std::string> Values(const engine::EventParameters& p) {
        std::vector<std::string> out;
        for (const auto& [k, v] : p) out.push_back(v);
        return out;
    }
    engine::FakeAnalyticsService* analytics = nullptr;
    engine::FakeAttributionService* attribution = nullptr;
};

TEST_F(AnalyticsTest, EventsReachBothServicesOnceAndEmptyNamesNowhere) {
    EXPECT_EQ(attribution->configuredAppToken(), "sdk-key");
    EXPECT_EQ(attribution->configuredEnvironment(), "production");
    EXPECT_TRUE(attribution->secretConfigured());
    {
        engine::LogCapture log;
        // An empty name is dropped silently: neither an event nor a log line results.
        Events::SendEvent("");
        EXPECT_TRUE(log.entries().empty());
        EXPECT_TRUE(analytics->events().empty());
    }
    Events::SendButtonEvent(Events::CLICK_STORE);
    Events::SendButtonEvent(Events::CLICK_STORE);
    // The second press of the same button adds nothing, so one event remains from two calls.
    ASSERT_EQ(analytics->events().size(), 1u);
    EXPECT_EQ(LastAnalytics().name, "click_store");
    EXPECT_EQ(LastAttribution().eventId, "abc123DEF0");

    Events::SendEvent(Events::CLICK_SERVER_LIST);
    EXPECT_EQ(LastAttribution().eventId, "");  // this name has no attribution id
    EXPECT_EQ(Events::GetAttributionID("not_an_event"), "");
    // The number of names is pinned, so adding or removing an event means changing this count too.
    EXPECT_EQ(Events::EventNames.size(), 43u);
}

TEST_F(AnalyticsTest, RoomEventsMapTheirSettings) {
    engine::net::RoomInfo joined;
    joined.maxPlayers = 12;
    joined.customProperties.Set("rGm", std::string("TDM"));
    joined.customProperties.Set("rCsn", std::string("Moon Base"));
    joined.customProperties.Set("rG", std::int32_t{30});
    // The time is in seconds: 600 becomes time_limit_10min. Player count, map name and goal of a
    // joined room go out as they are.
    joined.customProperties.Set("rTr", std::int32_t{600});
    joined.customProperties.Set("cVm", std::string("First Person Perspective"));
    Events::SendJoinRoomEvent(joined);
    EXPECT_EQ(LastAnalytics().name, "join_room");
    EXPECT_EQ(Values(LastAnalytics().parameters),
              (std::vector<std::string>{"game_mode_tdm", "12", "Moon Base", "time_limit_10min", "first_person_view", "30"}));
    EXPECT_EQ(LastAttribution().eventId, "room000002");
    // The attribution service gets numbered parameter names starting at param1, not the analytics
    // keys.
    EXPECT_EQ(LastAttribution().callbackParameters.front().first, "param1");

    VantorRoomInfo created;
    created.gameMode = GameMode::TDM;
    created.maxPlayers = 12;
    created.mapName = "Moon Base";
    created.goal = 30;
    created.time = 600;
    created.cameraViewType = "TPP";
    Events::SendCreateRoomEvent(created);
    // Unlike a join, creating a room translates its settings: 12 players, this map and a goal of
    // 30 have no known value and become UNKNOWN, while 8 players below becomes players_8.
    EXPECT_EQ(Values(LastAnalytics().parameters),
              (std::vector<std::string>{"game_mode_tdm", "UNKNOWN", "UNKNOWN", "time_limit_10min", "third_person_view",
                                        "UNKNOWN"}));

    created.maxPlayers = 8;
    // The expected value says death_zone where the name says DeadZone, so it cannot be had by
    // lowercasing the map name.
    created.mapName = "Emporium: DeadZone";
    // A goal of 0 maps to last_player_stand, not to UNKNOWN.
    created.goal = 0;
    Events::SendCreateRoomEvent(created);
    EXPECT_EQ(Values(LastAnalytics().parameters)[1], "players_8");
    EXPECT_EQ(Values(LastAnalytics().parameters)[2], "map_emporium_death_zone");
    EXPECT_EQ(Values(LastAnalytics().parameters)[5], "last_player_stand");
}

TEST_F(AnalyticsTest, PurchaseFunnelAndRefusedSendsNeverReachTheCaller) {
    Events::IAPTracker("com.brentwick.korvane.5000", true);
    EXPECT_EQ(LastAnalytics().name, "purchased_iap_first");
    EXPECT_EQ(LastAttribution().eventId, "iap0000001");
    // An empty product id selects the event for watching an ad instead of a purchase.
    Events::IAPTracker("", false);
    EXPECT_EQ(LastAnalytics().name, "click_iap_watch_ad");
    // An unrecognised product still produces an event, though SendEvent drops an empty name.
    Events::IAPTracker("com.other.pack", false);
    EXPECT_EQ(LastAnalytics().name, "");  // passed on with an empty name

    analytics->failSends = true;
    attribution->failSends = true;
    engine::LogCapture log;
    Events::SentEventWithParameter(Events::PURCHASED_WEAPONS, {{"item", "AK"}});
    // Each of the two services refuses once, which gives two lines, and neither is logged as an
    // error.
    EXPECT_EQ(log.Count("custom analytics error", 0), 2);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AnalyticsTest, StartUpTurnsOnCollectionAndTagsTheUser) {
    // The id has to be set before the components run, because start-up copies it into the user
    // property checked below.
    attribution->installId = "install-42";
    engine::GameObject* go = engine::GameObject::Create("Analytics");
    go->AddComponent<AnalyticsStartup>();
    go->AddComponent<InitCrashAnalytics>();
    Frames(3);
    EXPECT_TRUE(analytics->analyticsCollectionEnabled());
    EXPECT_TRUE(SdkServices::FakeCrashes()->crashCollectionEnabled());
    EXPECT_EQ(analytics->userProperties().at("ct_objectId"), "install-42");
}

TEST_F(AnalyticsTest, UnavailableDependenciesLeaveCollectionOff) {
    // The dependency result is set before the component exists, so its start already sees the
    // failure.
    analytics->dependencyResult = {true, engine::DependencyStatus::UnavailableMissing};
    engine::LogCapture log;
    engine::GameObject::Create("Analytics")->AddComponent<AnalyticsStartup>();
    Frames(3);
    EXPECT_FALSE(analytics->analyticsCollectionEnabled());
    EXPECT_EQ(log.Count("UnavailableMissing", 2), 1);
}

TEST_F(AnalyticsTest, DeferredDeepLinkWithoutUrl) {
    engine::LogCapture log;
    AttributionStartup::DeferredDeeplinkCallback(std::nullopt);
    AttributionStartup::DeferredDeeplinkCallback(std::string("vantor://invite/7"));
    // Both calls log that a link was reported; only the line after it depends on whether there was
    // a URL.
    EXPECT_EQ(log.Count("Deferred deeplink reported!"), 2);
    EXPECT_EQ(log.Count("Deeplink URL is null!"), 1);
    EXPECT_EQ(log.Count("Deeplink URL: vantor://invite/7"), 1);
    // A deep link's query (referral codes, tokens) never reaches the log.
    AttributionStartup::DeferredDeeplinkCallback(std::string("vantor://invite/8?token=s3cret&ref=x#frag"));
    // The logged address ends before the question mark, so the fragment that follows the query
    // disappears with it.
    EXPECT_EQ(log.Count("Deeplink URL: vantor://invite/8"), 1);
    EXPECT_EQ(log.Count("s3cret"), 0);
    EXPECT_EQ(log.Count("frag"), 0);
}

}  // namespace
