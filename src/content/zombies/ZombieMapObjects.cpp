/*
 * Places a map's zombie spawn points and animation triggers in the scene, then passes the map on
 * to BuildZombieDefences. The spawn point handler and the reward spawner share one root object
 * with a network view, and the points and triggers become its children. The handler is added
 * before the first point is created, so it is already there when the points appear.
 */
#include "content/zombies/ZombieMapObjects.h"

#include "content/Layers.h"
#include "content/zombies/ZombieDefences.h"
#include "modes/zombies/kx_ZMRewardSpawner.h"
#include "modes/zombies/kx_ZombieAnimationTrigger.h"
#include "modes/zombies/kx_ZombieSpawnPoint.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"

using namespace engine;

namespace content::zombies {

void BuildZombieMapObjects(const maps::MapFile& map) {
    GameObject* root = GameObject::Create("Zombie Spawn Points");
    // The id is a constant and not handed out at run time, so the root has the same id wherever
    // the map is built, and network messages for it find the matching object.
    root->AddComponent<net::NetworkView>()->SetViewId(kRewardSpawnerViewId);
    root->AddComponent<Vantor::kx_ZombieSpawnPointHandler>();
    root->AddComponent<Vantor::kx_ZMRewardSpawner>();
    for (std::size_t i = 0; i < map.zombieSpawns.size(); ++i) {
        GameObject* point = GameObject::Create("Zombie Spawn " + std::to_string(i + 1));
        point->transform()->SetParent(root->transform());
        // Sets the world pose after parenting, so the map's coordinates apply directly whatever
        // the root's own pose.
        point->transform()->SetPositionAndRotation(map.zombieSpawns[i].position,
                                                   Quaternion::Euler(map.zombieSpawns[i].rotation));
        point->AddComponent<Vantor::kx_ZombieSpawnPoint>();
    }
    for (std::size_t i = 0; i < map.zombieAnimationTriggers.size(); ++i) {
        const maps::MapZombieAnimationTrigger& entry = map.zombieAnimationTriggers[i];
        GameObject* object = GameObject::Create("Zombie Animation Trigger " + std::to_string(i + 1));
        object->transform()->SetParent(root->transform());
        object->transform()->SetPositionAndRotation(entry.position, Quaternion::Euler(entry.rotation));
        // The volume covers open space, so it is put on the layer that raycasts skip by default;
        // otherwise shots or camera rays could stop at it. As a trigger it does not block movement
        // either.
        object->SetLayer(layers::kIgnoreRaycast);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(entry.size);
        box->SetIsTrigger(true);
        auto* trigger = object->AddComponent<Vantor::kx_ZombieAnimationTrigger>();
        trigger->animationToTrigger = entry.animation;
        trigger->animationLength = entry.length;
        trigger->lookDirection = entry.lookDirection;
    }
    // Runs even when the map has no spawn points, since barricades and areas are independent of
    // them.
    BuildZombieDefences(map);
    if (!map.zombieSpawns.empty())
        Debug::LogFormat("Zombie map objects: {0} spawn points, {1} animation triggers", map.zombieSpawns.size(),
                         map.zombieAnimationTriggers.size());
}

}  // namespace content::zombies
