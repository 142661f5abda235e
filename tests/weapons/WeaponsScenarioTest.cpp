// Three clients on the in-process room service, each with a spawned player
// made by network creation of the player templates: shots that reach the
// other machines, a head hit, and explosions that spare or hurt by team.

#include "../foundation/FacadeScenario.h"

#include "content/player/PlayerTemplates.h"
#include "content/weapons/WeaponContent.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/flow/kx_GameManager.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/core/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_NetworkGun.h"
#include "weapons/projectiles/kx_ExplosionBase.h"
#include "weapons/projectiles/kx_Projectile.h"

using namespace Vantor;

namespace {

class WeaponsScenarioTest : public foundationtest::FacadeScenario {
protected:
    // Three players: client 0 (master) and client 1 on Team1, client 2 on Team2,
    // standing at the given positions, spawn protection over.
    void Spawn(const std::vector<engine::Vector3>& at) {
        Start(3, [](int, engine::Engine&) {
            content::player::RegisterTemplates();
            content::weapons::RegisterTemplates();
            engine::GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
            auto* floor = engine::GameObject::Create("Floor");
            floor->transform()->SetPosition({0, -0.5f, 0});
            floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
            content::weapons::AddWeaponPools();
            engine::GameObject::Create("Room Menu")->AddComponent<kx_RoomMenu>();
            engine::GameObject::Create("Touch Controls")->AddComponent<kx_TouchHelper>();
            engine::GameObject::Create("Game Manager")->AddComponent<kx_GameManager>();
        });
        AllInRoom({{PropertiesKeys::GameMode, engine::net::NetValue(std::string("TDM"))},
                   {PropertiesKeys::RoomFriendlyFire, engine::net::NetValue(false)}});
        const Team teams[] = {Team::Team1, Team::Team1, Team::Team2};
        for (int i = 0; i < 3; ++i)
            Do(i, [&, i] { kx_Extensions::SetPlayerTeam(kx_RoomNetwork::LocalPlayer(), teams[i]); });
        Steps(10);
        for (int i = 0; i < 3; ++i)
            Do(i, [&, i] {
                ASSERT_TRUE(kx_GameManager::Instance()->InstancePlayer(
                    i == 2 ? content::player::kPlayerTeam2 : content::player::kPlayerTeam1, at[static_cast<std::size_t>(i)],
                    engine::Quaternion::identity(), teams[i]));
            });
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < 3; ++i)
                if (Get<int>(i, [] { return static_cast<int>(engine::FindObjectsOfType<kx_PlayerReferences>().size()); }) != 3)
                    return false;
            return true;
        }));
        for (int i = 0; i < 420; ++i) harness->Step(1.0f / 60.0f);  // spawn protection (5 s) ends everywhere
        for (int i = 0; i < 3; ++i) Do(i, [] { LocalGuns()->isGameStarted = true; });
    }

    static kx_GunManager* LocalGuns() { return kx_GameManager::Instance()->LocalPlayerReferences->gunManager.get(); }
    // Health plus armour of client `owner`'s player as client `viewer` sees it.
    int Life(int viewer, int owner) {
        const std::string name = "p" + std::to_string(owner);
        return Get<int>(viewer, [&] {
            engine::GameObject* go = engine::GameObject::Find(name);
            auto* health = go ? go->GetComponent<kx_PlayerHealthManagerBase>() : nullptr;
            return health ? health->GetHealth() + health->GetArmor() : -1;
        });
    }
    std::vector<int> LifeEverywhere(int owner) { return {Life(0, owner), Life(1, owner), Life(2, owner)}; }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) harness->Step(1.0f / 60.0f);
    }
    // A thrown grenade of client `thrower` going off at once at the position.
    static void GrenadeAt(const engine::Vector3& at, const std::shared_ptr<VantorPlayer>& actor) {
        engine::GameObject* g = engine::Templates::Instantiate("Grenade Projectile", at, engine::Quaternion::identity());
        auto* p = g->GetComponent<kx_Projectile>();
        p->TimeToExploit = 1;
        p->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        BulletData record;
        record.WeaponID = 3;
        record.WeaponName = "Grenade";
        record.Damage = 60;
        record.VantorActor = actor;
        p->InitProjectile(record);
    }
};

}  // namespace

