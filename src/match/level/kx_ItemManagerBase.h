#pragma once
// The scene's table of network items by name and their respawn timers.

#include <string>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_NetworkItem;

class kx_ItemManagerBase : public kx_Behaviour {
public:
    // The scene's item manager, found on first use and kept while it lives.
    static kx_ItemManagerBase* Instance();

    virtual void RespawnAfter(kx_NetworkItem* item, float delay) = 0;
    virtual void PoolItem(const std::string& name, kx_NetworkItem* item) = 0;
};

}  // namespace Vantor
