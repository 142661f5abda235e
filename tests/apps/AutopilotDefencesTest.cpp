// The runner's pilot on the zombie map while no zombie is close: it walks up
// to a broken barricade, repairs it by holding the interact input while it
// looks at it, and then walks onto a reward lying in reach.

#include "Autopilot.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "platform/app/Application.h"
#include "modes/zombies/ZombieScenario.h"
#include "modes/zombies/kx_ZMReward.h"
#include "modes/zombies/kx_ZMRewardSpawner.h"
#include "modes/zombies/kx_ZWSBarricade.h"
#include "modes/zombies/kx_ZWSBarricadeManager.h"

using namespace Vantor;
using namespace zombietest;
using engine::Vector3;

namespace {

class AutopilotDefencesTest : public ZombieScenario {
protected:
    // One client hosting Compound with the desktop controls, as the runner's pilot plays.
    void PlayOnTheDesktop() {
        Start(1, [](int, kx_GameData& data) {
            data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
            kx_UtilityHelper::isMobile = false;
            engine::ApplicationSettings settings = engine::Application::settings();
            settings.platform = engine::RuntimePlatform::LinuxPlayer;
            engine::Application::Configure(settings);
        });
        HostMap(Room("ZM", 600, 9));
        Prepare(0);
    }
};

TEST_F(AutopilotDefencesTest, ThePilotRepairsABrokenBarricadeAndTakesARewardWhileNoZombieIsNear) {
    waves.preparationTime = 600;  // no zombies while the pilot tends the defences
    PlayOnTheDesktop();
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(0, [] { return kx_Vantor::LocalPlayerReferences() != nullptr; }); },
                                   60 * 10));
    Seconds(1);
    Do(0, [] {
        auto* barricade = kx_ZWSBarricadeManager::Instance()->allBarricades.at(0).get();
        barricade->ApplyDamage(60);
        vantor::Autopilot::Create();
    });
    ASSERT_TRUE(harness->StepUntil(
        [&] { return Get<int>(0, [] { return kx_ZWSBarricadeManager::Instance()->allBarricades.at(0)->GetHealth(); }) == 100; },
        60 * 20))
        << "the pilot repairs barricade 1: " << ::testing::PrintToString(Lines(0, "Autoplay")) << " at "
        << Get<std::string>(0, [] {
               const Vector3 p = kx_Vantor::LocalPlayerReferences()->transform()->position();
               auto* b = kx_ZWSBarricadeManager::Instance()->allBarricades.at(0).get();
               return std::to_string(p.x) + "," + std::to_string(p.z) + " health " + std::to_string(b->GetHealth()) +
                      (b->isFocused ? " focused" : "");
           });
    EXPECT_GE(Count(0, "Autoplay: repairing Barricade 1"), 1);

    // A reward a few steps away inside the hall.
    Do(0, [] {
        auto ammo = std::make_shared<kx_ZombieWaveSurvivalSettings>();
        ammo->rewardsList = {{"ammo", "Reward Ammo", 100}};
        kx_ZMRewardSpawner::Instance()->zombieWaveSurvivalSettings = ammo;
        const Vector3 here = kx_Vantor::LocalPlayerReferences()->transform()->position();
        const Vector3 spot(here.x > 0 ? here.x - 3 : here.x + 3, 0.3f, here.z);
        engine::Quaternion facing = engine::Quaternion::LookRotation(Vector3(0, 0, here.z > 0 ? -1.0f : 1.0f));
        kx_ZMRewardSpawner::Instance()->SpawnObject(ZombieType::Base, spot, facing);
    });
    ASSERT_TRUE(harness->StepUntil([&] { return Get<int>(0, [] { return kx_ZMRewardSpawner::Instance()->rewardsTaken; }) == 1; },
                                   60 * 20))
        << "the pilot takes the reward";
    EXPECT_GE(Count(0, "Autoplay: taking the reward"), 1);
}

}  // namespace
