#include "platform/navigation/detail/NearestPoly.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include "platform/navigation/NavMeshData.h"

namespace engine::nav_detail {
namespace {

class NearestCollector : public dtPolyQuery {
public:
    NearestCollector(const dtNavMeshQuery& query, const float* center) : query_(query), center_(center) {}

    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            // A point outside a polygon's outline over the ground is not over it, and its closest
            // point lies within that outline: at least as far as the outline's bounds, which decide
            // for most polygons of the box that they cannot be nearer than the best so far.
            if (best < FLT_MAX && FartherThanBest(tile, *polys[i])) continue;
            float closest[3];
            bool over = false;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, &over))) continue;
            float diff[3];
            dtVsub(diff, center_, closest);
            float d = 0;
            if (over) {
                d = std::fabs(diff[1]) - tile->header->walkableClimb;
                d = d > 0 ? d * d : 0;
            } else {
                d = dtVlenSqr(diff);
            }
            if (d < best) {
                best = d;
                ref = refs[i];
                dtVcopy(point, closest);
            }
        }
    }

    bool FartherThanBest(const dtMeshTile* tile, const dtPoly& poly) const {
        float minX = FLT_MAX, maxX = -FLT_MAX, minZ = FLT_MAX, maxZ = -FLT_MAX;
        for (int v = 0; v < poly.vertCount; ++v) {
            const float* p = &tile->verts[poly.verts[v] * 3];
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minZ = std::min(minZ, p[2]);
            maxZ = std::max(maxZ, p[2]);
        }
        if (poly.vertCount == 0) return false;
        const float dx = std::max({minX - center_[0], center_[0] - maxX, 0.0f});
        const float dz = std::max({minZ - center_[2], center_[2] - maxZ, 0.0f});
        return dx * dx + dz * dz >= best;
    }

    float best = FLT_MAX;
    dtPolyRef ref = 0;
    float point[3] = {0, 0, 0};

private:
    const dtNavMeshQuery& query_;
    const float* center_;
};

}  // namespace

bool FindNearestPoly(const dtNavMeshQuery& query, const NavMeshData& data, const float* center,
                     const float* halfExtents, const dtQueryFilter& filter, dtPolyRef& ref, float* nearest) {
    // On failure ref is 0 and nearest is left as it was.
    ref = 0;
    // The test is written as !(x >= 0) so that NaN fails it as well.
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(center[k]) || !(halfExtents[k] >= 0) || !std::isfinite(halfExtents[k])) return false;
    // The box, clipped to the mesh's bounds (with a margin for the tiles' borders).
    const Vector3 lo = data.bounds().min(), hi = data.bounds().max();
    const float meshMin[3] = {lo.x, lo.y, lo.z}, meshMax[3] = {hi.x, hi.y, hi.z};
    const float margin = 1.0f;
    float boxCenter[3], boxHalf[3];
    for (int k = 0; k < 3; ++k) {
        // With a centre of 100, a half extent of 10 and a mesh ending at 95, the range 90 to 110
        // becomes 90 to 96: centre 93, half 3.
        const float a = std::max(center[k] - halfExtents[k], meshMin[k] - margin);
        const float b = std::min(center[k] + halfExtents[k], meshMax[k] + margin);
        if (!(a <= b)) return false;  // the box misses the mesh
        boxCenter[k] = (a + b) * 0.5f;
        boxHalf[k] = (b - a) * 0.5f;
    }
    // Distances are measured from the caller's point, not from the centre of the clipped box.
    NearestCollector nearestOne(query, center);
    if (dtStatusFailed(query.queryPolygons(boxCenter, boxHalf, &filter, &nearestOne)) || !nearestOne.ref) return false;
    ref = nearestOne.ref;
    dtVcopy(nearest, nearestOne.point);
    return true;
}

}  // namespace engine::nav_detail
