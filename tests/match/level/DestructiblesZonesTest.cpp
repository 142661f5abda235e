// Depot's barrels, force fields and death zones on two clients (p0 in Team1,
// p1 in Team2), and the force field's modes.

#include "LevelScenario.h"
#include "foundation/config/kx_Vantor.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/kx_PlayerUIBank.h"
#include "match/hud/kx_UIReferences.h"
#include "match/level/kx_DeathZone.h"
#include "match/level/kx_ForceFieldWall.h"
#include "match/level/zt_ItemHealth.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "player/health/DamageData.h"
#include "support/FacadeScenario.h"

using namespace Vantor;
using engine::Vector3;

namespace {

// Counts the hit markers it is asked to show.
class CountingCrosshair : public kx_CrosshairBase {
    KX_BEHAVIOUR(CountingCrosshair)
public:
    int hits = 0;
    void Show(bool) override {}
    void OnAim(bool) override {}
    void OnHit() override { ++hits; }
    void OnFire() override {}
    void SetupCrosshairForWeapon(kx_Gun*) override {}
    void SetupCrosshairForWeapon(GunType) override {}
    void AllowFade(bool) override {}
};

class DestructiblesZones : public leveltest::LevelScenario {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Play({Team::Team1, Team::Team2}));
        // The scene's crosshair gives way to one that counts.
        for (int i = 0; i < 2; ++i)
            Do(i, [] {
                // The search includes inactive crosshairs, and they are destroyed at once rather
                // than at the end of the frame. Hits casts the current instance to
                // CountingCrosshair and uses it unchecked, so no other crosshair may remain the
                // instance.
                for (auto* c : engine::FindObjectsOfType<kx_CrosshairBase>(true))
                    if (!dynamic_cast<CountingCrosshair*>(c)) engine::DestroyImmediate(c);
                engine::GameObject::Create("Crosshair")->AddComponent<CountingCrosshair>();
            });
    }
    // Searches the world of the client that is current, so it has to be called inside Do or Get.
    // The name must exist there, because the helpers below use the result directly.
    static zt_ItemHealth* Barrel(const std::string& name) {
        for (auto* b : engine::FindObjectsOfType<zt_ItemHealth>(true))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
    // Client i's player hits the barrel (its own hit) with that damage.
    void Hit(int i, const std::string& name, int damage, bool own = true) {
        Do(i, [&] {
            DamageData record;
            record.Damage = damage;
            record.Cause = DamageCause::Player;
            // The barrel tells the local player's hits from others by this id; with own false the
            // id is one that is not the local player's.
            record.ActorViewID = own ? kx_Vantor::LocalPlayer::ViewID() : 999;
            Barrel(name)->ReceiveDamage(record);
        });
    }
    float HealthOf(int i, const std::string& name) { return Get<float>(i, [&] { return Barrel(name)->CurrentHealth; }); }
    bool ModelShown(int i, const std::string& name) { return Get<bool>(i, [&] { return Barrel(name)->isModelShown(); }); }
    int Hits(int i) {
        return Get<int>(i, [] { return dynamic_cast<CountingCrosshair*>(kx_CrosshairBase::Instance())->hits; });
    }
};

}  // namespace

TEST_F(DestructiblesZones, TwentyHitsOfAHundredBurstABarrelEverywhereAndItComesBackWhole) {
    // A hit of 100 takes 5 health, so 19 hits take 95 and leave 5. The steps that follow give the
    // hits time to reach the other client.
    for (int n = 0; n < 19; ++n) Hit(0, "Barrel 1", 100);
    Steps(10);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(HealthOf(i, "Barrel 1"), 5) << "5 per hit; client " << i;
        EXPECT_TRUE(ModelShown(i, "Barrel 1"));
    }
    EXPECT_EQ(Hits(0), 19) << "the hitter's own hits";
    EXPECT_EQ(Hits(1), 0) << "nobody else's marker";
    // The twentieth hit takes the last 5, so the burst happens exactly at zero.
    Hit(0, "Barrel 1", 100);
    Steps(10);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(ModelShown(i, "Barrel 1")) << "burst; client " << i;
    // Hidden: hits change nothing (they are not even sent).
    Hit(1, "Barrel 1", 100);
    Steps(10);
    EXPECT_FLOAT_EQ(HealthOf(0, "Barrel 1"), 0);
    Seconds(30.5f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(ModelShown(i, "Barrel 1")) << "back after 30 s; client " << i;
        EXPECT_FLOAT_EQ(HealthOf(i, "Barrel 1"), 100) << "with its health";
    }
    // And it stays: the return schedules no other hide.
    Seconds(31.0f);
    EXPECT_TRUE(ModelShown(0, "Barrel 1"));

    // A hit scaled below 1 still costs 1.
    Hit(1, "Barrel 2", 10);
    // A damage of 10 scales to 0.5 and is raised to 1, and a damage of 0 also costs 1, so the two
    // hits leave 98.
    Hit(1, "Barrel 2", 0, false);
    Steps(10);
    EXPECT_FLOAT_EQ(HealthOf(0, "Barrel 2"), 98);
    // One hit of three: the one on the hidden Barrel 1 gave no marker either, and the last came
    // under another id.
    EXPECT_EQ(Hits(1), 1) << "only the local player's hit shows the marker";
}

