// Forged navigation mesh files: a real saved mesh with one field set to what an attacker would
// write, and the checksum signed again. Each is refused on load (one error, no crash under the
// sanitizers); queries on a good mesh answer hostile inputs quickly.
#include <recastnavigation/DetourNavMesh.h>  // the tile layout only

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "NavFixture.h"
#include "platform/navigation/detail/Fnv.h"
#include "platform/core/Log.h"

using namespace engine;
using engine::testing::NavFixture;

namespace {

constexpr std::size_t kFileHeader = 104;

// Offsets into a saved mesh: the file header, then per tile a 4-byte size and the tile data.
class SavedMesh {
public:
    explicit SavedMesh(std::vector<char> bytes) : bytes_(std::move(bytes)) {
        std::size_t at = kFileHeader;
        while (at + 4 + sizeof(dtMeshHeader) <= bytes_.size() - 8) {
            const auto size = Get<std::uint32_t>(at);
            tiles_.push_back(at + 4);
            at += 4 + size;
        }
    }
    template <class T>
    T Get(std::size_t at) const {
        T v;
        std::memcpy(&v, &bytes_.at(at), sizeof(T));
        return v;
    }
    template <class T>
    void Set(std::size_t at, const T& v) {
        ASSERT_LE(at + sizeof(T), bytes_.size());
        std::memcpy(&bytes_[at], &v, sizeof(T));
    }
    // The first tile with polygons, a search tree and detail vertices.
    std::size_t Tile() const {
        for (std::size_t t : tiles_)
            if (Header(t).polyCount > 1 && Header(t).bvNodeCount > 1 && Header(t).detailVertCount > 0) return t;
        ADD_FAILURE() << "no tile with polygons";
        return tiles_.front();
    }
    dtMeshHeader Header(std::size_t tile) const { return Get<dtMeshHeader>(tile); }
    std::size_t HeaderField(std::size_t tile, const void* field, const dtMeshHeader& h) const {
        return tile + static_cast<std::size_t>(static_cast<const char*>(field) - reinterpret_cast<const char*>(&h));
    }
    // Start of each section of a tile.
    std::size_t Verts(std::size_t tile) const { return tile + Align(sizeof(dtMeshHeader)); }
    std::size_t Polys(std::size_t tile) const { return Verts(tile) + Align(12u * Header(tile).vertCount); }
    std::size_t Links(std::size_t tile) const { return Polys(tile) + Align(sizeof(dtPoly) * Header(tile).polyCount); }
    std::size_t Details(std::size_t tile) const {
        return Links(tile) + Align(sizeof(dtLink) * Header(tile).maxLinkCount);
    }
    std::size_t DetailVerts(std::size_t tile) const {
        return Details(tile) + Align(sizeof(dtPolyDetail) * Header(tile).detailMeshCount);
    }
    std::size_t DetailTris(std::size_t tile) const {
        return DetailVerts(tile) + Align(12u * Header(tile).detailVertCount);
    }
    std::size_t Nodes(std::size_t tile) const { return DetailTris(tile) + Align(4u * Header(tile).detailTriCount); }
    std::size_t Poly(std::size_t tile, int i) const { return Polys(tile) + sizeof(dtPoly) * i; }
    std::size_t Node(std::size_t tile, int i) const { return Nodes(tile) + sizeof(dtBVNode) * i; }
    // The first inner node of the search tree (negative index: an escape offset).
    int InnerNode(std::size_t tile) const {
        for (int i = 0; i < Header(tile).bvNodeCount; ++i)
            if (Get<dtBVNode>(Node(tile, i)).i < 0) return i;
        ADD_FAILURE() << "no inner node";
        return 0;
    }
    // Drops a tile's links (the bytes Detour rebuilds on load) and sets maxLinkCount to zero.
    void DropLinks(std::size_t tile) {
        const std::size_t from = Links(tile), to = Details(tile);
        dtMeshHeader h = Header(tile);
        h.maxLinkCount = 0;
        Set(tile, h);
        Set(tile - 4, static_cast<std::uint32_t>(Get<std::uint32_t>(tile - 4) - (to - from)));
        bytes_.erase(bytes_.begin() + static_cast<std::ptrdiff_t>(from), bytes_.begin() + static_cast<std::ptrdiff_t>(to));
    }
    // Signs the file again (64-bit FNV-1a over everything before the trailer).
    std::vector<char> Signed() const {
        std::vector<char> out = bytes_;
        std::uint64_t hash = 1469598103934665603ull;
        for (std::size_t i = 0; i + 8 < out.size(); ++i) {
            hash ^= static_cast<unsigned char>(out[i]);
            hash *= 1099511628211ull;
        }
        std::memcpy(&out[out.size() - 8], &hash, sizeof(hash));
        return out;
    }

private:
    static std::size_t Align(std::size_t n) { return (n + 3) & ~std::size_t{3}; }
    std::vector<char> bytes_;
    std::vector<std::size_t> tiles_;
};

class NavMeshForgeryTest : public NavFixture {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vantor-forged-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        Room();
        // A low ridge of two slopes, so that tiles hold detail vertices (heights off the polygons' plane).
        Box("SlopeA", Vector3{5, 0.2f, 4}, Vector3{8, 1, 4})->transform()->SetRotation(Quaternion::Euler(6, 0, 0));
        Box("SlopeB", Vector3{5, 0.2f, 7.9f}, Vector3{8, 1, 4})->transform()->SetRotation(Quaternion::Euler(-6, 0, 0));
        built = BuildAndUse();
        ASSERT_TRUE(built);
        ASSERT_TRUE(built->Save((dir / "good.navmesh").string()));
        std::ifstream in(dir / "good.navmesh", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::shared_ptr<NavMeshData> built;
    std::vector<char> good;
};

TEST_F(NavMeshForgeryTest, EveryForgedFieldIsRefusedOnLoad) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    using Forge = std::function<void(SavedMesh&, std::size_t tile)>;
    struct Case {
        const char* name;
        Forge forge;
        const char* why;  // a word of the refusal
    };
    const auto setNode = [](SavedMesh& m, std::size_t tile, int node, int index) {
        dtBVNode n = m.Get<dtBVNode>(m.Node(tile, node));
        n.i = index;
        m.Set(m.Node(tile, node), n);
    };
    const auto setVert = [](SavedMesh& m, std::size_t at, int axis, float v) { m.Set(at + 4 * axis, v); };
    const auto setHeader = [](SavedMesh& m, std::size_t tile, const std::function<void(dtMeshHeader&)>& edit) {
        dtMeshHeader h = m.Header(tile);
        edit(h);
        m.Set(tile, h);
    };
    const auto editPoly = [](SavedMesh& m, std::size_t tile, int i, const std::function<void(dtPoly&)>& edit) {
        dtPoly p = m.Get<dtPoly>(m.Poly(tile, i));
        edit(p);
        m.Set(m.Poly(tile, i), p);
    };
    const Case cases[] = {
        // The escape check once negated INT_MIN (overflow), and the search then walked out of the tree.
        {"escape index INT_MIN", [&](SavedMesh& m, std::size_t t) { setNode(m, t, m.InnerNode(t), INT_MIN); }, "search tree"},
        {"escape past the tree end",
         [&](SavedMesh& m, std::size_t t) {
             const int i = m.InnerNode(t);
             setNode(m, t, i, -(m.Header(t).bvNodeCount - i) - 1);
         },
         "search tree"},
        {"leaf past the polygons", [&](SavedMesh& m, std::size_t t) { setNode(m, t, 0, m.Header(t).polyCount); }, "search tree"},
        // Vertices Detour's closest-point and height code dereferenced into nothing.
        {"NaN vertex", [&](SavedMesh& m, std::size_t t) { setVert(m, m.Verts(t), 0, nan); }, "vertex"},
        {"infinite vertex", [&](SavedMesh& m, std::size_t t) { setVert(m, m.Verts(t) + 12, 1, inf); }, "vertex"},
        {"huge vertex", [&](SavedMesh& m, std::size_t t) { setVert(m, m.Verts(t), 2, 1e30f); }, "vertex"},
        {"vertex outside its tile", [&](SavedMesh& m, std::size_t t) { setVert(m, m.Verts(t), 0, m.Header(t).bmax[0] + 50); }, "vertex"},
        {"NaN detail vertex", [&](SavedMesh& m, std::size_t t) { setVert(m, m.DetailVerts(t), 1, nan); }, "detail vertex"},
        {"NaN tile bounds", [&](SavedMesh& m, std::size_t t) { setHeader(m, t, [&](dtMeshHeader& h) { h.bmin[0] = nan; }); }, "non-finite"},
        {"tile bounds far away",
         [&](SavedMesh& m, std::size_t t) { setHeader(m, t, [&](dtMeshHeader& h) { h.bmax[2] = 1e9f; }); }, "bounds"},
        {"NaN climb height", [&](SavedMesh& m, std::size_t t) { setHeader(m, t, [&](dtMeshHeader& h) { h.walkableClimb = nan; }); }, "non-finite"},
        {"huge search-tree scale",
         [&](SavedMesh& m, std::size_t t) { setHeader(m, t, [&](dtMeshHeader& h) { h.bvQuantFactor = 1e30f; }); }, "scale"},
        {"tile outside the grid", [&](SavedMesh& m, std::size_t t) { setHeader(m, t, [&](dtMeshHeader& h) { h.x = 100000; }); }, "grid"},
        {"tile on another layer", [&](SavedMesh& m, std::size_t t) { setHeader(m, t, [&](dtMeshHeader& h) { h.layer = 3; }); }, "grid"},
        // Detour writes links[maxLinkCount - 1] without looking.
        {"no links", [&](SavedMesh& m, std::size_t t) { m.DropLinks(t); }, "links"},
        {"more polygons than a tile may hold",
         [&](SavedMesh& m, std::size_t) { m.Set<std::int32_t>(92, 1); }, "polygons"},  // the file's maxPolys
        {"polygon wound backwards",
         [&](SavedMesh& m, std::size_t t) {
             editPoly(m, t, 0, [](dtPoly& p) {
                 for (int a = 0, b = p.vertCount - 1; a < b; ++a, --b) std::swap(p.verts[a], p.verts[b]);
             });
         },
         "wound"},
        {"polygon not convex",
         [&](SavedMesh& m, std::size_t t) {
             // A polygon of four or more corners with its first corner pushed in past the line
             // between its two neighbours: a dart, still wound forwards and with an area.
             for (int i = 0; i < m.Header(t).polyCount; ++i) {
                 const dtPoly p = m.Get<dtPoly>(m.Poly(t, i));
                 if (p.vertCount < 4) continue;
                 const auto at = [&](int j, int k) { return m.Verts(t) + 12u * p.verts[j] + 4u * k; };
                 for (int k : {0, 2}) {
                     float centre = 0;
                     for (int j = 0; j < p.vertCount; ++j) centre += m.Get<float>(at(j, k)) / p.vertCount;
                     const float middle = (m.Get<float>(at(1, k)) + m.Get<float>(at(p.vertCount - 1, k))) / 2;
                     m.Set(at(0, k), middle + 0.3f * (centre - middle));
                 }
                 return;
             }
             ADD_FAILURE() << "no polygon of four corners";
         },
         "convex"},
        {"neighbour that shares no edge",
         [&](SavedMesh& m, std::size_t t) {
             // An inner edge of polygon 0 pointed at a polygon that does not border it there.
             const dtPoly p = m.Get<dtPoly>(m.Poly(t, 0));
             for (int j = 0; j < p.vertCount; ++j) {
                 if (p.neis[j] == 0 || (p.neis[j] & DT_EXT_LINK)) continue;
                 const int count = m.Header(t).polyCount;
                 const unsigned short other = static_cast<unsigned short>(p.neis[j] % count + 1);
                 editPoly(m, t, 0, [&](dtPoly& q) { q.neis[j] = other == p.neis[j] ? other % count + 1 : other; });
                 return;
             }
             editPoly(m, t, 0, [](dtPoly& q) { q.neis[0] = 2; });
         },
         "neighbour"},
        {"polygon its own neighbour", [&](SavedMesh& m, std::size_t t) { editPoly(m, t, 0, [](dtPoly& q) { q.neis[1] = 1; }); }, "neighbour"},
        {"border edge facing no side",
         [&](SavedMesh& m, std::size_t t) { editPoly(m, t, 0, [](dtPoly& q) { q.neis[0] = DT_EXT_LINK | 0x0F; }); }, "side"},
        {"polygon without detail triangles",
         [&](SavedMesh& m, std::size_t t) {
             dtPolyDetail d = m.Get<dtPolyDetail>(m.Details(t));
             d.triCount = 0;
             m.Set(m.Details(t), d);
         },
         "detail"},
    };
    for (const Case& c : cases) {
        SavedMesh mesh(good);
        c.forge(mesh, mesh.Tile());
        const auto path = dir / "forged.navmesh";
        {
            const std::vector<char> bytes = mesh.Signed();
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        LogCapture log;
        EXPECT_EQ(NavMeshData::Load(path.string()), nullptr) << c.name;
        EXPECT_EQ(log.Errors(), 1) << c.name;
        EXPECT_EQ(log.Count("checksum"), 0) << c.name;  // refused for its fields, not its signature
        EXPECT_EQ(log.Count(c.why), 1) << c.name;
    }
    // The untouched file, read and signed through the same steps, still loads.
    SavedMesh same(good);
    EXPECT_EQ(same.Signed(), good);
    EXPECT_NE(NavMeshData::Load((dir / "good.navmesh").string()), nullptr);
}

// Forged fields of the mesh's own header: a grid spanning more tiles along one
// axis than an int holds and none along the other (so that their product
// looks small), and room for more tiles than any grid holds (Detour allocates
// every one when the mesh is made).
TEST_F(NavMeshForgeryTest, ForgedMeshHeadersAreRefused) {
    constexpr std::size_t kBoundsMin = 44, kBoundsMax = 56, kOrigin = 68, kTileWidth = 80, kMaxTiles = 88;  // the saved header's fields
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> forge;
        const char* why;
    };
    auto f32 = [](std::vector<unsigned char>& b, std::size_t at) -> float& { return *reinterpret_cast<float*>(b.data() + at); };
    const Case cases[] = {
        {"grid too wide for an int",
         [&](std::vector<unsigned char>& b) {
             // A tile a micrometre wide over 100 km: 1e11 tiles across.
             f32(b, kTileWidth) = 1e-6f;
             f32(b, kOrigin) = f32(b, kBoundsMin);
             f32(b, kBoundsMax) = f32(b, kBoundsMin) + 1e5f;
             f32(b, kBoundsMin + 8) = f32(b, kBoundsMax + 8) = f32(b, kOrigin + 8);
         },
         "tile grid does not fit"},
        {"four million tiles",
         [&](std::vector<unsigned char>& b) {
             const std::int32_t tiles = 1 << 22;
             std::memcpy(b.data() + kMaxTiles, &tiles, sizeof tiles);
         },
         "tile limits"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes(good.begin(), good.end());
        c.forge(bytes);
        nav_detail::Fnv fnv;
        fnv.Bytes(bytes.data(), bytes.size() - 8);
        const std::uint64_t sum = fnv.hash();
        std::memcpy(bytes.data() + bytes.size() - 8, &sum, sizeof sum);
        LogCapture log;
        EXPECT_EQ(NavMeshData::FromBytes(bytes, "forged.navmesh"), nullptr) << c.name;
        EXPECT_EQ(log.Count(c.why), 1) << c.name << ": " << (log.entries().empty() ? "" : log.entries().back().message);
    }
}

// The checks refuse no mesh the builder makes: varied scenes (steps, slopes, platforms, rotated
// blocks, several tile sizes) save and load back whole.
TEST_F(NavMeshForgeryTest, MeshesOfVariedScenesLoadBack) {
    for (int i = 0; i < 6; ++i) Box("Step", Vector3{-8.0f + i, 0.15f * i, -8}, Vector3{1, 0.3f * (i + 1), 3});
    Box("Platform", Vector3{-6, 1.5f, 6}, Vector3{4, 3, 4});
    Box("Block", Vector3{7, 0.5f, -6}, Vector3{2, 1, 2})->transform()->SetRotation(Quaternion::Euler(0, 37, 0));
    Box("Steep", Vector3{2, 0.5f, -7}, Vector3{3, 1, 3})->transform()->SetRotation(Quaternion::Euler(30, 0, 10));
    for (int tileSize : {16, 32, 64, 128}) {
        settings.tileSize = tileSize;
        auto mesh = BuildAndUse();
        ASSERT_TRUE(mesh) << tileSize;
        const auto path = (dir / ("varied" + std::to_string(tileSize) + ".navmesh")).string();
        ASSERT_TRUE(mesh->Save(path));
        LogCapture log;
        auto loaded = NavMeshData::Load(path);
        ASSERT_TRUE(loaded) << "tile size " << tileSize;
        EXPECT_EQ(loaded->polygonCount(), mesh->polygonCount());
        EXPECT_EQ(log.Errors(), 0);
    }
}

// Inputs no caller should send, answered at once: a search box over millions of empty tile cells,
// non-finite or far points.
TEST_F(NavMeshForgeryTest, QueriesAnswerHostileInputsQuickly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3 onMesh{-5, 0, 0};
    const Vector3 hostile[] = {Vector3{nan, 0, 0}, Vector3{0, inf, 0}, Vector3{-inf, 0, 0}, Vector3{1e30f, 0, 1e30f},
                               Vector3{4e9f, 0, -4e9f}};
    for (const Vector3& p : hostile) {
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::SamplePosition(p, hit, 1e6f, NavMesh::AllAreas));
        NavMeshPath path;
        EXPECT_FALSE(NavMesh::CalculatePath(onMesh, p, NavMesh::AllAreas, path));
        EXPECT_FALSE(NavMesh::CalculatePath(p, onMesh, NavMesh::AllAreas, path));
        EXPECT_FALSE(NavMesh::FindClosestEdge(p, hit, NavMesh::AllAreas));
        NavMesh::Raycast(p, onMesh, hit, NavMesh::AllAreas);
        NavMesh::Raycast(onMesh, p, hit, NavMesh::AllAreas);
    }
    // A far point with a reach that covers the mesh: the search is clipped to the mesh, and the
    // answer is the mesh's nearest point, as near as it is.
    NavMeshHit far;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3{5e5f, 0, 0}, far, 1e6f, NavMesh::AllAreas));
    EXPECT_GT(far.position.x, 8.0f);
    EXPECT_NEAR(far.distance, 5e5f - far.position.x, 1.0f);
    NavMeshHit near;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3{-5, 0.3f, 3}, near, 2.0f, NavMesh::AllAreas));
    EXPECT_NEAR(near.position.x, -5, 0.01f);
    EXPECT_NEAR(near.position.z, 3, 0.01f);
}

}  // namespace
