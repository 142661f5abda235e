/*
 * Owns a Detour mesh with its settings, bounds and source hash, and turns them into a flat file
 * image and back. The image is a fixed header, then each tile as a 32-bit size and its bytes, then
 * a 64-bit hash of all that precedes. Saving builds the whole image in memory before it touches
 * the disk; loading checks the hash, the header, the grid and then each tile before Detour gets
 * that tile. Numbers are stored as they lie in memory, in the machine's own byte order.
 */
#include "platform/navigation/NavMeshData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include "platform/core/Log.h"
#include "platform/navigation/detail/Fnv.h"
#include "platform/navigation/detail/TileCheck.h"

namespace engine {

namespace {

constexpr std::uint32_t kMagic = 0x56414E56;  // "VNAV"
// Raise this whenever the header or the tile layout changes, since FromBytes refuses any other
// number.
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kMaxFileSize = 512u << 20;
// Meshes lie within this distance of the origin on every axis, so Detour's arithmetic on them
// (areas, distances, tile indices) stays far from overflow.
constexpr float kMaxCoordinate = 1e6f;
constexpr long kMaxGridCells = 1 << 14;  // tiles across the mesh's bounds, as many as the builder makes

// The fixed part of a saved mesh (laid out without padding).
struct FileHeader {
    std::uint32_t magic = kMagic;
    std::uint32_t version = kVersion;
    std::uint64_t sourceHash = 0;
    float agentRadius = 0, agentHeight = 0, agentClimb = 0, agentSlope = 0, voxelSize = 0, minRegionArea = 0;
    std::int32_t tileSize = 0;
    float boundsMin[3] = {}, boundsMax[3] = {};
    float origin[3] = {};
    float tileWidth = 0, tileHeight = 0;
    std::int32_t maxTiles = 0, maxPolys = 0;
    std::uint32_t tileCount = 0;
    // Fills the 8-byte alignment that sourceHash imposes: the fields before this one end at byte
    // 100, and the struct would otherwise be padded to 104 with bytes of no set value.
    std::uint32_t reserved = 0;
};
static_assert(sizeof(FileHeader) == 104, "the saved header has no padding");

class Writer {
public:
    // Copies the value's raw memory, so T must be plain data without padding, and its type fixes
    // how many bytes the file gets.
    template <class T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void Put(const unsigned char* p, std::size_t n) { bytes.insert(bytes.end(), p, p + n); }
    std::vector<unsigned char> bytes;
};

// Walks over bytes it does not own, so the buffer must outlive the reader and any pointer from
// Take. A read that does not fit leaves the position as it was.
class Reader {
public:
    Reader(const unsigned char* p, std::size_t n) : p_(p), left_(n) {}
    template <class T>
    bool Get(T& v) {
        if (left_ < sizeof(T)) return false;
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        left_ -= sizeof(T);
        return true;
    }
    const unsigned char* Take(std::size_t n) {
        // Compares with what is left instead of advancing first, so a size of 0xFFFFFFFF with 100
        // bytes left just gives null.
        if (left_ < n) return nullptr;
        const unsigned char* at = p_;
        p_ += n;
        left_ -= n;
        return at;
    }
    std::size_t left() const { return left_; }

private:
    const unsigned char* p_;
    std::size_t left_;
};

bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > kMaxCoordinate) return false;
    return true;
}

}  // namespace

// Takes over the mesh, which must not be null: the counts and Save use it unchecked, and the
// destructor frees it along with the tiles it owns.
NavMeshData::NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, std::uint64_t sourceHash,
                         const Bounds& bounds)
    : mesh_(mesh), settings_(settings), sourceHash_(sourceHash), bounds_(bounds) {}

NavMeshData::~NavMeshData() { dtFreeNavMesh(mesh_); }

int NavMeshData::tileCount() const {
    int n = 0;
    // Goes through a const pointer because Detour's public getTile by index is the const overload;
    // the other is private.
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header && t->dataSize > 0) ++n;
    return n;
}

int NavMeshData::polygonCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header && t->dataSize > 0) n += t->header->polyCount;
    return n;
}