TEST_F(DestructiblesZones, ATeamWalksThroughItsForceFieldAndTheOtherIsStopped) {
    // Behind Team1's base: the wall stands at z -31.
    auto walk = [&](int i) {
        // Twenty moves of 0.2 add up to 4, from z -29 to -33. That is clear of the wall at -31, so
        // a free walker ends below -32 and a stopped one stays above -31. Small moves keep a
        // single step from jumping over the wall.
        Teleport(i, {0, 0.1f, -29}, 5);
        Do(i, [] {
            auto* controller = Local()->GetComponent<engine::CharacterController>();
            for (int step = 0; step < 20; ++step) controller->Move({0, 0, -0.2f});
        });
        Steps(2);
        return Get<float>(i, [] { return Local()->transform()->position().z; });
    };
    EXPECT_LT(walk(0), -32.0f) << "Team1 passes its own wall";
    EXPECT_GT(walk(1), -31.0f) << "Team2 is stopped";
}

TEST_F(DestructiblesZones, ADeathZoneCountsFiveThenKillsAndLeavingResetsIt) {
    auto text = [&] {
        return Get<std::string>(0, [] {
            engine::GameObject* panel = kx_UIReferences::Instance()->PlayerUI()->KillZoneUI.get();
            // A hidden panel gets a text of its own, so one comparison covers both visibility and
            // message.
            if (!panel->activeSelf()) return std::string("<hidden>");
            return panel->GetComponentInChildren<engine::ui::Text>(true)->text();
        });
    };
    // On the north wall's top.
    Teleport(0, {0, 4.2f, 36.5f}, 5);
    EXPECT_NE(text().find("you're in a zone prohibited"), std::string::npos) << text();
    Seconds(4.3f);
    // Four whole seconds have passed, which takes the running count from 5 to 1. If no zone is
    // running, -1 makes the check fail.
    EXPECT_EQ(Get<int>(0, [] {
        for (auto* zone : engine::FindObjectsOfType<kx_DeathZone>())
            if (zone->mOn) return zone->CountDown;
        return -1;
    }), 1) << "one second left";
    // Left with one second to go: the next entry counts from 5 again.
    Teleport(0, {0, 0.1f, 30}, 5);
    EXPECT_EQ(text(), "<hidden>");
    // The pointers belong to client 0's world, so each count is read back on client 0. Every zone
    // has to be at 5, not just the one that was left.
    for (auto* zone : Get<std::vector<kx_DeathZone*>>(0, [] { return engine::FindObjectsOfType<kx_DeathZone>(); }))
        EXPECT_EQ(Get<int>(0, [zone] { return zone->CountDown; }), 5);
    Teleport(0, {0, 4.2f, 36.5f}, 5);
    Seconds(4.5f);
    // Had the count gone on from 1, the player would have died about a second after coming back.
    EXPECT_GT(Get<int>(0, [] { return LocalHealth()->GetHealth(); }), 0) << "4.5 s in: still alive";
    Seconds(1.0f);
    // The health component may be gone once the player is dead, so a missing one counts as 0.
    EXPECT_EQ(Get<int>(0, [] { return LocalHealth() ? LocalHealth()->GetHealth() : 0; }), 0) << "dead at zero";
    EXPECT_EQ(text(), "<hidden>");

    // A dead body in a zone starts nothing.
    Do(1, [] { kx_Vantor::LocalPlayer::Suicide(false); });
    Steps(3);
    // The body is put in a zone on another side of the map only after the death has had three
    // steps to take effect.
    Teleport(1, {36.5f, 4.2f, 0}, 5);
    EXPECT_FALSE(Get<bool>(1, [] {
        for (auto* zone : engine::FindObjectsOfType<kx_DeathZone>())
            if (zone->mOn) return true;
        return false;
    }));
    ExpectNoExceptions();
}

namespace {
class ForceFieldModes : public foundationtest::FacadeScenario {};
}  // namespace

TEST_F(ForceFieldModes, TheWallIsGoneInModesWithoutTwoTeams) {
    Start(1);
    ASSERT_NO_FATAL_FAILURE(Connect(0));
    const std::pair<const char*, bool> modes[] = {{"FFA", false}, {"GR", false}, {"TG", false}, {"ZM", false},
                                                  {"TDM", true},  {"CTF", true}};
    for (const auto& [mode, stays] : modes) {
        ASSERT_NO_FATAL_FAILURE(CreateRoom({{"rGm", engine::net::NetValue(mode)}}));
        Do(0, [&] {
            auto* wall = engine::GameObject::Create("Wall")->AddComponent<kx_ForceFieldWall>();
            auto* off = engine::GameObject::Create("Kept Wall")->AddComponent<kx_ForceFieldWall>();
            // Set in the same call that creates the wall, before any step runs, so the wall's mode
            // check sees the flag. This wall has to stay in every mode.
            off->disableOnFFAModes = false;
            (void)wall;
        });
        Steps(2);
        // The names are captured again with initialisers because C++17 lambdas cannot capture
        // structured bindings directly.
        Do(0, [&, mode = mode, stays = stays] {
            // Inactive walls are included, since being inactive is the expected result in half of
            // the checks for modes without two teams.
            for (auto* wall : engine::FindObjectsOfType<kx_ForceFieldWall>(true)) {
                const bool kept = wall->gameObject()->name() == "Kept Wall";
                EXPECT_EQ(wall->gameObject()->activeSelf(), stays || kept) << mode << " " << wall->gameObject()->name();
                // The walls are removed so that the next mode's search finds only its own two.
                engine::DestroyImmediate(wall->gameObject());
            }
            Net().LeaveRoom();
        });
        // Leaving takes several steps, and the next room can only be created once the client is
        // out of this one and ready again.
        ASSERT_TRUE(harness->StepUntil([&] { return !InRoom(0) && Get<bool>(0, [] { return Net().IsConnectedAndReady(); }); }));
    }
}
