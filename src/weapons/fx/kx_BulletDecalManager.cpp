/*
 * Keeps a ring of decals made from a template and, for a hit, steps to the next slot, then
 * dresses, places and scales the decal there. Start and InstanceDecal both go through Init, so a
 * hit that comes before Start still finds the ring.
 */
#include "weapons/fx/kx_BulletDecalManager.h"

#include "foundation/config/kx_GameData.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "weapons/fx/kx_BulletDecalBase.h"

namespace Vantor::Runtime::Level {

void kx_BulletDecalManager::Start() { Init(); }

kx_BulletDecalBase* kx_BulletDecalManager::MakeDecal() {
    engine::GameObject* go = engine::Templates::Instantiate(decalTemplate);
    kx_BulletDecalBase* decal = go ? go->GetComponent<kx_BulletDecalBase>() : nullptr;
    if (!decal) {
        if (go) engine::Destroy(go);
        engine::Debug::LogError("The decal template '" + decalTemplate + "' carries no bullet decal.");
        return nullptr;
    }
    return decal->Init(transform());
}

void kx_BulletDecalManager::Init() {
    if (initialized_) return;
    // Set before the work, so a ring that is turned off or came out short is not attempted again.
    initialized_ = true;
    const kx_GameData* data = kx_GameData::Instance();
    showDecals = data ? data->bulletDecals : showDecals;
    if (!showDecals) return;
    if (!decalList) decalList = kx_BulletDecalList::Load();
    decalPool.clear();
    for (int i = 0; i < maxDecalInstances; ++i) {
        kx_BulletDecalBase* decal = MakeDecal();
        if (!decal) break;
        // Read before a hit has scaled the decal; each later random size is a multiple of this
        // one.
        if (i == 0) decalBaseScale = decal->transform()->localScale();
        decalPool.emplace_back(decal);
    }
}

void kx_BulletDecalManager::InstanceDecal(const engine::RaycastHit& hit) {
    Init();
    if (!hit.transform() || !showDecals || decalPool.empty()) return;
    // Starting from -1, the first hit takes slot 0; in a ring of 100, slot 99 is followed by slot
    // 0.
    currentPool = (currentPool + 1) % static_cast<int>(decalPool.size());
    engine::Ref<kx_BulletDecalBase>& slot = decalPool[static_cast<std::size_t>(currentPool)];
    // A decal attached to a hit object is destroyed along with it, so its slot is refilled here on
    // its next turn.
    if (!slot || slot->isDestroying()) slot = MakeDecal();
    kx_BulletDecalBase* decal = slot.get();
    if (!decal) return;
    const kx_BulletDecalList::SurfaceDecal* entry = decalList ? decalList->GetDecalForTag(hit.transform()) : nullptr;
    const engine::Vector2 range = entry ? entry->SizeRange : engine::Vector2{1, 1};
    decal->SetDecalMaterial(entry ? entry->GetMaterial() : nullptr)
        ->SetToHit(hit, true)
        ->SetScaleVariation(decalBaseScale, range);
}

}  // namespace Vantor::Runtime::Level
