#pragma once
// Base of everything drawn: an enabled switch, the materials (shared, or
// per-renderer copies made on first access of material()), shadow and
// sorting settings and world bounds. Visibility is worked out from the
// client's cameras.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }

    // Materials ---------------------------------------------------------------------------
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material, made on first access
    // (none without materials); changes to it touch no other renderer.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material);
    // Own copies of every material.
    const std::vector<std::shared_ptr<Material>>& materials();
    bool HasInstancedMaterial(std::size_t index = 0) const;

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;
    int sortingLayerID = 0;
    std::string sortingLayerName = "Default";
    bool forceRenderingOff = false;

    // Bounds ------------------------------------------------------------------------------
    // In the object's space; a unit cube at the origin unless set.
    virtual Bounds localBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& b) { localBounds_ = b; }
    // The axis-aligned box around the local bounds placed by the transform.
    virtual Bounds bounds() const;

    // Enabled, on an active object, and inside some enabled camera that draws its layer.
    bool isVisible() const;

protected:
    Bounds TransformBounds(const Bounds& local) const;

private:
    bool enabled_ = true;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    Bounds localBounds_{Vector3::zero(), Vector3::one()};
};

// Draws the mesh of the object's MeshFilter; without one, the primitive of
// the object's collider.
class MeshRenderer : public Renderer {
public:
    Bounds localBounds() const override;
};

// Draws its own mesh (set in code or by a model); without one it draws nothing:
// unlike a MeshRenderer it never stands in its collider's primitive or a box.
class SkinnedMeshRenderer : public Renderer {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    // The mesh's bounds when it has one.
    Bounds localBounds() const override;
    bool updateWhenOffscreen = false;
    Ref<Transform> rootBone;
    std::vector<Ref<Transform>> bones;

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
