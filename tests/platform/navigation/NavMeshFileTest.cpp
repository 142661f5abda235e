/*
 * Saves navigation meshes to disk, reads them back, and checks that changed or stale files are not
 * used. Every test works in its own temporary directory, made in SetUp and deleted in TearDown. A
 * saved file is a 104-byte header, then tiles that each follow a 4-byte size, then an 8-byte
 * checksum. Tests that alter a field read the bytes, patch them, call Resign and write them back,
 * in that order, so that loading gets past the checksum and reaches the check under test.
 */
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "NavFixture.h"

using namespace engine;
using engine::testing::NavFixture;

namespace {

class NavMeshFileTest : public NavFixture {
protected:
    void SetUp() override {
        // The test's name is part of the path, which keeps the tests of this fixture from touching
        // each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("vantor-nav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<char> Read(const std::filesystem::path& p) {
        // Binary mode keeps line-end translation from altering bytes. A file that can't be opened
        // gives an empty vector, not an error.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Replaces any earlier content. The stream is closed on return, so the bytes are written out
    // before a test loads the file.
    void Write(const std::filesystem::path& p, const std::vector<char>& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Re-signs a file (64-bit FNV-1a over everything before the trailer).
    static void Resign(std::vector<char>& bytes) {
        // The start value and the multiplier must match what the loader uses, otherwise the edited
        // files would be refused for their checksum and the later checks would go untested.
        std::uint64_t h = 1469598103934665603ull;
        // Written as i + 8 < size so that a short buffer can't wrap the unsigned subtraction. The
        // copy below still needs at least 8 bytes.
        for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
            // char may be signed; without the cast a byte such as 0xFF would extend to 64 set bits
            // and change the whole hash.
            h ^= static_cast<unsigned char>(bytes[i]);
            h *= 1099511628211ull;
        }
        std::memcpy(&bytes[bytes.size() - 8], &h, sizeof(h));
    }
    std::filesystem::path dir;
};

TEST_F(NavMeshFileTest, SavedMeshLoadsBackAndAnswersTheSame) {
    Room();
    auto built = BuildAndUse();
    ASSERT_TRUE(built);
    NavMeshPath before;
    // Taken while the built mesh is still active, as SetNavMeshData below replaces it for later
    // queries.
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3{-5, 0, 0}, Vector3{5, 0, 0}, NavMesh::AllAreas, before));
    const auto file = (dir / "room.navmesh").string();
    ASSERT_TRUE(built->Save(file));
    auto loaded = NavMeshData::Load(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->polygonCount(), built->polygonCount());
    EXPECT_EQ(loaded->sourceHash(), built->sourceHash());
    EXPECT_EQ(loaded->settings().agentRadius, built->settings().agentRadius);
    NavMesh::SetNavMeshData(loaded);
    NavMeshPath after;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3{-5, 0, 0}, Vector3{5, 0, 0}, NavMesh::AllAreas, after));
    // Fatal on a mismatch, because the loop indexes both lists by the length of one.
    ASSERT_EQ(after.corners.size(), before.corners.size());
    for (std::size_t i = 0; i < after.corners.size(); ++i) EXPECT_EQ(after.corners[i], before.corners[i]);
}

