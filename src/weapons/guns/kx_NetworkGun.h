#pragma once
// A third-person weapon model on a player body: on other machines the
// visible weapon of that player, replaying the owner's shots (visual only).
// Paired on the template with the first-person gun of the same weapon.

#include <cstdint>

#include "foundation/config/kx_GunInfo.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class kx_Gun;
class kx_PlayerNetwork;

class kx_NetworkGun : public engine::Behaviour {
public:
    engine::Ref<kx_Gun> LocalGun;
    std::int32_t WeaponID = -1;

    // The paired gun's catalogue entry (entry 0, with an error, without a pair).
    const kx_GunInfo& Info();
    // The paired gun's id, cached; -1 without a pair.
    std::int32_t GetWeaponID();
    // The player network component on the body's root (looked up once).
    kx_PlayerNetwork* PlayerSync();

    // Announces the weapon to the body.
    void SetUpType();

    // Replays of the owner's shots; nothing without a paired gun.
    void Fire(const engine::Vector3& hitPoint, const engine::Vector3& inacuracity);
    void KnifeFire();
    void GrenadeFire(float spread, const engine::Vector3& position, const engine::Quaternion& rotation,
                     const engine::Vector3& direction);
    bool FireCustomLogic(const engine::net::NetHashtable& data);
    void DesactiveGrenade(bool active);

    // Shots replayed (visible effects come with the weapon effects).
    int FiredCount() const { return firedCount_; }

private:
    bool hasInfo_ = false;
    kx_GunInfo info_;
    engine::Ref<kx_PlayerNetwork> m_PS;
    bool psLooked_ = false;
    int firedCount_ = 0;
};

}  // namespace Vantor
