#pragma once
// The grenade launcher: replaces its gun's fire path with a rocket launched
// from the muzzle along the camera, whose explosion radius travels in the
// record's impact force; the other machines replay it from the payload of
// "RPCFireCustom" ("position", "rotation").

#include "weapons/guns/kx_CustomGunBase.h"

namespace Vantor {

class kx_GrenadeLauncher : public kx_CustomGunBase {
public:
    float explosionRadious = 10;
    engine::Ref<kx_Gun> FPWeapon;
    engine::Ref<kx_NetworkGun> TPWeapon;

    void Initialitate(kx_Gun* gun) override;
    void OnFireDown() override;
    // A remote shot; a payload with values of other types (or not finite) is dropped.
    void TPFire(kx_NetworkGun* tpWeapon, const engine::net::NetHashtable& data) override;

    void Shoot();

private:
    engine::GameObject* CreateProjectile(kx_Gun& gun, const engine::Vector3& position,
                                         const engine::Quaternion& rotation);
};

}  // namespace Vantor
