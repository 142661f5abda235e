#pragma once
// The scene's bullet decals as bullets ask for them. Without a decal manager
// in the scene, a request does nothing.

#include "platform/core/Engine.h"
#include "platform/physics/RaycastHit.h"

namespace Vantor {

class kx_BulletDecalManagerBase : public engine::Behaviour {
public:
    // The decal manager of the loaded scenes (searched once and cached), or null.
    static kx_BulletDecalManagerBase* Instance();
    // Asks the scene's decal manager for a decal at the hit.
    static void InstantiateDecal(const engine::RaycastHit& hit);

    // Lays a decal at the hit (nothing for a hit without an object).
    virtual void InstanceDecal(const engine::RaycastHit& hit) = 0;
};

}  // namespace Vantor
