#pragma once
// What the player's parts ask of the camera shaker on the local camera rig.

#include <string>

#include "platform/core/Engine.h"

namespace Vantor {

class ShakerPresent;

class kx_CameraShakerBase : public engine::Behaviour {
public:
    virtual void SetShake(ShakerPresent& preset, const std::string& key) = 0;
    virtual void RemoveShake(const std::string& key) = 0;
    virtual void Stop() = 0;
    virtual void SetCurrentAsOriginPosition() = 0;
};

}  // namespace Vantor
