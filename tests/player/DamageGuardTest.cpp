// Bounds on the hits machines report for a player's body ("SyncDamage"):
// what the named weapon deals in one hit, how often it fires, and which hits
// only the body's own machine reports. Three clients; p0 and p2 in Team1, p1
// in Team2.

#include <gtest/gtest.h>

#include <tuple>

#include "support/PlayerScenario.h"
#include "player/health/kx_DamageGuard.h"

using namespace Vantor;
using engine::HumanBodyBones;
using engine::net::NetValue;
using engine::net::RpcTarget;
using playertest::PlayerScenario;

namespace {

class DamageGuardTest : public PlayerScenario {
protected:
    void SetUp() override {
        PlayerScenario::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartMatch({Team::Team1, Team::Team2, Team::Team1}, TeamRoom()));
        for (int i = 0; i < 3; ++i) Do(i, [this, i] { Watch(i); });
    }
    // Counts client i's warnings holding `text` from now on.
    void Watch(int i) {
        engine::Engine::Current().log().AddSink([this, i](const engine::LogEntry& entry) {
            if (entry.type == engine::LogType::Warning) warnings[i].push_back(entry.message);
        });
    }
    int Warned(int i, const std::string& text) const {
        int n = 0;
        for (const auto& line : warnings[i]) n += line.find(text) != std::string::npos;
        return n;
    }
    // Client `sender` reports a hit on p1 in the name of `from`.
    void Report(int sender, int damage, const std::string& from, DamageCause cause, int gunID) {
        Do(sender, [=] {
            PlayerOf("p1")->View()->RPC("SyncDamage", RpcTarget::AllBuffered, damage, from,
                                        NetValue::FromEnum(cause, kDamageCauseNetTypeId), engine::Vector3{}, false,
                                        gunID, engine::net::PlayerRef{Net().LocalPlayer()->actorNumber()});
        });
    }
    std::vector<std::string> warnings[3];
};

TEST_F(DamageGuardTest, OneHitDealsAtMostTheWeaponsHeadShotOrTheLargestBlast) {
    // The shipped catalogue: rifle 22, sniper 90, grenade 120, launcher 100, molotov 10.
    Do(0, [] {
        const std::tuple<DamageCause, int, int> cases[] = {
            {DamageCause::Player, 0, 110}, {DamageCause::Bot, 5, 450},      {DamageCause::Player, 99, 0},
            {DamageCause::Explosion, 7, 120}, {DamageCause::Fire, 9, 120}, {DamageCause::FallDamage, 103, -1},
        };
        for (const auto& [cause, gun, most] : cases)
            EXPECT_EQ(kx_DamageGuard::MaxDamage(cause, gun), most) << static_cast<int>(cause) << " " << gun;
    });
}

// Hits that claim more than the weapon deals, or that only the body's own machine may report: nothing
// changes on any machine, and each sender's first refusal of a kind is logged once.
TEST_F(DamageGuardTest, HitsBeyondTheWeaponOrFromTheWrongMachineChangeNothing) {
    const std::tuple<int, int, DamageCause, int, const char*> cases[] = {
        {0, 100000, DamageCause::Player, 0, "more than weapon 0 deals in one hit (110)"},
        {0, 451, DamageCause::Player, 5, "more than weapon 5 deals in one hit (450)"},
        {0, 121, DamageCause::Explosion, 3, "more than weapon 3 deals in one hit (120)"},
        {2, 30, DamageCause::FallDamage, 103, "FallDamage damage comes only from the body's own machine"},
        {2, 30, DamageCause::Map, 0, "Map damage comes only from the body's own machine"},
    };
    for (const auto& [sender, damage, cause, gun, reason] : cases) {
        Report(sender, damage, sender == 0 ? "p0" : "p2", cause, gun);
        Report(sender, damage, sender == 0 ? "p0" : "p2", cause, gun);
    }
    Steps(10);
    EXPECT_TRUE(Everywhere("p1", {100, 50}));
    for (int i = 0; i < 3; ++i)
        for (const auto& [sender, damage, cause, gun, reason] : cases) EXPECT_EQ(Warned(i, reason), 1) << i << ": " << reason;
    // A sniper hit beyond what a rifle deals still counts; the body's own machine reports its falls.
    Report(0, 120, "p0", DamageCause::Player, 5);
    Steps(10);
    EXPECT_TRUE(Everywhere("p1", {30, 0}));
    Report(1, 10, "p1", DamageCause::FallDamage, 103);
    Steps(10);
    EXPECT_TRUE(Everywhere("p1", {20, 0}));
}

// Blows of the master's computer fighters without a weapon (zombies): any number at once, each at most
// the largest head shot; from another machine such a blow is refused.
TEST_F(DamageGuardTest, TheMastersBlowsWithoutAWeaponAreHeldToTheLargestHeadShotAtAnyRate) {
    for (int n = 0; n < 4; ++n) Report(0, 10, "Zombie", DamageCause::Bot, -1);
    Report(0, 601, "Zombie", DamageCause::Bot, -1);  // the grenade's 120, as a head shot: 600
    Report(2, 10, "Zombie", DamageCause::Bot, -1);
    Steps(10);
    EXPECT_TRUE(Everywhere("p1", {100, 10}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Warned(i, "601 damage is more than weapon -1 deals in one hit (600)"), 1) << i;
        EXPECT_EQ(Warned(i, "from actor 3: 10 damage is more than weapon -1 deals in one hit (0)"), 1) << i;
    }
}

TEST_F(DamageGuardTest, HitsFasterThanTheWeaponFiresAreDropped) {
    // Five rifle hits in one frame: two fit the rate (one shot of slack), three do not.
    for (int shot = 0; shot < 5; ++shot) Hit(0, "p1", HumanBodyBones::Spine, 10);
    Steps(10);
    EXPECT_TRUE(Everywhere("p1", {100, 30}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Warned(i, "hits come faster than weapon 0 fires"), 1) << i;
    // At the rifle's rate (10 shots a second) every hit counts again, on every machine.
    for (int shot = 0; shot < 3; ++shot) {
        Steps(6);
        Hit(0, "p1", HumanBodyBones::Spine, 10);
    }
    Steps(10);
    EXPECT_TRUE(Everywhere("p1", {100, 0}));
    // A shotgun's pellets land together: ten hits of one shot count.
    for (int pellet = 0; pellet < 10; ++pellet) Hit(2, "p1", HumanBodyBones::Spine, 1, 4);
    Steps(10);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Warned(i, "weapon 4"), 0) << i;
    EXPECT_TRUE(Everywhere("p1", {90, 0}));
    // Each weapon has its own rate: a sniper shot right after a run of rifle hits counts.
    Hit(0, "p1", HumanBodyBones::Spine, 10, 5);
    Steps(10);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Warned(i, "weapon 5"), 0) << i;
    EXPECT_TRUE(Everywhere("p1", {80, 0}));
}

}  // namespace
