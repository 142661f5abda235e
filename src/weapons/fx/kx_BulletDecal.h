#pragma once
// A bullet hole: a flat renderer laid on the surface that was hit, following
// that object until it is used again.

#include "weapons/fx/kx_BulletDecalBase.h"

namespace engine {
class Renderer;
}

namespace Vantor::Runtime::Level {

class kx_BulletDecal : public kx_BulletDecalBase {
public:
    engine::Ref<engine::Renderer> meshRender;
    engine::Ref<engine::Transform> defaultParent;
    engine::Ref<engine::Transform> pendingParent;

    void Awake() override;

    kx_BulletDecalBase* Init(engine::Transform* parent) override;
    kx_BulletDecalBase* SetDecalMaterial(std::shared_ptr<engine::Material> material) override;
    kx_BulletDecalBase* SetToHit(const engine::RaycastHit& hit, bool asPendingParent) override;
    kx_BulletDecalBase* SetScaleVariation(const engine::Vector3& baseScale, const engine::Vector2& range) override;
    void BackToOrigin() override;

private:
    engine::Ref<engine::Transform> cachedTransform_;
    engine::Ref<engine::GameObject> cachedObject_;
};

}  // namespace Vantor::Runtime::Level
