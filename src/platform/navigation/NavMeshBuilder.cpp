/*
 * Turns collider shapes into a tiled Detour navigation mesh through Recast's voxel pipeline.
 * Sources gathered from the scene are flattened into one triangle soup, whose bounds fix a grid of
 * square tiles in x and z, and triangles are sorted into the tiles they can affect. Each tile with
 * triangles is voxelized and turned into polygons on its own, and its bytes go into one shared
 * mesh. A hash of the raw sources and settings travels with the result, so a saved mesh can be
 * reused while its inputs stay the same.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <Recast.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/detail/Fnv.h"
#include "platform/navigation/detail/Geometry.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"

namespace engine {

namespace {

using nav_detail::Soup;

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Recast's build settings for one tile size and agent.
struct TileSetup {
    rcConfig cfg{};
    float origin[3];
    float tileWorld = 0;
    int tilesX = 0, tilesZ = 0;
    NavMeshBuildSettings settings;
};

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and 1 or less gives 1. Build caps its
// argument at 16384, far from where the shift would overflow.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
int Log2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

// Builds one tile; empty when nothing walkable falls in it.
std::vector<unsigned char> BuildTile(rcContext& ctx, const TileSetup& setup, const Soup& soup, const std::vector<int>& tris,
                                     int tx, int tz) {
    // A copy, because the bounds differ per tile. With cells of 0.25, 64 cells a tile and a border
    // of 5, tile 1 covers 16 to 32 from the origin and is voxelized from 14.75 to 33.25, which is
    // the 74 cells Build put in cfg.width.
    rcConfig cfg = setup.cfg;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = setup.origin[0] + static_cast<float>(tx) * setup.tileWorld - border;
    cfg.bmin[1] = setup.origin[1];
    cfg.bmin[2] = setup.origin[2] + static_cast<float>(tz) * setup.tileWorld - border;
    cfg.bmax[0] = setup.origin[0] + static_cast<float>(tx + 1) * setup.tileWorld + border;
    cfg.bmax[1] = soup.bounds.max().y + 1;
    cfg.bmax[2] = setup.origin[2] + static_cast<float>(tz + 1) * setup.tileWorld + border;

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
    std::vector<int> local;
    std::vector<unsigned char> areas;
    local.reserve(tris.size() * 3);
    for (int t : tris) {
        local.insert(local.end(), soup.tris.begin() + t * 3, soup.tris.begin() + t * 3 + 3);
        areas.push_back(soup.areas[static_cast<std::size_t>(t)]);
    }
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), soup.vertexCount(), local.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
        return {};
    // Order matters: this filter can make spans walkable again when they are low enough to step
    // onto, and the two after it only take walkability away. Run later, it could restore spans
    // they had cleared.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
    solid.reset();
    // Shrinks walkable ground by the agent's radius, so a path for its centre keeps its body off
    // walls. It must precede the distance field and the regions, which are worked out from the
    // areas left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    // borderSize keeps the border cells out of the regions: they give context for erosion and for
    // edges shared with neighbours, but no polygons.
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return {};
    if (contours->nconts == 0) return {};
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return {};
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return {};
    // Detour indexes a tile's vertices with 16 bits and 0xffff stands for no vertex, so a larger
    // tile cannot be stored.
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) return {};

    // Recast areas are area index + 1; Detour keeps the index and a flag bit per area.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast area 1 becomes index 0 with flag 1, and area 3 becomes index 2 with flag 4. The
        // clamp keeps Recast's null area 0 from turning into -1. The 16-bit flags have room for
        // indexes 0 to 15.
        const int area = std::max(0, static_cast<int>(pmesh->areas[i]) - 1);
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = setup.settings.agentHeight;
    params.walkableRadius = setup.settings.agentRadius;
    params.walkableClimb = setup.settings.agentClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // The polygon mesh's bounds already have the border taken off, unlike cfg.bmin and cfg.bmax,
    // so neighbouring tiles meet at their edges.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return {};
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

// Walks from the collider's own object up to the root, so the nearest modifier wins. One on a
// parent with applyToChildren off is passed over and the search goes on above it; on the object
// itself that flag does not matter.
const NavMeshModifier* ModifierFor(const Collider& c) {
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        if (const auto* m = t->gameObject()->GetComponent<NavMeshModifier>()) {
            if (t == c.transform() || m->applyToChildren) return m;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<NavMeshBuildSource> NavMeshBuilder::CollectSources(int layerMask) {
    std::vector<NavMeshBuildSource> out;
    for (Collider* c : FindObjectsOfType<Collider>()) {
        if (c->isTrigger() || c->attachedRigidbody()) continue;
        if (dynamic_cast<CharacterController*>(c) || dynamic_cast<WheelCollider*>(c)) continue;
        const int layer = c->gameObject()->layer();
        // The range test comes first because shifting by a negative amount or by more than 31 is
        // undefined. A mask of -1 has all 32 bits set; a mask of 8 passes layer 3 alone.
        if (layer < 0 || layer > 31 || ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0) continue;
        NavMeshBuildSource src;
        if (const NavMeshModifier* m = ModifierFor(*c)) {
            if (m->ignoreFromBuild) continue;
            if (m->overrideArea) src.area = m->area;
        }
        const Transform* t = c->transform();
        src.shape = c->Describe();
        src.position = t->position();
        src.rotation = t->rotation();
        src.scale = t->lossyScale();
        out.push_back(std::move(src));
    }
    return out;
}

std::uint64_t NavMeshBuilder::Hash(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s) {
    nav_detail::Fnv f;
    // A setting added later has to be added here too, or a saved mesh made with another value of
    // it would still match. Order counts as well: the same sources in another sequence give
    // another hash.
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.voxelSize, s.minRegionArea}) f.Value(v);
    f.Value(s.tileSize);
    for (const NavMeshBuildSource& src : sources) {
        const ShapeDesc& d = src.shape;
        f.Value(static_cast<int>(d.type));
        for (const Vector3& v : {d.center, d.size, src.position, src.scale}) {
            f.Value(v.x);
            f.Value(v.y);
            f.Value(v.z);
        }
        for (float v : {d.radius, d.height, src.rotation.x, src.rotation.y, src.rotation.z, src.rotation.w}) f.Value(v);
        f.Value(d.direction);
        f.Value(src.area);
        if (d.type == ShapeType::Mesh && d.mesh) {
            // Mesh contents are hashed, not the pointer, which can change from run to run. The
            // counts mark where vertices end and indices begin.
            f.Value(d.mesh->vertices.size());
            for (const Vector3& v : d.mesh->vertices) {
                f.Value(v.x);
                f.Value(v.y);
                f.Value(v.z);
            }
            f.Value(d.mesh->triangles.size());
            for (int i : d.mesh->triangles) f.Value(i);
        }
    }
    return f.hash();
}

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(const std::vector<NavMeshBuildSource>& sources,
                                                   const NavMeshBuildSettings& settings) {
    // Limits are applied to a copy, because the hash stored below must come from the caller's
    // untouched settings, as the one LoadOrBuild compares it with does.
    NavMeshBuildSettings s = settings;
    s.agentRadius = std::max(s.agentRadius, 0.0f);
    s.agentHeight = std::max(s.agentHeight, 0.1f);
    s.agentClimb = std::max(s.agentClimb, 0.0f);
    s.agentSlope = std::clamp(s.agentSlope, 0.0f, 89.0f);
    s.tileSize = std::clamp(s.tileSize, 16, 256);
    Soup soup;
    for (const NavMeshBuildSource& src : sources) nav_detail::AddSource(soup, src, s.agentSlope);
    if (!soup.anyWalkable) {
        Debug::LogError("NavMeshBuilder: the sources hold no walkable surface");
        return nullptr;
    }

    TileSetup setup;
    setup.settings = s;
    rcConfig& cfg = setup.cfg;
    // Without an explicit voxel size a cell is a third of the agent's radius. The floor of 0.05
    // keeps a zero radius from giving zero-sized cells, by which later lines divide.
    cfg.cs = s.voxelSize > 0 ? s.voxelSize : std::max(s.agentRadius / 3.0f, 0.05f);
    cfg.ch = std::max(cfg.cs * 0.5f, 0.02f);
    cfg.walkableSlopeAngle = s.agentSlope;
    // Rounding errs against the agent: height and radius round up, climb rounds down. With cs 0.25
    // and ch 0.125, a height of 1.8 takes 15 voxels, a climb of 0.4 takes 3 and a radius of 0.5
    // takes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Erosion also eats in from the outer edge of the voxel grid by the agent's radius, so the
    // border must be wider than that to leave the tile itself unaffected.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    const Vector3 lo = soup.bounds.min() - Vector3{0.1f, 0.1f, 0.1f};
    const Vector3 hi = soup.bounds.max() + Vector3{0.1f, 0.1f, 0.1f};
    setup.origin[0] = lo.x;
    setup.origin[1] = lo.y;
    setup.origin[2] = lo.z;
    setup.tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    setup.tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / setup.tileWorld)));
    setup.tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / setup.tileWorld)));
    const int tiles = setup.tilesX * setup.tilesZ;
    if (tiles > (1 << 14)) {
        Debug::LogErrorFormat("NavMeshBuilder: the area needs {0} tiles, more than 16384; use larger tiles", tiles);
        return nullptr;
    }
    // A 32-bit polygon reference packs tile, polygon and salt, and Detour wants at least 10 bits
    // of salt, so tile and polygon share 22. For example, 40 tiles round up to 64, which takes 6
    // bits and leaves 16, or 65536 polygons a tile.
    const int tileBits = std::min(Log2(NextPow2(tiles)), 14);
    dtNavMeshParams params{};
    rcVcopy(params.orig, setup.origin);
    params.tileWidth = setup.tileWorld;
    params.tileHeight = setup.tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        Debug::LogError("NavMeshBuilder: cannot create the mesh");
        return nullptr;
    }
    Bounds bounds(Vector3{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f}, hi - lo);
    // From here data owns the mesh, so a null return further down frees it; the raw pointer stays
    // in use for adding tiles.
    auto data = std::make_shared<NavMeshData>(mesh, s, Hash(sources, settings), bounds);

    // Triangles by the tiles (with their borders) they reach.
    std::vector<std::vector<int>> buckets(static_cast<std::size_t>(tiles));
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    for (int t = 0; t < soup.triangleCount(); ++t) {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = &soup.verts[static_cast<std::size_t>(soup.tris[static_cast<std::size_t>(t * 3 + k)]) * 3];
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        // Widened by the border because a tile also voxelizes geometry just outside it. With tiles
        // of 16 and a border of 1.25, a triangle from 15 to 15.5 reaches 13.75 to 16.75 and lands
        // in tiles 0 and 1. The clamp handles the outer edge, where the border reaches past the
        // grid.
        const int x0 = std::clamp(static_cast<int>(std::floor((minX - border - lo.x) / setup.tileWorld)), 0, setup.tilesX - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((maxX + border - lo.x) / setup.tileWorld)), 0, setup.tilesX - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((minZ - border - lo.z) / setup.tileWorld)), 0, setup.tilesZ - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((maxZ + border - lo.z) / setup.tileWorld)), 0, setup.tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[static_cast<std::size_t>(z * setup.tilesX + x)].push_back(t);
    }
    rcContext ctx(false);
    for (int z = 0; z < setup.tilesZ; ++z) {
        for (int x = 0; x < setup.tilesX; ++x) {
            const auto& bucket = buckets[static_cast<std::size_t>(z * setup.tilesX + x)];
            if (bucket.empty()) continue;
            std::vector<unsigned char> tile = BuildTile(ctx, setup, soup, bucket, x, z);
            if (tile.empty()) continue;
            // DT_TILE_FREE_DATA makes the mesh free the buffer with Detour's allocator, so the
            // bytes move from the vector into a dtAlloc block. When addTile fails the mesh has not
            // taken it, and it is freed here.
            auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
            std::copy(tile.begin(), tile.end(), copy);
            if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) dtFree(copy);
        }
    }
    // Walkable triangles can still vanish in the filters and the erosion, for instance a strip
    // narrower than the agent.
    if (data->polygonCount() == 0) {
        Debug::LogError("NavMeshBuilder: no walkable area is left for agents of that size");
        return nullptr;
    }
    return data;
}

std::shared_ptr<NavMeshData> NavMeshBuilder::LoadOrBuild(const std::string& path,
                                                         const std::vector<NavMeshBuildSource>& sources,
                                                         const NavMeshBuildSettings& settings) {
    const std::uint64_t hash = Hash(sources, settings);
    // Looks for the file first because Load logs an error for a missing one, which is normal on a
    // first run. A damaged file or a different hash falls through to the rebuild.
    if (std::ifstream(path).good()) {
        if (auto saved = NavMeshData::Load(path); saved && saved->sourceHash() == hash) return saved;
        Debug::LogFormat("NavMesh: '{0}' is out of date; building it again", path);
    }
    auto built = Build(sources, settings);
    if (built) built->Save(path);
    return built;
}

}  // namespace engine
