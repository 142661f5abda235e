// Footstep intervals by speed, the surface group of a tag and the terrain
// layer under a position.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "player/kx_Footstep.h"
#include "player/kx_TerrainSurfaces.h"

using namespace Vantor;

namespace {
// Drives footstep timing, surface lookup and body IK fading directly on components, with an engine
// that gtest builds anew for each test along with the fixture. The first test feeds speeds to a
// step component and reads back its interval. The next two resolve a tag to a sound group and a
// terrain position to a layer and then a tag, including what comes back when nothing matches. The
// last steps the engine and the IK handler together until a bone's weight has faded in.
class Footsteps : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{1, "", false}};
};
}  // namespace

TEST_F(Footsteps, TheNextStepFollowsFromTheSpeed) {
    auto* step = engine::GameObject::Create("Walker")->AddComponent<kx_Footstep>();
    // The speeds sit on both sides of the limits: 5.0 and 3.0 still belong to the middle band, 5.1
    // is already in the fast one and 2.9 in the slow one.
    const std::pair<float, float> cases[] = {{5.1f, 0.34f}, {5.0f, 0.44f}, {3.0f, 0.44f}, {2.9f, 0.54f}, {0, 0.54f}};
    for (auto [speed, rate] : cases) {
        // Puts the last step far in the past so the call takes a new step. Without it the second
        // row would fall inside the interval set by the first and keep 0.34.
        step->lastStepTime = -10;
        step->UpdateStep(speed);
        EXPECT_FLOAT_EQ(step->nextRate, rate) << speed;
    }
    // Within the interval nothing changes.
    step->nextRate = 100;
    // Speed 6 would otherwise set 0.34, so an unchanged 100 shows that the call returned without a
    // step.
    step->UpdateStep(6);
    EXPECT_FLOAT_EQ(step->nextRate, 100);
}

TEST_F(Footsteps, AnUnknownTagTakesTheFirstGroup) {
    kx_FootStepsLibrary library;
    library.Groups = {{"Concrete", {}}, {"Dirt", {}}};
    EXPECT_EQ(library.GetGroupFor("Dirt")->Tag, "Dirt");
    EXPECT_EQ(library.GetGroupFor("Lava")->Tag, "Concrete");
    EXPECT_EQ(library.GetGroupFor("")->Tag, "Concrete");
    // With no groups there is no first one to fall back on, so callers get null.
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
    // Four cells across 100 units make each cell 25 units wide.
    terrain->SetAlphamapResolution(4, 4, 3);
    auto* surfaces = go->AddComponent<kx_TerrainSurfaces>();
    // Two surfaces for three layers: layer 2 can win by weight and still have no tag.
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
    // Relative to the terrain's corner, 60 / 25 = 2.4 and 30 / 25 = 1.2, which gives cell (2, 1),
    // the one whose weights the loop sets.
    const engine::Vector3 where{10 + 60, 0, 10 + 30};  // cell (2, 1)
    for (const Case& c : cases) {
        terrain->SetAlphamap(2, 1, 0, c.w0);
        terrain->SetAlphamap(2, 1, 1, c.w1);
        terrain->SetAlphamap(2, 1, 2, c.w2);
        EXPECT_EQ(surfaces->GetMainLayer(where), c.layer);
        EXPECT_EQ(surfaces->GetSurfaceTag(where), c.tag);
    }
}

#include "player/animation/kx_BodyIKHandler.h"

TEST_F(Footsteps, BodyIkBonesKeepTheirWeightsAndFadeInToFull) {
    engine::GameObject* body = engine::GameObject::Create("Body");
    auto* animator = body->AddComponent<engine::Animator>();
    engine::GameObject* wheel = engine::GameObject::Create("Wheel");
    wheel->transform()->SetPosition({1, 2, 3});
    kx_BodyIKHandler handler;
    handler.Initialize(animator);
    auto left = handler.AddBone(wheel->transform(), engine::AvatarIKGoal::LeftHand, true, false, 0.25f, 1);
    // The last argument is the fade target. Zero here means that no fade runs, not a fade down to
    // zero, so the weight stays at 0.5.
    auto right = handler.AddBone(wheel->transform(), engine::AvatarIKGoal::RightHand, true, true, 0.5f, 0);
    EXPECT_FLOAT_EQ(left->Weight, 0.25f);
    EXPECT_FLOAT_EQ(left->WeightTarget, 1);
    EXPECT_FALSE(left->DoRotation);
    right->SetRightOffset(0.3f, true);
    EXPECT_EQ(right->offsetType, 3);
    // The wheel is at x = 1, so an offset of 0.3 puts the hand at x = 0.7.
    EXPECT_LT(engine::Vector3::Distance(right->GetPosition(), engine::Vector3{1 - 0.3f, 2, 3}), 1e-5f);
    for (int i = 0; i < 120; ++i) {
        engine.Tick(1.0f / 60.0f);
        // The handler is a plain object here, so the test updates it by hand after each tick. 120
        // ticks of 1/60 give the fade two seconds.
        handler.OnUpdate();
    }
    EXPECT_FLOAT_EQ(left->Weight, 1);
    // The target drops back to 0 once the weight reaches it, which marks the fade as finished.
    EXPECT_FLOAT_EQ(left->WeightTarget, 0);
    EXPECT_FLOAT_EQ(right->Weight, 0.5f);  // no fade asked
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(engine::AvatarIKGoal::LeftHand), 1);
}
