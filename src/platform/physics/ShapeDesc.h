#pragma once
// A plain description of a collider's shape in its object's local space,
// before the object's scale is applied.

#include <memory>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

// Triangle geometry for mesh colliders: three indices per triangle.
struct PhysicsMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

enum class ShapeType { Box, Sphere, Capsule, Mesh };

struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vector3 center;
    Vector3 size = Vector3::one();  // box: full size
    float radius = 0.5f;            // sphere, capsule
    float height = 2.0f;            // capsule: total height, caps included
    int direction = 1;              // capsule axis: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const PhysicsMesh> mesh;
};

}  // namespace engine
