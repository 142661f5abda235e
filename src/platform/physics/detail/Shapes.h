#pragma once
// Shapes from collider descriptions, and shape geometry the engine needs
// without Bullet (bounds, nearest points, volumes).

#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/ShapeDesc.h"
#include "platform/physics/detail/Records.h"

namespace engine::physics_detail {

ScaledShape Scaled(const ShapeDesc& d, const Vector3& scale);

// The Bullet shape, or null (and an error logged) when the description cannot make one.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d, const Vector3& scale, MeshStorage& mesh);

float ShapeVolume(const ScaledShape& s);
// `pos`, `rot`: the shape's centre and orientation in the world.
Bounds ShapeBounds(const ShapeDesc& d, const ScaledShape& s, const Vector3& pos, const Quaternion& rot);
Vector3 ShapeClosestPoint(const ShapeDesc& d, const ScaledShape& s, const Vector3& pos, const Quaternion& rot,
                          const Vector3& point);

}  // namespace engine::physics_detail
