/*
 * A sphere given by a local centre and radius, which Describe() packs into a ShapeDesc.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    // Stores the value before ShapeChanged(), so a Describe() from then on sees it.
    void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }

    ShapeDesc Describe() const override {
        ShapeDesc d;
        d.type = ShapeType::Sphere;
        d.center = center_;
        d.radius = radius_;
        return d;
    }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