TEST_F(NavMeshFileTest, DamagedFilesAreRefusedWithAnError) {
    Room();
    auto built = BuildAndUse();
    ASSERT_TRUE(built);
    const auto good = dir / "good.navmesh";
    ASSERT_TRUE(built->Save(good.string()));
    const std::vector<char> bytes = Read(good);
    ASSERT_GT(bytes.size(), 200u);

    std::vector<std::vector<char>> bad;
    bad.push_back({});                                                            // empty
    // 60 bytes is less than the 104 of the header.
    bad.push_back(std::vector<char>(bytes.begin(), bytes.begin() + 60));          // truncated header
    // Nine bytes take away the 8-byte trailer and the last byte before it.
    bad.push_back(std::vector<char>(bytes.begin(), bytes.end() - 9));             // truncated tile
    auto flipped = bytes;
    // XOR with a nonzero value is sure to change the byte, whatever it held.
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x5a);  // damaged tile
    bad.push_back(flipped);
    // Longer than the header, so it can't be refused for its length alone.
    bad.push_back(std::vector<char>(4096, 'x'));  // not a mesh at all
    int i = 0;
    for (const auto& b : bad) {
        const auto path = dir / ("bad" + std::to_string(i++) + ".navmesh");
        Write(path, b);
        // A fresh capture for each file ties the single expected error to that file.
        LogCapture log;
        EXPECT_EQ(NavMeshData::Load(path.string()), nullptr) << path;
        EXPECT_EQ(log.Errors(), 1) << path;
    }
    LogCapture log;
    EXPECT_EQ(NavMeshData::Load((dir / "missing.navmesh").string()), nullptr);
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(NavMeshFileTest, ForgedTilesWithAValidChecksumAreRefused) {
    Room();
    auto built = BuildAndUse();
    ASSERT_TRUE(built);
    const auto path = dir / "forged.navmesh";
    ASSERT_TRUE(built->Save(path.string()));
    std::vector<char> bytes = Read(path);
    // The first tile's polygon count (file header 104 bytes, tile size 4, then the tile header).
    constexpr std::size_t kPolyCount = 104 + 4 + 24;
    int polys = 0;
    // Copied with memcpy because a char buffer promises no int alignment at this offset.
    std::memcpy(&polys, &bytes[kPolyCount], sizeof(polys));
    // The header now claims one polygon more than the tile's data was written for, while the
    // tile's size stays the same.
    polys += 1;
    std::memcpy(&bytes[kPolyCount], &polys, sizeof(polys));
    Resign(bytes);
    Write(path, bytes);
    LogCapture log;
    EXPECT_EQ(NavMeshData::Load(path.string()), nullptr);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(log.Count("checksum"), 0);  // refused for its structure, not its signature
    EXPECT_EQ(log.Count("tile"), 1);
}

TEST_F(NavMeshFileTest, ForgedPolygonAreasOutsideTheAreaTableAreRefused) {
    Room();
    auto built = BuildAndUse();
    ASSERT_TRUE(built);
    const auto path = dir / "forged-area.navmesh";
    ASSERT_TRUE(built->Save(path.string()));
    std::vector<char> bytes = Read(path);
    // First tile: file header 104 bytes, tile size 4, tile header 100 bytes, then the
    // vertices (12 bytes each) and the polygons (32 bytes, area in the low 6 bits of the last).
    constexpr std::size_t kTile = 104 + 4;
    int verts = 0;
    std::memcpy(&verts, &bytes[kTile + 28], sizeof(verts));
    // Last byte of the first polygon. With 10 vertices: 108 + 100 + 120 + 31 = 359. The rounding
    // to 4 follows the layout's alignment rule, though 12 bytes per vertex is already a multiple
    // of 4.
    const std::size_t areaByte = kTile + 100 + ((12 * static_cast<std::size_t>(verts) + 3) & ~std::size_t{3}) + 31;
    ASSERT_LT(areaByte, bytes.size());
    // The mask keeps the top two bits, which are not part of the area, and the low six become 40.
    // That fits in six bits (up to 63), so the field can hold it although no such area is
    // accepted.
    bytes[areaByte] = static_cast<char>((bytes[areaByte] & 0xC0) | 40);
    Resign(bytes);
    Write(path, bytes);
    LogCapture log;
    EXPECT_EQ(NavMeshData::Load(path.string()), nullptr);
    EXPECT_EQ(log.Count("unknown area"), 1);
}

TEST_F(NavMeshFileTest, LoadOrBuildReusesAMatchingFileAndRebuildsAStaleOne) {
    Room();
    const auto file = (dir / "map.navmesh").string();
    auto sources = NavMeshBuilder::CollectSources();
    // No file exists yet, so this call builds the mesh and writes it.
    auto first = NavMeshBuilder::LoadOrBuild(file, sources, settings);
    ASSERT_TRUE(first);
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto stamp = Read(file);

    auto second = NavMeshBuilder::LoadOrBuild(file, sources, settings);
    ASSERT_TRUE(second);
    // The first mesh is still held, so its address can't be reused: a different pointer means a
    // separate object was returned.
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(second->sourceHash(), first->sourceHash());

    // Different settings: the saved mesh no longer fits and is replaced.
    NavMeshBuildSettings wide = settings;
    // The agent radius counts towards the source hash, so changing it alone makes the saved file
    // stale even with the same sources.
    wide.agentRadius = 1.0f;
    auto third = NavMeshBuilder::LoadOrBuild(file, sources, wide);
    ASSERT_TRUE(third);
    EXPECT_NE(third->sourceHash(), first->sourceHash());
    EXPECT_NE(Read(file), stamp);
    // Read from disk again to show that the replacement itself was saved, not just returned.
    EXPECT_EQ(NavMeshData::Load(file)->settings().agentRadius, 1.0f);
}

}  // namespace
