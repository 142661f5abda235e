#pragma once
// The kill camera shown after the local player's death.

#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "platform/net/Player.h"

namespace Vantor {

class kx_KillCamBase : public kx_Behaviour {
public:
    class KillCamInfo {
    public:
        engine::Ref<engine::Transform> Target;
        std::string TargetName;
        int GunID = -1;
        engine::Ref<engine::Transform> FallbackTarget;
        engine::net::PlayerPtr RealPlayer;
    };

    // The kill camera of the loaded scenes (searched once and cached), or null.
    static kx_KillCamBase* Instance();

    virtual void SetActive(bool active) = 0;
    virtual void SetTarget(const KillCamInfo& info) = 0;
};

}  // namespace Vantor
