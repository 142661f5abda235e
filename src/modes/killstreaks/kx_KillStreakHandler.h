#pragma once
// The local player's kill-streak abilities: unlocks them as the streak grows,
// uses them from their keys or HUD slots, starts their executers on event 109
// (every machine) and tracks the enemies' minimap markers the UAV reveals.

#include <string>
#include <utility>
#include <vector>

#include "foundation/events/KillInfo.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/update/kx_Behaviour.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetValue.h"
#include "platform/net/Player.h"

namespace Vantor {
class kx_MiniMapItem;
}

namespace Vantor::Addon::KillStreak {

class kx_MissileGust;

class kx_KillStreakHandler : public kx_Behaviour {
    KX_BEHAVIOUR(kx_KillStreakHandler)
public:
    // The handler of the loaded scenes (searched once and cached), or null.
    static kx_KillStreakHandler* Instance();

    std::string singleMissile;  // missile template
    engine::Ref<engine::GameObject> content;
    std::string rocket;  // incoming-missile sound template
    // An enemy actor's transform and its minimap marker.
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Ref<kx_MiniMapItem>>> enemysMiniMapItems;
    int currentStreak = 0;
    int totalAdrenalineShot = 0;  // adrenaline shots taken in this scene
    bool isExecutingAbility = false;
    int activeAUVs = 0;  // running UAVs of the local team
    engine::Ref<kx_MissileGust> currentMissileExecuter;
    std::vector<kx_KillstreakAbilityInfo*> availableAbilities;  // entries of the asset's working copy

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void OnNewKill(int killCount);
    void ConsumeAbility(kx_KillstreakAbilityInfo* ability);
    void Consume(kx_KillstreakAbilityInfo* ability);
    void OnUnlockAbility(kx_KillstreakAbilityInfo* ability);
    bool IsAbilityAvailable(const kx_KillstreakAbilityInfo* ability) const;
    // Event 109 from `sender` (actor number).
    void OnNetworkEvent(const engine::net::NetHashtable& data, std::int32_t sender);
    void SpawnIncomingAudio();
    void OnRemotePlayerSpawn(const kx_EventHandler::PlayerChangeData& change);
    // Not subscribed by themselves: offered for wiring.
    void OnLocalKill(const KillInfo& kill);
    void OnLocalPlayerDeath();

    // The live tracked markers of bodies that are enemies now.
    std::vector<kx_MiniMapItem*> EnemyMarkers();
    // A team mate's body (a bot by its brain, a player by its view's owner).
    bool IsTeamMateBody(engine::Transform* body, bool realPlayer) const;
    // The tracked marker of an enemy transform, or null.
    kx_MiniMapItem* MarkerOf(const engine::Transform* actor) const;
    // Clears isExecutingAbility `delay` seconds from now (a newer use keeps its own clear).
    void ClearExecutingAfter(float delay);

private:
    void StartMissileStrike(const std::vector<engine::Vector3>& points, const engine::net::PlayerPtr& user);
    void StartExecuter(kx_KillstreakAbilityInfo* ability, const engine::net::NetHashtable* data);
    kx_RoomNetwork::CallbackId eventId_ = 0;
    bool subscribed_ = false;
};

}  // namespace Vantor::Addon::KillStreak
