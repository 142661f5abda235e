#pragma once
// Detour's nearest-polygon search with its search box clipped to the mesh's bounds first: Detour
// steps over every tile cell the box covers, so a far point or a wide reach must not make a box of
// millions of empty cells. Non-finite points find nothing. The answer is Detour's: the polygon whose
// closest point is nearest, preferring one the point stands over within climbing height.

#include <DetourNavMeshQuery.h>

namespace engine {
class NavMeshData;
}

namespace engine::nav_detail {

bool FindNearestPoly(const dtNavMeshQuery& query, const NavMeshData& data, const float* center,
                     const float* halfExtents, const dtQueryFilter& filter, dtPolyRef& ref, float* nearest);

}  // namespace engine::nav_detail
