/*
 * Turns a key press or the touch button into a thrown drop caller. Both inputs meet in
 * DispatchThrow, which checks the stock and picks the kit, and ThrowCaller then spawns the
 * template, hands it the kit and delay, and pushes it forward.
 */
#include "match/level/kx_ThrowKits.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "match/level/kx_DropCaller.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/loadouts/kx_ClassManager.h"

namespace Vantor {

kx_PlayerReferences* kx_ThrowKits::References() {
    // Looked up on first use and again whenever the reference is empty.
    if (!references_) references_ = GetComponent<kx_PlayerReferences>();
    return references_.get();
}

void kx_ThrowKits::Start() {
    CurrentPlayerClass = kx_Extensions::GetSavePlayerClass();
    // This sets the count outright, so kits added before Start would be lost.
    remaingKits = AmountOfKits;
}

void kx_ThrowKits::OnEnable() {
    kx_Behaviour::OnEnable();
    kitButton_ = kx_TouchHelper::OnKit.Add(this, [this] { DispatchThrow(); });
}

void kx_ThrowKits::OnDisable() {
    kx_Behaviour::OnDisable();
    // The id kept from OnEnable removes exactly that handler, so the button no longer reaches a
    // disabled component.
    kx_TouchHelper::OnKit.Remove(kitButton_);
    kitButton_ = 0;
}

void kx_ThrowKits::OnUpdate() {
    const kx_GameData* data = kx_GameData::Instance();
    // While the player is typing in the chat, the throw key is just a letter.
    if (data && data->isChating) return;
    if (kx_GameInput::ThrowKit(GameInputType::Down)) DispatchThrow();
}

void kx_ThrowKits::DispatchThrow() {
    if (remaingKits < 1 || DropCallerPrefab.empty()) return;
    kx_ClassManager* classes = kx_ClassManager::Instance();
    ThrowCaller(classes ? classes->ClassKit : 0);
}

void kx_ThrowKits::ThrowCaller(int kitID) {
    // The count is not checked here, so callers other than DispatchThrow must make sure a kit
    // remains.
    remaingKits -= 1;
    engine::Transform* self = transform();
    kx_PlayerReferences* hub = References();
    engine::Transform* view = hub ? hub->PlayerCameraTransform() : nullptr;
    const engine::Vector3 forward = view ? view->forward() : self->forward();
    // For a player at the origin facing +Z, a distance of 1 gives (0, 1, 1): one unit ahead and
    // one up.
    const engine::Vector3 at = self->position() + forward * dropInstanceDistance + self->up();
    engine::GameObject* caller = engine::Templates::Instantiate(DropCallerPrefab, at, engine::Quaternion::identity());
    if (!caller) return;
    if (auto* setUp = caller->GetComponentInChildren<kx_DropCallerBase>(true)) {
        kx_DropCallerBase::DropData data;
        data.KitID = kitID;
        data.Delay = CallDelay;
        setUp->SetUp(data);
    }
    if (auto* body = caller->GetComponent<engine::Rigidbody>()) body->AddForce(forward * ForceImpulse);
    if (SpawnSound) engine::AudioSource::PlayClipAtPoint(SpawnSound, self->position(), 1.0f);
}

}  // namespace Vantor
