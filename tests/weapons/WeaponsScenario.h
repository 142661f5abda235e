#pragma once
// Three clients on the in-process room service, each with a spawned player
// made by network creation of the player templates, in a team deathmatch
// room: client 0 (master) and client 1 on Team1, client 2 on Team2.

#include "support/FacadeScenario.h"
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
#include "weapons/projectiles/kx_Bullet.h"
#include "weapons/projectiles/kx_ExplosionBase.h"
#include "weapons/projectiles/kx_Projectile.h"
#include "weapons/pickups/kx_GunPickUpManager.h"

namespace weaponstest {

using namespace Vantor;

// Flying bullets of this machine that replay another player's shot.
inline int RemoteBullets() {
    int n = 0;
    for (auto* b : engine::FindObjectsOfType<kx_Bullet>())
        if (b->bulletData() && b->bulletData()->isNetwork) ++n;
    return n;
}

class WeaponsScenario : public foundationtest::FacadeScenario {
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
            content::weapons::AddPickUpManager();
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

}  // namespace weaponstest
