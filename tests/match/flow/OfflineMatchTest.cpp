// One offline client plays a whole match on Depot, set up as the runner's
// --offline-match sets it up: it walks by the on-screen stick and shoots a
// cover box between the countdown and the round's end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/endscreen/kx_GameResumePro.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_RoundFinishScreen.h"
#include "match/hud/kx_UIReferences.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "player/aim/kx_AimAssist.h"
#include "player/controller/MouseLook.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "support/OfflineMatchFixture.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/loadouts/kx_ClassManager.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

using namespace Vantor;
using namespace engine;

namespace {

// Plays a single offline match from setup to the return to the menu, in one long test on one
// client. Each Run advances the same simulated clock, so the phases depend on each other:
// countdown, walking, shooting, the round's end, the final count and the end screen. Changing the
// length of one Run shifts what all later checks see. Besides reading objects directly, the test
// counts log lines to prove that a step happened exactly as often as expected.
class OfflineMatchTest : public vantor_test::OfflineMatchFixture {
protected:
    OfflineMatchTest() : OfflineMatchFixture(3) {}
    void SetUp() override {
        OfflineMatchFixture::SetUp();
        // A fixed screen size gives the touch positions used below, which are in pixels, the same
        // place on the stick in every run.
        Screen::SetResolution(1920, 1080, true);
    }
};

TEST_F(OfflineMatchTest, AWholeMatchOnDepot) {
    std::string error;
    // Fills in the room for a 60-second round and returns the scene to load. An empty result means
    // failure, with the reason left in error.
    const auto scene = zt_OfflineModeManager::PrepareOfflineMatch(GameMode::TDM, 60, error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(*scene, "Depot");
    std::vector<int> counts;
    // Registered before the scene loads, since the countdown begins with the match and its first
    // events would be missed otherwise.
    kx_RoomNetwork::AddNetworkCallback(EventCodes::StartCountdown, nullptr, [&](const net::NetHashtable& d, std::int32_t) {
        counts.push_back(d.ValueOr<std::int32_t>("c", -1));
    });
    ASSERT_TRUE(SceneManager::LoadScene(*scene));
    Run(0.5f);
    auto& net = net::Network();
    ASSERT_TRUE(net.InRoom());
    EXPECT_EQ(net.CurrentRoom()->name(), "Offline Room");
    // The default of -1 tells a missing key from a stored value. The style stored here as 2 is the
    // one the round's end later logs as RoundsOneMatch.
    EXPECT_EQ(net.CurrentRoom()->customProperties().ValueOr<std::int32_t>("rGpr", -1), 2);
    EXPECT_EQ(net.CurrentRoom()->customProperties().ValueOr<std::int32_t>("rTr", -1), 60);
    EXPECT_FALSE(net.CurrentRoom()->customProperties().Contains("rSp"));
    EXPECT_EQ(Count("Game Started, Online: False Master: True"), 1);

    Run(4.5f);  // the first spawn at 2 s, the automatic team at 3 s
    kx_GameManager* manager = kx_GameManager::Instance();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->LocalPlayer);
    EXPECT_EQ(manager->LastInstancedPlayerPrefabName, "Player Team1");
    EXPECT_EQ(manager->LocalActor->Team, Team::Team1);
    const Vector3 at = manager->LocalPlayer->transform()->position();
    // The spawn point varies within the base, so a range is checked: z from -28.5 to -21.5 and x
    // from -7.5 to 7.5.
    EXPECT_NEAR(at.z, -25.0f, 3.5f) << "a Team1 point of the southern base";
    EXPECT_NEAR(at.x, 0.0f, 7.5f);
    EXPECT_EQ(Count("Spawned with the player prefab: Player Team1"), 1);
    // The map brought its aim assist and placed the jetpack pickups.
    EXPECT_TRUE(FindObjectOfType<Vantor::kx_AimAssist>());
    EXPECT_GE(Count("Jetpack Instantiated"), 1);
    // Nobody is signed in: the class's loadout comes from this device's data (the defaults here).
    EXPECT_GE(Count("Use local data since player is not logged yet."), 1);
    {
        const kx_ClassManager* classes = kx_ClassManager::Instance();
        const kx_PlayerClassLoadout* loadout = classes->GetLoadout(classes->CurrentPlayerClass());
        ASSERT_TRUE(loadout);
        const auto& equip = manager->LocalPlayerReferences->gunManager->PlayerEquip;
        // Stops the test before the four slots are indexed. Their order is fixed: primary,
        // secondary, lethal, perk.
        ASSERT_GE(equip.size(), 4u);
        EXPECT_EQ(equip[0]->GunID, loadout->Primary);
        EXPECT_EQ(equip[1]->GunID, loadout->Secondary);
        EXPECT_EQ(equip[2]->GunID, loadout->Letal);
        EXPECT_EQ(equip[3]->GunID, loadout->Perks);
    }

    Run(3);
    // By now 0.5 + 4.5 + 3 = 8 s have passed, enough for seven counts a second apart. The clock of
    // the round is running from here on.
    EXPECT_EQ(counts, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));

