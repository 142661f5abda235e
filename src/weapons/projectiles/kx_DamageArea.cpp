/*
 * Turns bodies entering and leaving a trigger volume into damage on their health managers, either
 * as one hit or as a burn that repeats until it is cancelled. A burn with a known attacker carries
 * a copy of the record built by SetInfo, so SetInfo has to run before the first body enters;
 * without it the burn names nobody. AllHitted holds the bodies burning from such a fire, which
 * lets exit and disable end what entry began.
 */
#include "weapons/projectiles/kx_DamageArea.h"

#include <algorithm>

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/physics/Collider.h"
#include "player/health/DamageData.h"
#include "player/health/kx_PlayerHealthManagerBase.h"

namespace Vantor {

using Repeting = kx_PlayerHealthManagerBase::RepetingDamageInfo;

void kx_DamageArea::SetInfo(const std::string& from, bool network) {
    isPlayerCaused = true;
    isNetwork = network;
    cacheInformation = std::make_shared<DamageData>();
    cacheInformation->Actor = kx_RoomNetwork::LocalPlayer();
    cacheInformation->From = from;
}

bool kx_DamageArea::InList(const kx_PlayerHealthManagerBase* health) const {
    return std::any_of(AllHitted.begin(), AllHitted.end(), [health](const auto& r) { return r.get() == health; });
}

// Also sweeps out references whose body is already gone, so the list does not gather dead entries.
void kx_DamageArea::RemoveFromList(const kx_PlayerHealthManagerBase* health) {
    AllHitted.erase(std::remove_if(AllHitted.begin(), AllHitted.end(),
                                   [health](const auto& r) { return !r || r.get() == health; }),
                    AllHitted.end());
}

void kx_DamageArea::StartPlayerCausedBurn(kx_PlayerHealthManagerBase* health) {
    if (!cacheInformation) cacheInformation = std::make_shared<DamageData>();
    cacheInformation->Direction = transform()->position();
    if (const kx_GameData* game = kx_GameData::Instance()) {
        const int id = game->GetWeaponID("Molotov");
        // An id below 1 counts as not found, and the record then keeps the GunID it had.
        if (id >= 1) cacheInformation->GunID = id;
    }
    auto info = std::make_shared<Repeting>();
    info->Damage = Damage;
    info->Rate = 1;
    // Each burn owns a copy of the record, because the cached one is written again when the next
    // body enters.
    info->DamageData = std::make_shared<DamageData>(*cacheInformation);
    health->DoRepetingDamage(info);
    AllHitted.emplace_back(health);
}

void kx_DamageArea::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* object = other.gameObject();
    if (object->CompareTag("Player")) {
        auto* health = object->GetComponent<kx_PlayerHealthManagerBase>();
        if (!health) return;
        if (m_Type == AreaType::OneTime) {
            DamageData record;
            record.Damage = Damage;
            record.Direction = transform()->position();
            record.Cause = DamageCause::Fire;
            health->DoDamage(record);
        } else if (!isPlayerCaused) {
            auto info = std::make_shared<Repeting>();
            info->Damage = Damage;
            info->Rate = 1;
            health->DoRepetingDamage(info);
        } else {
            StartPlayerCausedBurn(health);
        }
    } else if (object->CompareTag("AI") && isPlayerCaused && !isNetwork) {
        // An AI collider may be one part of a larger body, so health is looked up on the root. The
        // InList test keeps a second part of the same body from starting a second burn.
        auto* health = other.transform()->root()->gameObject()->GetComponent<kx_PlayerHealthManagerBase>();
        if (health && !InList(health)) StartPlayerCausedBurn(health);
    }
}

void kx_DamageArea::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* object = other.gameObject();
    if (object->CompareTag("Player")) {
        auto* health = object->GetComponent<kx_PlayerHealthManagerBase>();
        if (!health) return;
        if (m_Type == AreaType::Repeting) health->CancelRepetingDamage();
        RemoveFromList(health);
    } else if (object->CompareTag("AI") && !isNetwork) {
        auto* health = other.transform()->root()->gameObject()->GetComponent<kx_PlayerHealthManagerBase>();
        if (!health || !InList(health)) return;
        RemoveFromList(health);
        if (m_Type == AreaType::Repeting) health->CancelRepetingDamage();
    }
}

void kx_DamageArea::OnDisable() {
    cacheInformation.reset();
    // The loop runs over a copy, so a change to AllHitted while a burn is being cancelled cannot
    // invalidate the iteration.
    for (const auto& ref : std::vector<engine::Ref<kx_PlayerHealthManagerBase>>(AllHitted))
        if (auto* health = ref.get()) health->CancelRepetingDamage();
}

}  // namespace Vantor
