/*
 * Places one reusable bullet hole, which rests hidden under a default parent until it is shown,
 * moved to a hit, scaled and attached to the object that was hit. SetScaleVariation reads the
 * parent that SetToHit stored, so it has to come later in the chain.
 */
#include "weapons/fx/kx_BulletDecal.h"

#include "platform/math/Random.h"
#include "platform/render/Renderer.h"

namespace Vantor::Runtime::Level {

void kx_BulletDecal::Awake() {
    cachedTransform_ = transform();
    cachedObject_ = gameObject();
    if (!meshRender) meshRender = GetComponentInChildren<engine::Renderer>(true);
}

kx_BulletDecalBase* kx_BulletDecal::Init(engine::Transform* parent) {
    defaultParent = parent;
    transform()->SetParent(parent, false);
    gameObject()->SetActive(false);
    return this;
}

kx_BulletDecalBase* kx_BulletDecal::SetDecalMaterial(std::shared_ptr<engine::Material> material) {
    gameObject()->SetActive(true);
    // A null material leaves the renderer's current one in place; the decal is shown all the same.
    if (engine::Renderer* r = meshRender.get(); r && material) r->SetSharedMaterial(std::move(material));
    return this;
}

kx_BulletDecalBase* kx_BulletDecal::SetToHit(const engine::RaycastHit& hit, bool asPendingParent) {
    engine::Transform* t = transform();
    t->SetPosition(hit.point);
    t->SetRotation(engine::Quaternion::LookRotation(-hit.normal));
    if (asPendingParent) pendingParent = hit.transform();
    return this;
}

kx_BulletDecalBase* kx_BulletDecal::SetScaleVariation(const engine::Vector3& baseScale, const engine::Vector2& range) {
    engine::Transform* t = transform();
    // Detached first so that the local scale set next is also the world scale, whatever the
    // parent's own scale is.
    t->SetParent(nullptr, true);
    t->SetLocalScale(baseScale * engine::Random::Range(range.x, range.y));
    t->SetParent(pendingParent ? pendingParent.get() : defaultParent.get(), true);
    return this;
}

void kx_BulletDecal::BackToOrigin() {
    transform()->SetParent(defaultParent.get(), false);
    pendingParent.reset();
    gameObject()->SetActive(false);
}

}  // namespace Vantor::Runtime::Level
