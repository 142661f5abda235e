#pragma once
// An upright capsule moved by Move(): it collides with and slides along the
// world, climbs steps up to `stepOffset`, walks slopes up to `slopeLimit`,
// keeps `skinWidth` away from surfaces and is never pushed by forces.
// Dynamic bodies bump into it as into a kinematic body.

#include "platform/physics/Collider.h"

namespace engine {

struct ControllerColliderHit;

class CharacterController : public Collider {
public:
    float height() const { return height_; }
    void SetHeight(float h) { height_ = h; ShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
    // Steepest walkable slope in degrees.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees < 0 ? 0 : (degrees > 180 ? 180 : degrees); }
    // Highest step climbed while walking.
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float h) { stepOffset_ = h < 0 ? 0 : h; }
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float w) { skinWidth_ = w < 0.0001f ? 0.0001f : w; }
    // Moves shorter than this are skipped.
    float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float d) { minMoveDistance_ = d < 0 ? 0 : d; }
    // Whether other bodies and controllers collide with this one.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool value);
    // Pushes the capsule out of geometry it overlaps before moving.
    bool enableOverlapRecovery() const { return enableOverlapRecovery_; }
    void SetEnableOverlapRecovery(bool value) { enableOverlapRecovery_ = value; }

    // Moves by `motion` (world units), sliding along what it touches. Calls
    // OnControllerColliderHit on this object for every surface hit.
    CollisionFlags Move(const Vector3& motion);
    // Moves at `speed` units per second horizontally with gravity applied.
    // True when grounded afterwards.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return (collisionFlags_ & CollidedBelow) != 0; }
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    // Actual motion of the last Move divided by the frame time.
    const Vector3& velocity() const { return velocity_; }

    ShapeDesc Describe() const override;

private:
    float height_ = 2;
    float radius_ = 0.5f;
    Vector3 center_;
    float slopeLimit_ = 45;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    bool detectCollisions_ = true;
    bool enableOverlapRecovery_ = true;
    CollisionFlags collisionFlags_ = CollisionFlagsNone;
    Vector3 velocity_;
    float simpleMoveFall_ = 0;
};

}  // namespace engine
