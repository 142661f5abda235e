// The audio pool, interface sounds and the map-end warnings.

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "foundation/audio/ButtonSounds.h"
#include "foundation/audio/kx_AudioController.h"
#include "foundation/audio/zt_MapEndSoundManager.h"

using namespace Vantor;
using namespace Vantor::Audio;

namespace {

// Plays sounds through the pooled controller, a button's sound component and the map-end manager,
// and checks what was started by player states, play counts and clip names. The fixture adds a
// controller and gives it a bank of two clips before the first frame, because Start builds the
// pool in that frame. Tests move time on by running frames, so clip ends and countdowns come after
// a known number of them. The last test runs two clients on one thread and moves between them with
// MakeCurrent.
class AudioHelpersTest : public vantor_test::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        auto bank = std::make_shared<kx_AudioBank>();
        bank->AudioBank.push_back({"shot", {"shot", 1.0f}, 1, true, false});
        bank->AudioBank.push_back({"engine", {"engine", 1.0f}, 0.5f, false, true});
        controller = engine::GameObject::Create("Audio")->AddComponent<kx_AudioController>();
        controller->audioController.audioBank = bank;
        Frames(1);  // Start builds the pool
    }
    kx_AudioController* controller = nullptr;
};

TEST_F(AudioHelpersTest, BusyPoolGrowsInsteadOfCuttingASound) {
    auto& pool = controller->audioController;
    ASSERT_EQ(pool.audioInstances.size(), 10u);
    // No frame runs between these calls, so no clip can end and all ten players are taken.
    for (int i = 0; i < 10; ++i) ASSERT_NE(controller->PlayClip("shot"), nullptr);
    kx_AudioInstance* eleventh = controller->PlayClip("shot");
    ASSERT_NE(eleventh, nullptr);
    EXPECT_EQ(pool.audioInstances.size(), 11u);
    EXPECT_EQ(eleventh->ID, 11);
    // The first ten still play, so the eleventh sound got a new player and not one taken from
    // them.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(pool.audioInstances[static_cast<std::size_t>(i)]->isPlaying());

    Frames(70);  // the one-second clips end and their players stop
    for (const auto& instance : pool.audioInstances) EXPECT_FALSE(instance->isPlaying());
    controller->PlayClip("shot");
    EXPECT_EQ(pool.audioInstances.size(), 11u);  // a free player is reused; the pool keeps its size

    kx_AudioInstance* looping = controller->PlayClip("engine");
    // The "engine" clip also lasts one second, and 120 frames are more than the 70 that ended the
    // shots, so it can still play only by repeating.
    Frames(120);
    EXPECT_TRUE(looping->isPlaying());

    engine::LogCapture log;
    EXPECT_EQ(controller->PlayClip("nope"), nullptr);
    EXPECT_EQ(log.Count("Clip: nope not found", 1), 1);
}

TEST_F(AudioHelpersTest, ButtonSoundsHonourTheLocalSwitches) {
    UseData({{"ButtonSounds", R"({"click": {"name": "click", "length": 0.1}, "hover": {"name": "hover", "length": 0.1}})"}});
    engine::GameObject::Create("Interface Audio")->AddComponent<zt_AudioSource>();
    engine::GameObject* go = engine::GameObject::Create("Button");
    auto* sound = go->AddComponent<zt_ButtonClickSound>();
    // The test assigns no source; the component must have found the interface audio object made
    // above.
    ASSERT_TRUE(sound->audioSource);
    sound->allowHoverSoundLocally = false;
    sound->PlayHover();
    sound->PlayClick();
    const auto& shots = zt_AudioSource::Instance()->audioSource->oneShots();
    // One shot and not two: the hover made no sound, and the switch for it did not silence the
    // click.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots.front().clip->name(), "click");
}

TEST_F(AudioHelpersTest, MapEndWarningPlaysOncePerThreshold) {
    // The thresholds are listed with 30 before 60, while the expected result has "sixty" first:
    // the countdown decides the order, not the list.
    UseData({{"Map_End Sound_Details", R"({"mapSoundsDetails": [
        {"audioClip": {"name": "thirty", "length": 1}, "timeToStart": 30},
        {"audioClip": {"name": "sixty", "length": 1}, "timeToStart": 60}]})"}});
    auto* manager = engine::GameObject::Create("Map")->AddComponent<zt_MapEndSoundManager>();
    // Starts above both thresholds, so both are crossed in the loop: 60 after 1.5 s, about frame
    // 90, and 30 after 31.5 s, about frame 1890 of 2400.
    float remaining = 61.5f;
    manager->currentTime = [&] { return remaining; };
    std::vector<std::string> started;
    for (int frame = 0; frame < 60 * 40; ++frame) {  // 40 s counting down
        // Compares play counts around one tick, so a warning that started again on later frames
        // would add more names to the list and fail the test.
        const int before = manager->_audioSource->playCount();
        client.Tick(1.0f / 60.0f);
        remaining -= 1.0f / 60.0f;
        if (manager->_audioSource->playCount() != before) started.push_back(manager->_audioSource->clip->name());
    }
    EXPECT_EQ(started, (std::vector<std::string>{"sixty", "thirty"}));
}

}  // namespace

// The controller in use follows controllers coming and going, and each client
// of a thread gets its own.
TEST_F(AudioHelpersTest, InstanceFollowsControllersAndClients) {
    using engine::GameObject;
    EXPECT_EQ(kx_AudioController::Instance(), controller);
    auto* second = GameObject::Create("Audio 2")->AddComponent<kx_AudioController>();
    EXPECT_EQ(kx_AudioController::Instance(), controller) << "the first stays in use";
    engine::DestroyImmediate(controller->gameObject());
    EXPECT_EQ(kx_AudioController::Instance(), second) << "the scene's other one after a destroy";
    engine::DestroyImmediate(second->gameObject());
    EXPECT_EQ(kx_AudioController::Instance(), nullptr);
    // Running frames must not bring a destroyed controller back into use.
    Frames(3);
    EXPECT_EQ(kx_AudioController::Instance(), nullptr);

    GameObject* hidden = GameObject::Create("Audio 3");
    hidden->SetActive(false);
    auto* third = hidden->AddComponent<kx_AudioController>();
    EXPECT_EQ(kx_AudioController::Instance(), nullptr) << "not while its object is inactive";
    hidden->SetActive(true);
    EXPECT_EQ(kx_AudioController::Instance(), third) << "found without a search once it is enabled";

    {
        engine::Engine other;
        other.MakeCurrent();
        EXPECT_EQ(kx_AudioController::Instance(), nullptr) << "another client has none";
        auto* theirs = GameObject::Create("Their audio")->AddComponent<kx_AudioController>();
        EXPECT_EQ(kx_AudioController::Instance(), theirs);
        client.MakeCurrent();
        EXPECT_EQ(kx_AudioController::Instance(), third);
        // Both clients are asked again after a switch, so a controller remembered for one cannot
        // pass as the other's.
        other.MakeCurrent();
        EXPECT_EQ(kx_AudioController::Instance(), theirs);
    }
    // The other client was current when its block ended and destroyed it, so this one has to be
    // made current before its controller is asked for.
    client.MakeCurrent();
    EXPECT_EQ(kx_AudioController::Instance(), third);
}
