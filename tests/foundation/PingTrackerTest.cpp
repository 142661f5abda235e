// The ping watch's removal after sustained high samples, and the ping gauge's bands.

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "foundation/net/kx_PingTracker.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "foundation/net/kx_RoomNetworkStats.h"
#include "foundation/net/kx_ServerPing.h"

using namespace Vantor;
using Vantor::Runtime::Network::kx_PingTracker;

namespace {

// Times the ping watch by ticking a client in frames of 0.1 s while a fake source supplies the
// ping. The tracker calls pingSource for each sample, and the source reads the fixture's ping
// field, so a test changes the field between runs of Seconds. Source and indicator are wired up
// before the first tick because the first sample is taken right away. A removal is recognised by
// its log line. The last two tests cover static helpers for the gauge and for byte sizes.
class PingTrackerTest : public vantor_test::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Ping");
        tracker = go->AddComponent<kx_PingTracker>();
        tracker->pingSource = [this] { return ping; };
        indicator = engine::GameObject::Create("HighPing");
        tracker->highPingIndicator = indicator;
    }
    // Runs whole seconds of frames (the samples come every 5 s, the first at once).
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so Seconds(0.05f) runs one frame, just enough
        // for the first sample.
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) client.Tick(0.1f);
    }
    int Kicks(const engine::LogCapture& log) const { return log.Count("Leaving the room: the ping stayed at or above"); }

    kx_PingTracker* tracker = nullptr;
    engine::GameObject* indicator = nullptr;
    int ping = 80;
};

TEST_F(PingTrackerTest, SustainedHighPingRemovesThePlayerAfterKickAfterSeconds) {
    engine::LogCapture log;
    tracker->maxPingAllowed = 300;
    ping = 300;  // exactly at the limit counts as high
    Seconds(0.05f);
    EXPECT_TRUE(tracker->isWarned);
    EXPECT_TRUE(indicator->activeSelf());
    // 1 + 98 frames make 9.9 s, just short of the removal. Three more make 10.2 s, just past it.
    Seconds(9.8f);
    EXPECT_EQ(Kicks(log), 0);
    Seconds(0.3f);
    EXPECT_EQ(Kicks(log), 1);
    // The ping stays high for another 20 s, long enough for a second removal if the watch started
    // over.
    Seconds(20);
    EXPECT_EQ(Kicks(log), 1);  // once
}

TEST_F(PingTrackerTest, ALowSampleInBetweenCancelsTheRemoval) {
    engine::LogCapture log;
    tracker->maxPingAllowed = 300;
    ping = 450;
    Seconds(0.05f);
    ASSERT_TRUE(tracker->isWarned);
    ping = 120;
    Seconds(5);  // the sample at 5 s is low
    EXPECT_FALSE(tracker->isWarned);
    EXPECT_FALSE(indicator->activeSelf());
    // Runs to about 15 s, well past the moment when the first high sample would have led to the
    // removal.
    Seconds(10);
    EXPECT_EQ(Kicks(log), 0);
    EXPECT_EQ(tracker->CurrentPing(), 120);  // samples went on
}

TEST_F(PingTrackerTest, HiddenLabelStillRemovesThePlayer) {
    engine::GameObject* labelObject = engine::GameObject::Create("PingText");
    tracker->pingText = labelObject->AddComponent<engine::ui::Text>();
    engine::LogCapture log;
    tracker->maxPingAllowed = 200;
    ping = 999;
    Seconds(11);
    // The label is neither shown nor written to, yet the removal below still happens, so the watch
    // must not depend on the label.
    EXPECT_FALSE(labelObject->activeSelf());  // "Show Ping" is off
    EXPECT_EQ(tracker->pingText->text(), "");
    EXPECT_EQ(Kicks(log), 1);
}

TEST_F(PingTrackerTest, TheShowPingSettingStoredAsTextShowsTheLabel) {
    engine::GameObject* labelObject = engine::GameObject::Create("PingText");
    tracker->pingText = labelObject->AddComponent<engine::ui::Text>();
    kx_Vantor::Settings()->SetSettingOf("Show Ping", true, true);
    // The key is made of the product name, ".msetting." and the setting's name. The value is the
    // text "1", so it has to be read with GetString.
    EXPECT_EQ(engine::PlayerPrefs::GetString(engine::Application::productName() + ".msetting.Show Ping"), "1");
    tracker->ApplySettings();
    EXPECT_TRUE(labelObject->activeSelf());
    kx_Vantor::Settings()->SetSettingOf("Show Ping", false, true);
    // The tracker takes up a changed setting when ApplySettings is called, so it is called again
    // after each change.
    tracker->ApplySettings();
    EXPECT_FALSE(labelObject->activeSelf());
}

// Green runs up to and including 150, yellow from 151 to 224, and red starts at 225.
TEST(ServerPingTest, ColourBandsAndFillSteps) {
    EXPECT_EQ(kx_ServerPing::PingColor(150), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(kx_ServerPing::PingColor(151), (engine::Color{1, 0.9215686f, 0.0156863f, 1}));
    EXPECT_EQ(kx_ServerPing::PingColor(224), (engine::Color{1, 0.9215686f, 0.0156863f, 1}));
    EXPECT_EQ(kx_ServerPing::PingColor(225), (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(kx_ServerPing::PingFill(250), 0.5f);
    // 1 - 252 / 500 is 0.496 but must still read 0.5, while 255 gives 0.49: the fill moves in
    // steps. It reaches 0 at 500.
    EXPECT_FLOAT_EQ(kx_ServerPing::PingFill(252), 0.5f);
    EXPECT_FLOAT_EQ(kx_ServerPing::PingFill(255), 0.49f);
    EXPECT_FLOAT_EQ(kx_ServerPing::PingFill(500), 0.0f);
}

TEST(RoomNetworkStatsTest, SizesScaleByPowersOf1024) {
    EXPECT_EQ(kx_RoomNetworkStats::SizeSuffix(0), "0.0 bytes");
    EXPECT_EQ(kx_RoomNetworkStats::SizeSuffix(512), "512.0 bytes");
    EXPECT_EQ(kx_RoomNetworkStats::SizeSuffix(1536), "1.5 KB");
    // The unit follows from the magnitude and the sign is put back: 2048 / 1024 = 2.0 KB.
    EXPECT_EQ(kx_RoomNetworkStats::SizeSuffix(-2048), "-2.0 KB");
    // The second argument sets the number of decimals. The LL suffix is needed because 3 * 1024^3
    // does not fit into a 32-bit int.
    EXPECT_EQ(kx_RoomNetworkStats::SizeSuffix(3LL * 1024 * 1024 * 1024, 2), "3.00 GB");
}

}  // namespace
