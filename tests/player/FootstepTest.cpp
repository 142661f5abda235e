// Footstep intervals by speed, the surface group of a tag and the terrain
// layer under a position.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "player/kx_Footstep.h"
#include "player/kx_TerrainSurfaces.h"

using namespace Vantor;

namespace {
class Footsteps : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{1, "", false}};
};
}  // namespace

TEST_F(Footsteps, TheNextStepFollowsFromTheSpeed) {
    auto* step = engine::GameObject::Create("Walker")->AddComponent<kx_Footstep>();
    const std::pair<float, float> cases[] = {{5.1f, 0.34f}, {5.0f, 0.44f}, {3.0f, 0.44f}, {2.9f, 0.54f}, {0, 0.54f}};
    for (auto [speed, rate] : cases) {
        step->lastStepTime = -10;
        step->UpdateStep(speed);
        EXPECT_FLOAT_EQ(step->nextRate, rate) << speed;
    }
    // Within the interval nothing changes.
    step->nextRate = 100;
    step->UpdateStep(6);
    EXPECT_FLOAT_EQ(step->nextRate, 100);
}

TEST_F(Footsteps, AnUnknownTagTakesTheFirstGroup) {
    kx_FootStepsLibrary library;
    library.Groups = {{"Concrete", {}}, {"Dirt", {}}};
    EXPECT_EQ(library.GetGroupFor("Dirt")->Tag, "Dirt");
    EXPECT_EQ(library.GetGroupFor("Lava")->Tag, "Concrete");
    EXPECT_EQ(library.GetGroupFor("")->Tag, "Concrete");
    EXPECT_EQ(kx_FootStepsLibrary{}.GetGroupFor("Dirt"), nullptr);
    // The shipped library has groups and clips.
    auto shipped = kx_FootStepsLibrary::Instance();
    ASSERT_NE(shipped, nullptr);
    EXPECT_FALSE(shipped->Groups.empty());
    auto* step = engine::GameObject::Create("Walker")->AddComponent<kx_Footstep>();
    EXPECT_NE(step->GetStepSoundFor("Lava"), nullptr);
}

TEST_F(Footsteps, TheHeaviestTerrainLayerNamesTheSurface) {
    engine::GameObject* go = engine::GameObject::Create("Terrain");
    go->transform()->SetPosition({10, 0, 10});
    auto* terrain = go->AddComponent<engine::Terrain>();
    terrain->size = {100, 10, 100};
    terrain->SetAlphamapResolution(4, 4, 3);
    auto* surfaces = go->AddComponent<kx_TerrainSurfaces>();
    surfaces->terrainSurfaces = {{"Dirt", "", 0}, {"Concrete", "", 1}};
    struct Case {
        float w0, w1, w2;
        int layer;
        const char* tag;
    };
    const Case cases[] = {
        {0.2f, 0.5f, 0.5f, 1, "Concrete"},  // a tie takes the lower layer
        {0.9f, 0.1f, 0.0f, 0, "Dirt"},
        {0, 0, 0, 0, "Dirt"},
        {0.1f, 0.2f, 0.7f, 2, ""},  // past the surface list
    };
    const engine::Vector3 where{10 + 60, 0, 10 + 30};  // cell (2, 1)
    for (const Case& c : cases) {
        terrain->SetAlphamap(2, 1, 0, c.w0);
        terrain->SetAlphamap(2, 1, 1, c.w1);
        terrain->SetAlphamap(2, 1, 2, c.w2);
        EXPECT_EQ(surfaces->GetMainLayer(where), c.layer);
        EXPECT_EQ(surfaces->GetSurfaceTag(where), c.tag);
    }
}
