// Three clients on the in-process room service, each with a spawned player
// made by network creation of the player templates: shots that reach the
// other machines, a head hit, and explosions that spare or hurt by team.

#include "WeaponsScenario.h"

using namespace Vantor;
using WeaponsScenarioTest = weaponstest::WeaponsScenario;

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
        kx_Gun* shotgun = LocalGuns()->AllGuns[4].get();
        before = shotgun->bulletsLeft();
        // No spread: every pellet flies level and is still in the air when counted.
        shotgun->spreadMinMax = shotgun->defaultSpreadRange = engine::Vector2(0, 0);
        shotgun->spread = 0;
    });
    Steps(2);
    Do(0, [] { LocalGuns()->AllGuns[4]->OnFire(); });
    Steps(10);
    EXPECT_EQ(Get<int>(0, [] { return LocalGuns()->AllGuns[4]->bulletsLeft(); }), before - 1);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(Get<int>(i, [] { return weaponstest::RemoteBullets(); }), 10) << "client " << i;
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
