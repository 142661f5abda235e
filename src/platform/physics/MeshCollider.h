#pragma once
// A triangle-mesh collider for static level geometry (or geometry moved by a
// kinematic body). Meshes do not collide with each other.

#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    const std::shared_ptr<const PhysicsMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const PhysicsMesh> mesh) { mesh_ = std::move(mesh); ShapeChanged(); }

    ShapeDesc Describe() const override {
        ShapeDesc d;
        d.type = ShapeType::Mesh;
        d.mesh = mesh_;
        return d;
    }

private:
    std::shared_ptr<const PhysicsMesh> mesh_;
};

}  // namespace engine
