#pragma once
// The jetpack pickups of a map, on a scene object whose network view the
// room's master owns. The master places the first pickups at random free
// points of each group; a player who walks into one takes it; a wearer's
// death places a new one at another free point of the pickup's group.
//
// Every placement and removal goes through the room, in the room's order, to
// every machine (and is kept for later joiners): only the first removal of a
// standing pickup counts and only its sender gets the jetpack, and a
// placement on a point that already holds a pickup is ignored, so that every
// machine agrees on the pickups and on who wears a jetpack.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/core/Routine.h"

namespace Vantor {

class zt_JetpackPickup;
class zt_JetpackPickupPoint;

class zt_JetpackPickupPointsManager : public kx_Behaviour {
    KX_BEHAVIOUR(zt_JetpackPickupPointsManager)
public:
    static constexpr const char* kInstantiatedLog = "Jetpack Instantiated";
    static constexpr float kWearerSearchDelay = 0.5f;

    int totalJetpackPerTeamOne = 1;
    int totalJetpackPerTeamTwo = 1;
    int totalJetpackPerTeamAll = 2;
    std::string pickupTemplate;  // the template a pickup is made from
    std::vector<engine::Ref<zt_JetpackPickupPoint>> jetpackPickupPointsTeamOne;
    std::vector<engine::Ref<zt_JetpackPickupPoint>> jetpackPickupPointsTeamTwo;
    std::vector<engine::Ref<zt_JetpackPickupPoint>> jetpackPickupPointsTeamAll;
    std::map<int, engine::Ref<zt_JetpackPickup>> _jetpackPickupsAll;
    std::map<int, engine::Ref<zt_JetpackPickup>> _jetpackPickupsOne;
    std::map<int, engine::Ref<zt_JetpackPickup>> _jetpackPickupsTwo;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // The handlers of the three remote calls.
    void SpawnJetpack(int index, Team group);
    void RemoveJetpack(int index, Team group, bool fromLocalPlayer);
    void OnPickUpJetpackNetwork(int viewID);

    // The local player walked into a pickup: asks the room to remove it (once).
    void RequestPickUp(zt_JetpackPickup& pickup);
    // A random point among the group's free points (none standing and none
    // this machine has asked for), or -1 when there is none.
    int GetFreePoint(Team group);

private:
    std::vector<engine::Ref<zt_JetpackPickupPoint>>* Points(Team group);
    std::map<int, engine::Ref<zt_JetpackPickup>>* Pickups(Team group);
    void SendSpawn(int index, Team group);
    void OnPickUpJetpack(Team group);
    void OnLocalPlayerDeath();
    void TakeJetpack(Team group);
    engine::Routine ShowWearer(int viewID);

    // Spawns this machine sent that have not come back yet, by group.
    std::map<Team, std::set<int>> pendingSpawns_;
    // Pickups this machine asked to remove that have not gone yet.
    std::set<std::pair<Team, int>> pendingTakes_;
};

}  // namespace Vantor
