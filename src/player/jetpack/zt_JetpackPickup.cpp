/*
 * Moves a standing pickup and reports the local player's touch. AfterSpawnSetup must run first, as
 * it sets the bobbing range and the manager that OnTriggerEnter asks. The pickup does not remove
 * itself; the manager does so when the room's answer arrives.
 */
#include "player/jetpack/zt_JetpackPickup.h"

#include <algorithm>

#include "match/flow/kx_GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/jetpack/JettpackVisual.h"
#include "player/jetpack/zt_JetpackPickupPointsManager.h"

namespace Vantor {

void zt_JetpackPickup::AfterSpawnSetup(int randomJetpack, zt_JetpackPickupPointsManager* manager) {
    _randomJetPack = randomJetpack;
    _manager = manager;
    // The present position becomes the lowest point of the bob, so the pickup must already stand
    // at its place.
    _originPosition = transform()->localPosition();
    _targetPosition = _originPosition + engine::Vector3::up() * amount;
    _setup = true;
    StartCoroutine(Bob(), "Bob");
}

engine::Routine zt_JetpackPickup::Bob() {
    // Up to the target and back, each way taking `speed` seconds, forever.
    for (bool up = true;; up = !up) {
        const engine::Vector3 from = up ? _originPosition : _targetPosition;
        const engine::Vector3 to = up ? _targetPosition : _originPosition;
        float progress = 0;
        while (progress < 1) {
            // With speed 4 and frames of 0.02 s, progress grows by 0.005, so one way takes about
            // 200 frames. The floor under speed prevents a division by zero, and the cap at 1 ends
            // each way exactly on its end point.
            progress = std::min(1.0f, progress + engine::Time::deltaTime() / std::max(speed, 1e-4f));
            transform()->SetLocalPosition(engine::Vector3::Lerp(from, to, progress));
            co_await engine::NextFrame();
        }
    }
}

void zt_JetpackPickup::OnUpdate() {
    if (_setup) transform()->Rotate(engine::Vector3::up(), rotateSpeed * engine::Time::deltaTime());
}

void zt_JetpackPickup::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* object = other.gameObject();
    if (!object->CompareTag("Player")) return;
    kx_GameManager* gm = kx_GameManager::Instance();
    engine::GameObject* local = gm ? gm->LocalPlayer.get() : nullptr;
    // The collider may sit on a child of the player, so its root is compared. Other players'
    // bodies are ignored here, each being left to its own machine.
    if (!local || object->transform()->root() != local->transform()) return;
    if (JettpackVisual* visual = local->GetComponentInChildren<JettpackVisual>(true))
        if (visual->IsJetpackAlreadyEquipped()) return;
    if (zt_JetpackPickupPointsManager* manager = _manager.get()) manager->RequestPickUp(*this);
}

}  // namespace Vantor