TEST_F(WeaponsScenarioTest, AShotgunShotTakesOneShellAndTheOthersReplayItsPellets) {
    Spawn({{0, 0, 0}, {5, 0, 0}, {-5, 0, 0}});
    // The copies of client 0's player carry a third-person shotgun paired with the copy's own gun;
    // setting itself up makes it the weapon the owner's shots replay on.
    for (int i = 1; i < 3; ++i)
        Do(i, [] {
            engine::GameObject* copy = engine::GameObject::Find("p0");
            auto* hub = copy->GetComponent<kx_PlayerReferences>();
            auto* tp = copy->AddComponent<kx_NetworkGun>();
            tp->LocalGun = hub->gunManager->AllGuns[4];
            tp->SetUpType();
            EXPECT_EQ(hub->playerNetwork->CurrenGun.get(), tp);
        });
    int before = 0;
    Do(0, [&] {
        LocalGuns()->ChangeToInstant(4);
        before = LocalGuns()->AllGuns[4]->bulletsLeft();
    });
    Steps(2);
    Do(0, [] { LocalGuns()->AllGuns[4]->OnFire(); });
    Steps(10);
    EXPECT_EQ(Get<int>(0, [] { return LocalGuns()->AllGuns[4]->bulletsLeft(); }), before - 1);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(Get<int>(i, [] { return engine::GameObject::Find("p0")->GetComponent<kx_NetworkGun>()->FiredCount(); }),
                  10)
            << "client " << i;
}

TEST_F(WeaponsScenarioTest, ARifleHitOnACopysHeadCostsFiveTimesTheCatalogueDamageEverywhere) {
    Spawn({{0, 0, 0}, {-8, 0, 0}, {0, 0, 10}});
    const int full = Life(2, 2);
    int damage = 0;
    Do(0, [&] {
        kx_GunManager* guns = LocalGuns();
        kx_Gun* rifle = guns->AllGuns[0].get();
        guns->ChangeToInstant(0);
        rifle->MutableInfo().Damage = 4;
        damage = rifle->Damage() * 5;
        rifle->spreadMinMax = rifle->defaultSpreadRange = engine::Vector2(0, 0);
        rifle->spread = 0;
        rifle->bulletDropFactor = 0;
        // Look at the head of client 2's copy (an enemy).
        engine::GameObject* head = nullptr;
        for (engine::Transform* t : engine::GameObject::Find("p2")->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject()->name() == "Head") head = t->gameObject();
        ASSERT_NE(head, nullptr);
        engine::Transform* eye = kx_GameManager::Instance()->LocalPlayerReferences->playerCamera->transform();
        eye->SetRotation(engine::Quaternion::LookRotation(head->transform()->position() - eye->position()));
        engine::Physics::SyncTransforms();
        kx_TouchHelper::Instance()->isAim = true;
    });
    Steps(3);
    Do(0, [] {
        kx_TouchHelper::Instance()->FireDown = true;
    });
    harness->Step(1.0f / 60.0f);
    Do(0, [] { kx_TouchHelper::Instance()->FireDown = false; });
    Steps(30);
    const std::vector<int> expected(3, full - damage);
    EXPECT_EQ(LifeEverywhere(2), expected);
}

TEST_F(WeaponsScenarioTest, InTeamModesAGrenadeSparesTheThrowersTeamMateAndHurtsTheEnemy) {
    Spawn({{0, 0, -6}, {2, 0, 0}, {-2, 0, 0}});
    const int mate = Life(1, 1);
    const int enemy = Life(2, 2);
    Do(0, [] { GrenadeAt({0, 0.3f, 0}, kx_GameManager::Instance()->LocalActor); });
    Seconds(1.5f);
    EXPECT_EQ(LifeEverywhere(1), std::vector<int>(3, mate));
    const std::vector<int> hurt = LifeEverywhere(2);
    EXPECT_LT(hurt[0], enemy);
    EXPECT_EQ(hurt, std::vector<int>(3, hurt[0]));
}

TEST_F(WeaponsScenarioTest, ABotsGrenadeSparesTheBotsTeamNotTheMastersTeam) {
    Spawn({{2, 0, 0}, {-2, 0, 0}, {0, 0, 2}});
    const int team1 = Life(0, 0);
    const int team2 = Life(2, 2);
    Do(0, [] {
        auto bot = std::make_shared<VantorPlayer>();
        bot->Name = "BOT Raven";
        bot->isRealPlayer = false;
        bot->Team = Team::Team2;
        engine::GameObject* go = engine::Templates::Instantiate("Grenade Explosion", {0, 0.3f, 0}, engine::Quaternion::identity());
        BulletData record;
        record.WeaponID = 3;
        record.Damage = 60;
        record.VantorActor = bot;
        go->GetComponent<kx_ExplosionBase>()->InitExplosion(record, bot);
    });
    Seconds(1);
    for (int owner : {0, 1}) {
        const std::vector<int> seen = LifeEverywhere(owner);
        EXPECT_LT(seen[0], team1) << "Team1 player p" << owner;
        EXPECT_EQ(seen, std::vector<int>(3, seen[0]));
    }
    EXPECT_EQ(LifeEverywhere(2), std::vector<int>(3, team2)) << "the bot's own team";
}
