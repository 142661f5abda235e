#pragma once
// What world objects ask of the local player's camera ray: registered
// triggers told when the ray starts and stops looking at them.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "player/camera/DetecableInfo.h"

namespace Vantor {

class kx_CameraRayBase : public kx_Behaviour {
public:
    using DetecableInfo = Vantor::DetecableInfo;

    float ExtraRayDistance = 0;

    virtual bool IsCurrentlyDetecting() const = 0;
    virtual void SetIsCurrentlyDetecting(bool value) = 0;
    virtual std::uint8_t AddTrigger(const DetecableInfo& info) = 0;
    virtual std::uint8_t RemoveTrigger(const DetecableInfo& info) = 0;
    virtual std::uint8_t SetActiver(bool add, std::uint8_t id) = 0;
};

}  // namespace Vantor
