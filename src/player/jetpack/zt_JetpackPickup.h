#pragma once
// A jetpack lying on the map: it bobs up and down and spins; the local
// player walking into it (without a jetpack yet) asks the points manager to
// take it.

#include <functional>

#include "foundation/types/KitEnums.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class zt_JetpackPickupPointsManager;

class zt_JetpackPickup : public kx_Behaviour {
    KX_BEHAVIOUR(zt_JetpackPickup)
public:
    float amount = 1;       // bobbing height
    float speed = 4;        // seconds per half bob
    float rotateSpeed = 4;  // degrees per second about the up axis
    engine::Vector3 _originPosition;
    engine::Vector3 _targetPosition;
    bool _setup = false;
    int _randomJetPack = -1;
    engine::Ref<zt_JetpackPickupPointsManager> _manager;
    Team _team = Team::All;
    std::function<void()> callback;

    void AfterSpawnSetup(int randomJetpack, zt_JetpackPickupPointsManager* manager);
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Bob();
};

}  // namespace Vantor
