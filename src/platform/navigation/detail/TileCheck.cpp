#include "platform/navigation/detail/TileCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include "platform/navigation/NavMeshTypes.h"

namespace engine::nav_detail {
namespace {

bool Finite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// v lies within [lo - slack, hi + slack] on every axis (false for NaN).
bool Within(const float* v, const float* lo, const float* hi, float slack) {
    for (int k = 0; k < 3; ++k)
        if (!(v[k] >= lo[k] - slack && v[k] <= hi[k] + slack)) return false;
    return true;
}

}  // namespace

std::string CheckTile(const unsigned char* data, std::size_t size, const TileFrame& frame) {
    if (size < sizeof(dtMeshHeader)) return "tile shorter than its header";
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "tile of another format";
    constexpr int kLimit = 1 << 20;
    for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                  h.bvNodeCount, h.offMeshConCount})
        if (n < 0 || n > kLimit) return "tile counts out of range";
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "tile has off-mesh links";
    if (h.detailMeshCount < h.polyCount) return "tile lacks detail meshes";
    // Polygon references hold the index in maxPolys' bits; Detour writes the last link's "next" blindly.
    if (h.polyCount > frame.maxPolys) return "tile counts out of range: more polygons than a tile may hold";
    if (h.polyCount > 0 && h.maxLinkCount < 1) return "tile counts out of range: no links";
    if (h.bvNodeCount > 2 * h.polyCount) return "tile counts out of range: search tree larger than its polygons";

    // Placement: within the grid, bounds finite and near the tile's own cell.
    if (h.layer != 0 || h.x < 0 || h.x >= frame.tilesX || h.y < 0 || h.y >= frame.tilesZ)
        return "tile outside the mesh grid";
    if (!Finite3(h.bmin) || !Finite3(h.bmax) || !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
        !std::isfinite(h.walkableClimb) || h.walkableHeight < 0 || h.walkableRadius < 0 || h.walkableClimb < 0)
        return "tile has non-finite numbers";
    const float cellMin[3] = {frame.origin[0] + static_cast<float>(h.x) * frame.tileWidth, frame.boundsMin[1],
                              frame.origin[2] + static_cast<float>(h.y) * frame.tileHeight};
    const float cellMax[3] = {cellMin[0] + frame.tileWidth, frame.boundsMax[1], cellMin[2] + frame.tileHeight};
    const float border = std::max(frame.tileWidth, frame.tileHeight);  // tiles are built with a border
    // Tiles reach above the mesh's sources by about an agent's height.
    const float heightSlack = std::max(1.0f, frame.boundsMax[1] - frame.boundsMin[1]) +
                              std::min(h.walkableHeight, 1000.0f) + std::min(h.walkableClimb, 1000.0f) + 1.0f;
    for (int k = 0; k < 3; ++k)
        if (!(h.bmin[k] <= h.bmax[k])) return "tile bounds out of the mesh";
    const float slackBox[3] = {border, heightSlack, border};
    for (int k = 0; k < 3; ++k)
        if (!(h.bmin[k] >= cellMin[k] - slackBox[k] && h.bmax[k] <= cellMax[k] + slackBox[k]))
            return "tile bounds out of the mesh";
    // The search tree quantises positions to 16 bits of the tile's extent.
    const float q = h.bvQuantFactor;
    if (!std::isfinite(q) || !(q > 0)) return "tile has a bad search tree scale";
    for (int k = 0; k < 3; ++k)
        if (!((h.bmax[k] - h.bmin[k]) * q <= 65535.0f)) return "tile has a bad search tree scale";

    auto align = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    const std::size_t headerSize = align(sizeof(dtMeshHeader));
    const std::size_t vertsSize = align(sizeof(float) * 3 * static_cast<std::size_t>(h.vertCount));
    const std::size_t polysSize = align(sizeof(dtPoly) * static_cast<std::size_t>(h.polyCount));
    const std::size_t linksSize = align(sizeof(dtLink) * static_cast<std::size_t>(h.maxLinkCount));
    const std::size_t detailMeshesSize = align(sizeof(dtPolyDetail) * static_cast<std::size_t>(h.detailMeshCount));
    const std::size_t detailVertsSize = align(sizeof(float) * 3 * static_cast<std::size_t>(h.detailVertCount));
    const std::size_t detailTrisSize = align(4 * static_cast<std::size_t>(h.detailTriCount));
    const std::size_t bvSize = align(sizeof(dtBVNode) * static_cast<std::size_t>(h.bvNodeCount));
    const std::size_t total =
        headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize + detailTrisSize + bvSize;
    if (total != size) return "tile size does not match its counts";

    const unsigned char* p = data + headerSize;
    const auto* verts = reinterpret_cast<const float*>(p);
    p += vertsSize;
    const auto* polys = reinterpret_cast<const dtPoly*>(p);
    p += polysSize + linksSize;
    const auto* details = reinterpret_cast<const dtPolyDetail*>(p);
    p += detailMeshesSize;
    const auto* detailVerts = reinterpret_cast<const float*>(p);
    p += detailVertsSize;
    const unsigned char* tris = p;
    p += detailTrisSize;
    const auto* nodes = reinterpret_cast<const dtBVNode*>(p);

    // Vertices: finite and within the tile's bounds (the detail ones may stray a little in height).
    for (int i = 0; i < h.vertCount; ++i)
        if (!Within(verts + 3 * i, h.bmin, h.bmax, 0.01f)) return "tile vertex not finite or outside the tile";
    const float detailSlack = std::max(1.0f, h.walkableClimb + h.walkableHeight);
    for (int i = 0; i < h.detailVertCount; ++i)
        if (!Within(detailVerts + 3 * i, h.bmin, h.bmax, detailSlack))
            return "tile detail vertex not finite or outside the tile";

    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& poly = polys[i];
        if (poly.getType() != DT_POLYTYPE_GROUND) return "tile has a polygon of unknown type";
        if (poly.getArea() >= NavAreas::Count) return "tile has a polygon of unknown area";
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return "polygon with a bad vertex count";
        for (int j = 0; j < poly.vertCount; ++j)
            if (poly.verts[j] >= h.vertCount) return "polygon vertex out of range";
        // Convex, wound as Detour expects (its crossing tests rely on both: a ray that leaves a
        // polygon must go on across the edge it leaves by), and with an area.
        float area = 0;
        for (int j = 2; j < poly.vertCount; ++j)
            area += dtTriArea2D(verts + 3 * poly.verts[0], verts + 3 * poly.verts[j - 1], verts + 3 * poly.verts[j]);
        if (!(area > 0)) return "polygon wound backwards or without area";
        for (int j = 0; j < poly.vertCount; ++j) {
            const float* a = verts + 3 * poly.verts[j];
            const float* b = verts + 3 * poly.verts[(j + 1) % poly.vertCount];
            const float* c = verts + 3 * poly.verts[(j + 2) % poly.vertCount];
            if (dtTriArea2D(a, b, c) < -1e-4f) return "polygon wound backwards or not convex";
        }
        for (int j = 0; j < poly.vertCount; ++j) {
            const unsigned short nei = poly.neis[j];
            if (nei & DT_EXT_LINK) {
                const int side = nei & 0x7FFF;  // the tile side a border edge faces
                if (side != 0 && side != 2 && side != 4 && side != 6) return "polygon border side out of range";
                continue;
            }
            if (nei == 0) continue;
            if (nei - 1 >= h.polyCount) return "polygon neighbour out of range";
            // A neighbour shares the edge, walked the other way, and names this polygon back.
            const dtPoly& other = polys[nei - 1];
            const unsigned short a = poly.verts[j], b = poly.verts[(j + 1) % poly.vertCount];
            bool shared = false;
            for (int k = 0; k < other.vertCount && k < DT_VERTS_PER_POLYGON && !shared; ++k)
                shared = other.verts[k] == b && other.verts[(k + 1) % other.vertCount] == a && other.neis[k] == i + 1;
            if (!shared || nei - 1 == i) return "polygon neighbour does not share its edge";
        }
        const dtPolyDetail& d = details[i];
        if (d.triCount < 1 || static_cast<long>(d.vertBase) + d.vertCount > h.detailVertCount ||
            static_cast<long>(d.triBase) + d.triCount > h.detailTriCount)
            return "detail mesh out of range";
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = tris + (static_cast<std::size_t>(d.triBase) + t) * 4;
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= poly.vertCount + d.vertCount) return "detail triangle vertex out of range";
        }
    }
    // The search tree: leaves name polygons; an inner node's escape index skips its subtree and
    // must land within the tree (computed wide: the index may be any int, INT_MIN among them).
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const std::int64_t index = nodes[i].i;
        if (index >= 0 ? index >= h.polyCount : -index > static_cast<std::int64_t>(h.bvNodeCount) - i)
            return "search tree out of range";
    }
    return {};
}

}  // namespace engine::nav_detail
