/*
 * Holds a capsule's center, radius, height and axis and passes them on unchanged as a ShapeDesc,
 * with ShapeChanged called after each stored value.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }
    // Total height, both caps included.
    float height() const { return height_; }
    void SetHeight(float h) { height_ = h; ShapeChanged(); }
    // Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    // An axis outside 0 to 2 falls back to 1, so -1 and 3 both select Y and direction_ stays a
    // valid axis.
    void SetDirection(int axis) { direction_ = axis < 0 || axis > 2 ? 1 : axis; ShapeChanged(); }

    ShapeDesc Describe() const override {
        ShapeDesc d;
        d.type = ShapeType::Capsule;
        d.center = center_;
        d.radius = radius_;
        d.height = height_;
        d.direction = direction_;
        return d;
    }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
