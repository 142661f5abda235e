#include "platform/navigation/detail/TileCheck.h"

#include <cstring>

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include "platform/navigation/NavMeshTypes.h"

namespace engine::nav_detail {

std::string CheckTile(const unsigned char* data, std::size_t size) {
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

    const unsigned char* p = data + headerSize + vertsSize;
    const auto* polys = reinterpret_cast<const dtPoly*>(p);
    p += polysSize + linksSize;
    const auto* details = reinterpret_cast<const dtPolyDetail*>(p);
    p += detailMeshesSize + detailVertsSize;
    const unsigned char* tris = p;
    p += detailTrisSize;
    const auto* nodes = reinterpret_cast<const dtBVNode*>(p);

    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& poly = polys[i];
        if (poly.getType() != DT_POLYTYPE_GROUND) return "tile has a polygon of unknown type";
        if (poly.getArea() >= NavAreas::Count) return "tile has a polygon of unknown area";
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return "polygon with a bad vertex count";
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return "polygon vertex out of range";
            const unsigned short nei = poly.neis[j];
            if (!(nei & DT_EXT_LINK) && nei != 0 && nei - 1 >= h.polyCount) return "polygon neighbour out of range";
        }
        const dtPolyDetail& d = details[i];
        if (static_cast<long>(d.vertBase) + d.vertCount > h.detailVertCount ||
            static_cast<long>(d.triBase) + d.triCount > h.detailTriCount)
            return "detail mesh out of range";
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = tris + (static_cast<std::size_t>(d.triBase) + t) * 4;
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= poly.vertCount + d.vertCount) return "detail triangle vertex out of range";
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const int index = nodes[i].i;
        if (index >= 0 ? index >= h.polyCount : -index > h.bvNodeCount - i) return "search tree out of range";
    }
    return {};
}

}  // namespace engine::nav_detail
