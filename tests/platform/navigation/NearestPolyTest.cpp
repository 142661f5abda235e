// The nearest-polygon search answers as Detour's own search over the same box,
// on a mesh with floors above each other, for points on, over, under and
// beside it.
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>

#include "NavFixture.h"
#include "platform/navigation/detail/NearestPoly.h"

using namespace engine;
using engine::testing::NavFixture;

namespace {

unsigned Next(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}
float Unit(unsigned& seed) { return static_cast<float>(Next(seed) & 0xFFFF) / 65535.0f; }

class NearestPolyTest : public NavFixture {};

TEST_F(NearestPolyTest, AnswersAsDetoursOwnSearch) {
    Room();
    // A deck over the floor's corner and a block on the far side: polygons over polygons.
    Box("Deck", Vector3{-5, 1.75f, -5}, Vector3{6, 0.5f, 6});
    Box("Block", Vector3{6, 0.5f, 5}, Vector3{3, 1, 3});
    const std::shared_ptr<NavMeshData> data = BuildAndUse();
    ASSERT_TRUE(data);
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
    ASSERT_TRUE(dtStatusSucceed(query->init(data->mesh(), 2048)));
    dtQueryFilter filter;
    const float reaches[][3] = {{1, 2, 1}, {3, 3, 3}, {0.2f, 0.5f, 0.2f}};
    unsigned seed = 4242;
    int found = 0;
    for (int i = 0; i < 3000; ++i) {
        const float at[3] = {Unit(seed) * 22 - 11, Unit(seed) * 5 - 1, Unit(seed) * 22 - 11};
        const float* reach = reaches[i % 3];
        dtPolyRef ours = 0, theirs = 0;
        float ourPoint[3] = {0, 0, 0}, theirPoint[3] = {0, 0, 0};
        const bool ok = nav_detail::FindNearestPoly(*query, *data, at, reach, filter, ours, ourPoint);
        query->findNearestPoly(at, reach, &filter, &theirs, theirPoint);
        ASSERT_EQ(ok, theirs != 0) << at[0] << ", " << at[1] << ", " << at[2];
        ASSERT_EQ(ours, theirs) << at[0] << ", " << at[1] << ", " << at[2];
        if (!ok) continue;
        ++found;
        for (int k = 0; k < 3; ++k) ASSERT_EQ(ourPoint[k], theirPoint[k]);
    }
    EXPECT_GT(found, 1500);
}

}  // namespace
