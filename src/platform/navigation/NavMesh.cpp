/*
 * Answers navigation mesh queries through Detour and turns the results into engine types. The
 * query functions share one route: reset the output, build a Query for the area mask, snap the
 * source to a polygon, then run the Detour call from there. The mesh comes from the current
 * engine's NavigationService, so data set here is what later queries see. A failed snap normally
 * ends the query with false, but Raycast reports it as a hit at the source.
 */
#include "platform/navigation/NavMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/navigation/NavigationService.h"
#include "platform/navigation/detail/F3.h"
#include "platform/navigation/detail/NearestPoly.h"

namespace engine {

namespace {

// Limits the polygons of a path or ray and also the corners of a path; the buffers below are sized
// by it and the same number is passed to Detour as their capacity.
constexpr int kMaxPolys = 512;

NavigationService& Service() { return Engine::Current().GetService<NavigationService>(); }

// Queries take finite points only: Detour's arithmetic on NaN or infinity has no answer.
bool Finite(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

using nav_detail::F3;
using nav_detail::ToVec;

// Turns a polygon's area number into a mask bit, so area 3 gives 8. A reference the mesh does not
// know gives 0, which matches no area.
int AreaBit(const dtNavMesh& mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return 1 << poly->getArea();
}

// The current mesh's query object with a filter for an area mask.
struct Query {
    // Declared before q because members are initialised in this order and q is taken from service.
    NavigationService& service;
    dtNavMeshQuery* q;
    dtQueryFilter filter;
    float extents[3];

    explicit Query(int areaMask) : service(Service()), q(service.query()) {
        service.Filter(areaMask, filter);
        service.SnapExtents(extents);
    }
    // Must be tested before Nearest, which dereferences q.
    explicit operator bool() const { return q != nullptr; }
    // The polygon nearest to `p` within the snapping reach, and the point on it.
    bool Nearest(const Vector3& p, dtPolyRef& ref, F3& at) const {
        ref = 0;
        const std::shared_ptr<NavMeshData>& data = service.data();
        return data && nav_detail::FindNearestPoly(*q, *data, F3(p).data(), extents, filter, ref, at.data());
    }
    // Dereferences the mesh data without a check, so call it only after Nearest has succeeded.
    int Area(dtPolyRef ref) const { return AreaBit(*service.data()->mesh(), ref); }
};

}  // namespace

void NavMesh::SetNavMeshData(std::shared_ptr<NavMeshData> data) { Service().SetData(std::move(data)); }

int NavMesh::SetPolygonsEnabled(const Bounds& box, bool enabled) { return Service().SetPolygonsEnabled(box, enabled); }

std::shared_ptr<NavMeshData> NavMesh::navMeshData() { return Service().data(); }

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    Query query(areaMask);
    // Written as a negation so that a NaN distance is refused too.
    if (!query || !(maxDistance > 0)) return false;
    // Keeps the search box finite when the caller passes infinity as the distance.
    const float reach = std::min(maxDistance, 1e6f);
    query.extents[0] = query.extents[1] = query.extents[2] = reach;
    dtPolyRef ref = 0;
    F3 found;
    if (!query.Nearest(source, ref, found)) return false;
    const Vector3 nearest = found.vec();
    const float d = Vector3::Distance(nearest, source);
    // The search box is a cube, whose corners lie farther out than its half size. With maxDistance
    // 1, a point offset by 0.9 in x and z is inside the box but about 1.27 away, so it is refused
    // here.
    if (d > maxDistance) return false;
    hit.position = nearest;
    // Straight up whatever the slope of the polygon.
    hit.normal = Vector3::up();
    hit.distance = d;
    hit.mask = query.Area(ref);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    // Cleared before any early return, so corners of an earlier call do not outlast a failed one.
    path.ClearCorners();
    const Query query(areaMask);
    if (!query || !Finite(source) || !Finite(target)) return false;
    dtNavMeshQuery* q = query.q;
    dtPolyRef startRef = 0, endRef = 0;
    F3 start, end;
    if (!query.Nearest(source, startRef, start) || !query.Nearest(target, endRef, end)) return false;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    const dtStatus st = q->findPath(startRef, endRef, start.data(), end.data(), &query.filter, polys, &count, kMaxPolys);
    if (dtStatusFailed(st) || count == 0) return false;
    // The second test also catches a route cut off at kMaxPolys, whose last polygon is not the
    // target's.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    if (partial) {
        F3 closest;
        // The route stops short, so its end becomes the point of the last reached polygon closest
        // to the target as given, not to the snapped one.
        if (dtStatusSucceed(q->closestPointOnPoly(polys[count - 1], F3(target).data(), closest.data(), nullptr)))
            end = closest;
    }
    std::vector<float> straight(kMaxPolys * 3);
    int corners = 0;
    if (dtStatusFailed(q->findStraightPath(start.data(), end.data(), polys, count, straight.data(), nullptr, nullptr,
                                           &corners, kMaxPolys)) ||
        corners == 0)
        return false;
    // Corners are packed as three floats each, so corner 2 starts at index 6.
    for (int i = 0; i < corners; ++i) path.corners.push_back(ToVec(&straight[static_cast<std::size_t>(i) * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    const Query query(areaMask);
    if (!query || !Finite(source) || !Finite(target)) return false;
    dtNavMeshQuery* q = query.q;
    dtPolyRef startRef = 0;
    F3 startAt;
    // With no mesh near the source the ray counts as blocked at once: true, with distance 0 and
    // the source as position.
    if (!query.Nearest(source, startRef, startAt)) {
        hit.position = source;
        hit.distance = 0;
        hit.hit = true;
        return true;
    }
    const Vector3 start = startAt.vec();
    float t = 0;
    F3 normal;
    dtPolyRef visited[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(q->raycast(startRef, startAt.data(), F3(target).data(), &query.filter, &t, normal.data(), visited,
                                  &count, kMaxPolys)))
        return false;
    // Detour sets t to FLT_MAX when the ray meets no wall. The hit is still filled with the end
    // point, distance and mask, but its hit flag stays false like the return value.
    if (t == FLT_MAX) {
        hit.position = Vector3{target.x, target.y, target.z};
        // Follow the surface height at the end.
        if (count > 0) {
            float h = 0;
            if (dtStatusSucceed(q->getPolyHeight(visited[count - 1], F3(target).data(), &h))) hit.position.y = h;
            hit.mask = query.Area(visited[count - 1]);
        }
        hit.distance = Vector3::Distance(start, hit.position);
        return false;
    }
    // t is the fraction travelled: from x = 0 to x = 10, t = 0.3 stops at x = 3. Detour casts in
    // the horizontal plane, so the interpolated y is only a fallback until the last visited
    // polygon supplies its height.
    hit.position = Vector3::Lerp(start, target, t);
    if (count > 0) {
        float h = 0;
        if (dtStatusSucceed(q->getPolyHeight(visited[count - 1], F3(hit.position).data(), &h))) hit.position.y = h;
        hit.mask = query.Area(visited[count - 1]);
    }
    hit.normal = normal.vec();
    hit.distance = Vector3::Distance(start, hit.position);
    hit.hit = true;
    return true;
}

bool NavMesh::FindClosestEdge(const Vector3& source, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    const Query query(areaMask);
    if (!query) return false;
    dtPolyRef ref = 0;
    F3 start;
    if (!query.Nearest(source, ref, start)) return false;
    float distance = 0;
    F3 pos, normal;
    if (dtStatusFailed(
            query.q->findDistanceToWall(ref, start.data(), 1e4f, &query.filter, &distance, pos.data(), normal.data())))
        return false;
    hit.position = pos.vec();
    hit.normal = normal.vec();
    // Measured from the snapped start, not from source.
    hit.distance = distance;
    // The area of the polygon under the start, not of the one that owns the edge.
    hit.mask = query.Area(ref);
    hit.hit = true;
    return true;
}

}  // namespace engine
