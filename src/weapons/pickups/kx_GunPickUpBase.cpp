/*
 * Resolves a pickup's gun id to its catalogue entry and times the pickup's removal.
 */
#include "weapons/pickups/kx_GunPickUpBase.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/core/GameObject.h"

namespace Vantor {

const kx_GunInfo* kx_GunPickUpBase::GunInfo() {
    // The cached copy counts only for the id it was read for, so assigning a new GunID makes the
    // next call look again.
    if (_gunInfo && cachedFor_ == GunID) return &*_gunInfo;
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || GunID < 0 || GunID >= static_cast<std::int32_t>(data->AllWeapons.size())) return nullptr;
    _gunInfo = data->AllWeapons[static_cast<std::size_t>(GunID)];
    cachedFor_ = GunID;
    return &*_gunInfo;
}

void kx_GunPickUpBase::DestroyAfter(float delay) {
    engine::Ref<engine::GameObject> target(gameObject());
    // The reference lets the delayed call do nothing if the object is gone by then.
    kx_Extensions::InvokeAfter(this, delay, [target] {
        if (engine::GameObject* go = target.get()) engine::Destroy(go);
    });
}

}  // namespace Vantor