    // The player walks by the on-screen stick, turns to the nearest cover box and shoots it.
    auto* hub = manager->LocalPlayerReferences.get();
    ASSERT_TRUE(hub);
    auto* body = dynamic_cast<kx_FirstPersonController*>(hub->firstPersonController.get());
    ASSERT_TRUE(body);
    const Vector3 before = body->transform()->position();
    auto& input = client.GetService<InputSystem>();
    const Vector2 centre{300, 300};
    // The finger goes down, then moves in two steps with a frame between them, so the stick sees a
    // press followed by a drag. The id 7 has to stay the same until EndTouch.
    input.BeginTouch(7, centre);
    Run(1.0f / 60);
    input.MoveTouch(7, centre + Vector2{0, 60});
    Run(1.0f / 60);
    input.MoveTouch(7, centre + Vector2{0, 130});
    bool ran = false;
    // Sixty frames make one second. The state is sampled in each frame because running at any
    // point in the walk is enough.
    for (int f = 0; f < 60; ++f) {
        Run(1.0f / 60);
        ran = ran || body->State == PlayerState::Running;
    }
    input.EndTouch(7);
    Run(0.5f);
    // Measured half a second after the finger is lifted. Height is left out below, so a slope or a
    // step cannot add to the distance.
    const Vector3 walked = body->transform()->position() - before;
    EXPECT_GT(Vector3(walked.x, 0, walked.z).magnitude(), 3.0f) << "about a second at running speed";
    EXPECT_TRUE(ran);

    GameObject* cover = nullptr;
    for (int i = 1; i <= 24; ++i) {
        GameObject* c = GameObject::Find("Cover " + std::to_string(i));
        ASSERT_TRUE(c) << i;
        // The first box is taken without a comparison; after that only a strictly nearer one
        // replaces it. A missing number ends the test.
        if (!cover || Vector3::Distance(c->transform()->position(), body->transform()->position()) <
                          Vector3::Distance(cover->transform()->position(), body->transform()->position()))
            cover = c;
    }
    Camera* eye = hub->playerCamera.get();
    ASSERT_TRUE(eye);
    // The direction starts at the camera and not at the body's origin, so the centre of the view
    // lands on the box.
    body->GetMouseLook()->LookAt(cover->transform()->position() - eye->transform()->position(), true, 1);
    kx_Gun* gun = hub->gunManager->GetCurrentWeapon();
    ASSERT_TRUE(gun);
    ASSERT_EQ(gun->WeaponType(), GunType::Machinegun);
    // Read before firing, as the only way to see that rounds were used.
    const int loaded = gun->bulletsLeft();
    kx_TouchHelper::Instance()->FireDown = true;
    Run(0.3f);
    // The trigger has to be let go before the long run below, or it would stay held for the rest
    // of the round.
    kx_TouchHelper::Instance()->FireDown = false;
    EXPECT_LT(gun->bulletsLeft(), loaded);
    const Bounds box = cover->GetComponent<BoxCollider>()->bounds();
    int onTheBox = 0;
    for (auto* effect : FindObjectsOfType<ParticleSystem>())
        if (effect->gameObject()->name().find("Wood Impact") != std::string::npos &&
            box.SqrDistance(effect->transform()->position()) < 0.01f)
            ++onTheBox;
    EXPECT_GT(onTheBox, 0) << "shots hit " << cover->name();
    // About 9.8 s have passed so far, so this reaches some 68.3 s. The countdown was over before 8
    // s, and with 60 s of round added the end must lie behind.
    Run(58.5f);  // the rest of the round
    EXPECT_EQ(Count("Round Finish (TimeUp), mode: RoundsOneMatch"), 1);
    EXPECT_TRUE(manager->GameFinish);
    // Ten one-second steps of the final count and a little more, so that FinishGame has come as
    // well.
    Run(11);
    EXPECT_EQ(Count("FinalCountdown"), 10);
    EXPECT_EQ(Count("FinishGame"), 1);
    auto* roundFinish = dynamic_cast<Runtime::UI::Layout::kx_RoundFinishScreen*>(kx_RoundFinishScreenBase::Instance());
    ASSERT_TRUE(roundFinish);
    EXPECT_EQ(roundFinish->FinalCountText->text(), "0");

    // Offline nothing is collected: the end screen opens on its own 10 s and returns to the offline
    // match screen.
    auto* hud = kx_UIReferences::Instance();
    auto* end = hud ? dynamic_cast<Addon::GameResumePro::kx_GameResumePro*>(hud->ResumeScreen.get()) : nullptr;
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->resumeUI->gameObject()->activeInHierarchy());
    // Shown at FinishGame, two seconds ago: 10 - 1 at once, - 2.
    EXPECT_EQ(end->resumeUI->nextRoundCountText->text(), "RETURN TO LOBBY IN 7");
    // The player only shot at a cover box, which earns no score.
    EXPECT_EQ(end->GetStat("total-score-gained"), 0);
    // With 7 showing, 6.5 s must not yet close the end screen and one second more must. The two
    // runs pin the return between 6.5 and 7.5 s.
    Run(6.5f);
    EXPECT_EQ(Count("Avatar Data Cleared..."), 0);
    Run(1);
    EXPECT_EQ(Count("Avatar Data Cleared..."), 1);
    // The match leaves its room; the room menu's left-room handling fades back to the offline screen.
    EXPECT_EQ(Count("Local client left the room"), 1);
    EXPECT_FALSE(net.InRoom());
    // The room is left at once but the map stays loaded during the fade; only the next 2.5 s bring
    // the scene change.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Depot");
    Run(2.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "OfflineMode");
    EXPECT_FALSE(zt_OfflineModeManager::OfflineModeRoomInfo::IsOfflineMode);
    EXPECT_TRUE(zt_OfflineModeManager::Instance()) << "back on the offline match screen";
}

}  // namespace