bool NavMeshData::Save(const std::string& path) const {
    const dtNavMesh* m = mesh_;
    const dtNavMeshParams* params = m->getParams();
    FileHeader h{};
    h.agentRadius = settings_.agentRadius;
    h.agentHeight = settings_.agentHeight;
    h.agentClimb = settings_.agentClimb;
    h.agentSlope = settings_.agentSlope;
    h.voxelSize = settings_.voxelSize;
    h.minRegionArea = settings_.minRegionArea;
    h.tileSize = settings_.tileSize;
    h.sourceHash = sourceHash_;
    const Vector3 lo = bounds_.min(), hi = bounds_.max();
    for (int i = 0; i < 3; ++i) {
        h.boundsMin[i] = lo[i];
        h.boundsMax[i] = hi[i];
        h.origin[i] = params->orig[i];
    }
    h.tileWidth = params->tileWidth;
    h.tileHeight = params->tileHeight;
    h.maxTiles = params->maxTiles;
    h.maxPolys = params->maxPolys;
    // Must count by the same test as the loop below, because FromBytes reads exactly this many
    // tiles and refuses bytes left over.
    h.tileCount = static_cast<std::uint32_t>(tileCount());
    Writer w;
    w.Put(h);
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (!t || !t->header || t->dataSize <= 0) continue;
        w.Put(static_cast<std::uint32_t>(t->dataSize));
        w.Put(t->data, static_cast<std::size_t>(t->dataSize));
    }
    // Hashed before the hash itself is appended, so it covers the header and the tiles but not its
    // own 8 bytes.
    nav_detail::Fnv fnv;
    fnv.Bytes(w.bytes.data(), w.bytes.size());
    w.Put(fnv.hash());

    // Write beside the target, then move it into place.
    const std::string temp = path + ".tmp";
    {
        // A failed write here leaves the earlier file intact. The inner scope closes the stream
        // before the rename, which needs the finished file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.bytes.data()), static_cast<std::streamsize>(w.bytes.size()));
        if (!out) {
            Debug::LogErrorFormat("NavMesh: cannot write '{0}'", temp);
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Debug::LogErrorFormat("NavMesh: cannot replace '{0}'", path);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::shared_ptr<NavMeshData> NavMeshData::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogErrorFormat("NavMesh: cannot open '{0}'", path);
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg gives -1, which the first test catches before the cast to an unsigned size.
    // The smallest file accepted is 104 + 8 = 112 bytes, a header and a hash with no tiles.
    if (length < static_cast<std::streamoff>(sizeof(FileHeader) + sizeof(std::uint64_t)) ||
        static_cast<std::size_t>(length) > kMaxFileSize) {
        Debug::LogErrorFormat("NavMesh: '{0}' is not a navigation mesh file", path);
        return nullptr;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    in.read(reinterpret_cast<char*>(bytes.data()), length);
    if (!in) {
        Debug::LogErrorFormat("NavMesh: cannot read '{0}'", path);
        return nullptr;
    }
    return FromBytes(bytes, path);
}

std::shared_ptr<NavMeshData> NavMeshData::FromBytes(std::span<const unsigned char> bytes, const std::string& name) {
    auto refuse = [&](const char* why) -> std::shared_ptr<NavMeshData> {
        Debug::LogErrorFormat("NavMesh: '{0}' refused: {1}", name, why);
        return nullptr;
    };
    // Repeated from Load because callers may pass bytes directly. It also keeps the subtraction
    // below from wrapping and lets the header read go unchecked.
    if (bytes.size() < sizeof(FileHeader) + sizeof(std::uint64_t) || bytes.size() > kMaxFileSize)
        return refuse("not a navigation mesh file");
    const std::size_t body = bytes.size() - sizeof(std::uint64_t);
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + body, sizeof(stored));
    nav_detail::Fnv fnv;
    fnv.Bytes(bytes.data(), body);
    // A match only shows that the bytes are those that were hashed, so the fields are still
    // checked one by one below.
    if (fnv.hash() != stored) return refuse("checksum mismatch");

    Reader r(bytes.data(), body);
    FileHeader h{};
    r.Get(h);
    if (h.magic != kMagic) return refuse("not a navigation mesh file");
    if (h.version != kVersion) return refuse("saved by another version");
    // The form !(x > 0) also refuses NaN, for which the comparison is false.
    if (!Finite(h.origin, 3) || !Finite(h.boundsMin, 3) || !Finite(h.boundsMax, 3) || !(h.tileWidth > 0) ||
        !(h.tileHeight > 0) || !std::isfinite(h.tileWidth) || !std::isfinite(h.tileHeight))
        return refuse("bad mesh parameters");
    // No more tiles than the grid may hold (what the builder makes): Detour allocates them all up front.
    if (h.maxTiles <= 0 || h.maxTiles > kMaxGridCells || h.maxPolys <= 0 || h.maxPolys > (1 << 22) ||
        h.tileCount > static_cast<std::uint32_t>(h.maxTiles))
        return refuse("bad tile limits");
    // The grid: origin at or below the bounds, and a bounded number of cells across them (queries
    // step over every cell their search box covers).
    nav_detail::TileFrame frame;
    frame.maxPolys = h.maxPolys;
    frame.tileWidth = h.tileWidth;
    frame.tileHeight = h.tileHeight;
    for (int i = 0; i < 3; ++i) {
        frame.origin[i] = h.origin[i];
        frame.boundsMin[i] = h.boundsMin[i];
        frame.boundsMax[i] = h.boundsMax[i];
        if (!(h.boundsMin[i] <= h.boundsMax[i])) return refuse("bad mesh parameters");
    }
    // Worked out in double and compared before the cast to int, which would be undefined for a
    // huge value. Bounds that end 40 from the origin with tiles of 16 give 3 cells; 200 by 100
    // cells make 20000, over the limit of 16384, and are refused.
    const double cellsX = std::ceil((static_cast<double>(h.boundsMax[0]) - h.origin[0]) / h.tileWidth);
    const double cellsZ = std::ceil((static_cast<double>(h.boundsMax[2]) - h.origin[2]) / h.tileHeight);
    if (h.origin[0] > h.boundsMin[0] + h.tileWidth || h.origin[2] > h.boundsMin[2] + h.tileHeight ||
        !(cellsX <= static_cast<double>(kMaxGridCells) && cellsZ <= static_cast<double>(kMaxGridCells) &&
          cellsX * cellsZ <= static_cast<double>(kMaxGridCells)))
        return refuse("bad mesh parameters: the tile grid does not fit the bounds");
    frame.tilesX = std::max(1, static_cast<int>(cellsX));
    frame.tilesZ = std::max(1, static_cast<int>(cellsZ));

    dtNavMeshParams params{};
    for (int i = 0; i < 3; ++i) params.orig[i] = h.origin[i];
    params.tileWidth = h.tileWidth;
    params.tileHeight = h.tileHeight;
    params.maxTiles = h.maxTiles;
    params.maxPolys = h.maxPolys;
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        return refuse("bad mesh parameters");
    }
    NavMeshBuildSettings settings;
    settings.agentRadius = h.agentRadius;
    settings.agentHeight = h.agentHeight;
    settings.agentClimb = h.agentClimb;
    settings.agentSlope = h.agentSlope;
    settings.voxelSize = h.voxelSize;
    settings.minRegionArea = h.minRegionArea;
    settings.tileSize = h.tileSize;
    Bounds bounds;
    bounds.SetMinMax(Vector3{h.boundsMin[0], h.boundsMin[1], h.boundsMin[2]},
                     Vector3{h.boundsMax[0], h.boundsMax[1], h.boundsMax[2]});
    // data owns the mesh from here, so each refusal below also frees the tiles already added.
    auto data = std::make_shared<NavMeshData>(mesh, settings, h.sourceHash, bounds);
    for (std::uint32_t i = 0; i < h.tileCount; ++i) {
        std::uint32_t size = 0;
        if (!r.Get(size)) return refuse("truncated");
        const unsigned char* tile = r.Take(size);
        if (!tile) return refuse("truncated");
        const std::string problem = nav_detail::CheckTile(tile, size, frame);
        if (!problem.empty()) return refuse(problem.c_str());
        // The mesh keeps the buffer and frees it with Detour's allocator, so it gets its own
        // dtAlloc copy; a failed addTile leaves that copy to be freed here.
        auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!copy) return refuse("out of memory");
        std::memcpy(copy, tile, size);
        if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(copy);
            return refuse("tiles overlap or do not fit the mesh");
        }
    }
    // The tiles must use up the body exactly; leftover bytes mean the count and the contents
    // disagree.
    if (r.left() != 0) return refuse("trailing data");
    return data;
}

}  // namespace engine
