/*
 * Holds a box's center and size and passes both on as a ShapeDesc; each setter stores its value
 * before calling ShapeChanged, so a Describe from there sees the new one.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
    // Full size on each local axis.
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s) { size_ = s; ShapeChanged(); }

    ShapeDesc Describe() const override {
        ShapeDesc d;
        d.type = ShapeType::Box;
        d.center = center_;
        d.size = size_;
        return d;
    }

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
