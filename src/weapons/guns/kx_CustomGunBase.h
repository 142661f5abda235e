#pragma once
// A component that replaces a gun's own fire path (the grenade launcher is
// the one shipped): the gun hands itself over once set up, then forwards its
// fire requests; a remote copy of the weapon forwards the shots it receives.

#include "platform/core/Engine.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class kx_Gun;
class kx_NetworkGun;

class kx_CustomGunBase : public engine::Behaviour {
public:
    virtual void Initialitate(kx_Gun* gun) = 0;
    virtual void OnFireDown() = 0;
    virtual void TPFire(kx_NetworkGun* tpWeapon, const engine::net::NetHashtable& data) = 0;
};

}  // namespace Vantor
