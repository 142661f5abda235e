#pragma once
// Builds offline rooms; `forceOffline` plays the room offline whatever the connection.

#include "platform/core/Engine.h"

namespace Vantor {

class kx_OfflineRoom : public engine::Behaviour {
public:
    // The offline room builder of the loaded scenes, or null.
    static kx_OfflineRoom* Instance();

    bool forceOffline = false;
};

}  // namespace Vantor
