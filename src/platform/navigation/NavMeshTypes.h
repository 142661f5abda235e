#pragma once
// Value types of the navigation API: build settings and sources, query hits
// and paths.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ShapeDesc.h"

namespace engine {

// Area types 0..15. A mask selects areas by bit.
namespace NavAreas {
constexpr int Walkable = 0;
constexpr int NotWalkable = 1;
constexpr int Jump = 2;
constexpr int Count = 16;
constexpr int AllAreas = -1;
}  // namespace NavAreas

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // highest step an agent walks up
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    float voxelSize = 0;       // 0: a third of the agent radius
    int tileSize = 64;         // voxels per tile side
    float minRegionArea = 2.0f;  // islands smaller than this (m^2) are dropped
};

// One piece of geometry that goes into a build, in world space.
struct NavMeshBuildSource {
    ShapeDesc shape;  // box, sphere, capsule or mesh in the object's local space
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    int area = NavAreas::Walkable;  // NotWalkable: an obstacle that is never walked on
};

struct NavMeshHit {
    Vector3 position = Vector3::positiveInfinity();
    Vector3 normal;
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0;  // the area bit of the polygon found
    bool hit = false;
};

enum class NavMeshPathStatus : std::uint8_t { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    int GetCornersNonAlloc(std::vector<Vector3>& out) const {
        const std::size_t n = std::min(out.size(), corners.size());
        for (std::size_t i = 0; i < n; ++i) out[i] = corners[i];
        return static_cast<int>(n);
    }
    // Length along the corners.
    float Length() const {
        float len = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) len += Vector3::Distance(corners[i - 1], corners[i]);
        return len;
    }
};

}  // namespace engine
