#pragma once
// Queries on the current client's navigation mesh.

#include <memory>

#include "platform/math/Bounds.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshTypes.h"

namespace engine {

struct NavMesh {
    static constexpr int AllAreas = NavAreas::AllAreas;

    // The mesh agents and queries use; agents move onto the new mesh.
    static void SetNavMeshData(std::shared_ptr<NavMeshData> data);
    static std::shared_ptr<NavMeshData> navMeshData();
    static void RemoveAllNavMeshData() { SetNavMeshData(nullptr); }

    // The nearest point of the mesh within `maxDistance` of `sourcePosition`.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask = AllAreas);
    // Corners of the path from source to target. True when a path (complete or
    // partial) was found; an unreachable target gives a partial path to the
    // reachable point nearest to it.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    // Walks a straight line along the mesh surface; true when an edge stops it
    // before the target (hit holds where), false when the target is reached.
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                        int areaMask = AllAreas);
    // The nearest boundary edge of the mesh to a point on it.
    static bool FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit, int areaMask = AllAreas);
    // Closes (or opens again) the polygons whose bounds meet `box`: no path, query or agent
    // crosses a closed polygon. How many polygons changed. A new mesh starts all open.
    static int SetPolygonsEnabled(const Bounds& box, bool enabled);
};

}  // namespace engine
