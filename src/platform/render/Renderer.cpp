/*
 * Manages a renderer's materials and works out its world bounds and visibility. Materials stay
 * shared until material() or materials() replaces them with copies, and a flag per slot records
 * which are already this renderer's own. Visibility places the local bounds in the world and tests
 * them against the client's cameras.
 */
#include "platform/render/Renderer.h"

#include "platform/render/MeshFilter.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderService.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        instanced_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // The flags must match materials_ in length, since both are indexed together; the new
    // materials all count as shared.
    instanced_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    // An empty first slot gives null too, as there is nothing to copy.
    if (materials_.empty() || !materials_[0]) return nullptr;
    if (!instanced_[0]) {
        materials_[0] = Material::Instantiate(*materials_[0]);
        instanced_[0] = true;
    }
    return materials_[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // The call above makes sure slot 0 exists but marks it shared. Setting the flag makes
    // material() hand back this very object instead of a copy.
    instanced_[0] = true;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        // Null slots are skipped and stay unflagged; slots copied earlier keep their copy, so
        // repeated calls make no new ones.
        if (materials_[i] && !instanced_[i]) {
            materials_[i] = Material::Instantiate(*materials_[i]);
            instanced_[i] = true;
        }
    }
    return materials_;
}

bool Renderer::HasInstancedMaterial(std::size_t index) const { return index < instanced_.size() && instanced_[index]; }

Bounds Renderer::TransformBounds(const Bounds& local) const {
    const Transform* t = transform();
    // Starts as a point at the transformed centre, which is inside the result; starting at the
    // world origin would stretch the box to include it.
    Bounds out(t->TransformPoint(local.center), Vector3::zero());
    const Vector3 e = local.extents;
    // Each bit of i picks a side on one axis: i = 5 (binary 101) gives +x, -y, +z. All eight
    // corners are needed because under rotation any of them may be the outermost.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{local.center.x + ((i & 1) ? e.x : -e.x), local.center.y + ((i & 2) ? e.y : -e.y),
                             local.center.z + ((i & 4) ? e.z : -e.z)};
        out.Encapsulate(t->TransformPoint(corner));
    }
    return out;
}

Bounds MeshRenderer::localBounds() const {
    if (const MeshFilter* filter = gameObject()->GetComponent<MeshFilter>())
        if (filter->sharedMesh()) return filter->sharedMesh()->bounds();
    return Renderer::localBounds();
}

Bounds SkinnedMeshRenderer::localBounds() const {
    if (mesh_) return mesh_->bounds();
    return Renderer::localBounds();
}

Bounds Renderer::bounds() const { return TransformBounds(localBounds()); }

bool Renderer::isVisible() const {
    if (!enabled_ || forceRenderingOff || !gameObject()->activeInHierarchy()) return false;
    if (shadowCastingMode == ShadowCastingMode::ShadowsOnly) return false;
    RenderService* s = RenderService::Find();
    if (!s) return false;
    const Bounds b = bounds();
    // One camera that accepts both the layer and the box is enough; with no cameras registered the
    // answer is false.
    for (Camera* c : s->cameras())
        if (c->CullsLayer(gameObject()->layer()) && c->IsVisible(b)) return true;
    return false;
}

}  // namespace engine
