#pragma once
// One bullet hole of the scene's decal ring. The calls chain:
//   decal->SetDecalMaterial(m)->SetToHit(hit, true)->SetScaleVariation(scale, range);

#include <memory>

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class Material;
}

namespace Vantor {

class kx_BulletDecalBase : public engine::Behaviour {
public:
    // Parents the decal to its resting place and hides it.
    virtual kx_BulletDecalBase* Init(engine::Transform* parent) = 0;
    // Shows the decal with that material.
    virtual kx_BulletDecalBase* SetDecalMaterial(std::shared_ptr<engine::Material> material) = 0;
    // At the hit point, facing into the surface; the hit object becomes the
    // parent to take when asPendingParent.
    virtual kx_BulletDecalBase* SetToHit(const engine::RaycastHit& hit, bool asPendingParent) = 0;
    // A random size within the range, then onto the pending parent keeping its world placement.
    virtual kx_BulletDecalBase* SetScaleVariation(const engine::Vector3& baseScale, const engine::Vector2& range) = 0;
    // Back to its resting place, hidden.
    virtual void BackToOrigin() = 0;
};

}  // namespace Vantor
