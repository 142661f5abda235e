#pragma once
// A weapon model's fire effect, played instead of the muzzle flash.

#include "platform/core/Engine.h"

namespace Vantor {

class kx_WeaponFXBase : public engine::Behaviour {
public:
    virtual void PlayFireFX() = 0;
};

}  // namespace Vantor
