#include "weapons/guns/kx_NetworkGun.h"

#include "foundation/config/kx_GameData.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/kx_Gun.h"

namespace Vantor {

const kx_GunInfo& kx_NetworkGun::Info() {
    if (hasInfo_) return info_;
    static const kx_GunInfo none;
    kx_GameData* data = kx_GameData::Instance();
    if (!LocalGun) {
        engine::Debug::LogError("This tpv weapon: " + gameObject()->name() + " has not been defined!");
        if (!data || data->AllWeapons.empty()) return none;
        return data->GetWeapon(0);
    }
    if (!data || data->AllWeapons.empty()) return none;
    info_ = data->GetWeapon(LocalGun.get()->GunID);
    hasInfo_ = true;
    return info_;
}

std::int32_t kx_NetworkGun::GetWeaponID() {
    if (WeaponID == -1 && LocalGun) WeaponID = LocalGun.get()->GunID;
    return WeaponID;
}

kx_PlayerNetwork* kx_NetworkGun::PlayerSync() {
    if (!psLooked_) {
        psLooked_ = true;
        m_PS = transform()->root()->gameObject()->GetComponent<kx_PlayerNetwork>();
    }
    return m_PS.get();
}

void kx_NetworkGun::SetUpType() {
    if (kx_PlayerNetwork* sync = PlayerSync()) sync->SetNetworkWeapon(Info().Type, this);
}

void kx_NetworkGun::Fire(const engine::Vector3&, const engine::Vector3&) {
    if (!LocalGun) return;
    ++firedCount_;
}

void kx_NetworkGun::KnifeFire() {
    if (!LocalGun) return;
    ++firedCount_;
}

void kx_NetworkGun::GrenadeFire(float, const engine::Vector3&, const engine::Quaternion&, const engine::Vector3&) {
    if (!LocalGun) return;
    ++firedCount_;
}

bool kx_NetworkGun::FireCustomLogic(const engine::net::NetHashtable&) { return false; }

void kx_NetworkGun::DesactiveGrenade(bool) {}

}  // namespace Vantor
