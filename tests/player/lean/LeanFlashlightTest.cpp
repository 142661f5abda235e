// Leaning by the lean keys (both held: left), the lean kept while the chat
// is open and the smooth return, and the flashlight's three steps.

#include <gtest/gtest.h>

#include "support/RigFixture.h"
#include "foundation/config/kx_GameData.h"
#include "platform/render/Light.h"
#include "player/lean/FlashlightController.h"
#include "player/lean/kx_Leaning.h"
#include "player/sync/kx_PlayerNetwork.h"

using namespace Vantor;
using playertest::RigTest;

namespace {
float Roll(const engine::Quaternion& q) {
    const float z = q.eulerAngles().z;
    return z > 180 ? z - 360 : z;
}
}  // namespace

TEST_F(RigTest, BothLeanKeysLeanLeftTheChatKeepsTheLeanAndReleasingReturnsSmoothly) {
    Build();
    auto* lean = hub->GetComponent<kx_Leaning>();
    ASSERT_NE(lean, nullptr);
    engine::Transform* point = lean->cameraPoint.get();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->name(), "Leaning Point");
    // The camera follows the leaning point.
    EXPECT_TRUE(Camera()->IsChildOf(point));
    input.PressKey(engine::KeyCode::Q);  // LeanLeft
    input.PressKey(engine::KeyCode::E);  // LeanRight
    Steps(60);
    EXPECT_EQ(lean->State, LeanState::Left);
    EXPECT_NEAR(point->localPosition().x, -0.15f, 1e-3f);
    EXPECT_NEAR(Roll(point->localRotation()), 10, 0.05f);
    EXPECT_NEAR(hub->playerNetwork->Leaning, -1, 1e-3f);
    // With the chat open the keys are not read: the lean stays.
    kx_GameData::Instance()->isChating = true;
    input.ReleaseKey(engine::KeyCode::Q);
    input.ReleaseKey(engine::KeyCode::E);
    Steps(30);
    EXPECT_EQ(lean->State, LeanState::Left);
    EXPECT_NEAR(hub->playerNetwork->Leaning, -1, 1e-3f);
    kx_GameData::Instance()->isChating = false;
    // Released: one step moves position and amount by the same share k = 0.02 x 10.
    Steps(1);
    EXPECT_EQ(lean->State, LeanState::None);
    EXPECT_NEAR(point->localPosition().x, -0.15f * 0.8f, 1e-4f);
    EXPECT_NEAR(hub->playerNetwork->Leaning, -0.8f, 1e-4f);
    Steps(60);
    EXPECT_NEAR(point->localPosition().x, 0, 1e-3f);
    EXPECT_NEAR(Roll(point->localRotation()), 0, 0.05f);
    input.PressKey(engine::KeyCode::E);
    Steps(60);
    EXPECT_NEAR(point->localPosition().x, 0.15f, 1e-3f);
    EXPECT_NEAR(Roll(point->localRotation()), -10, 0.05f);
}

TEST_F(RigTest, TheFlashlightKeyStepsOnBrighterOffAndOnAgain) {
    Build();
    auto* flashlight = hub->GetComponentInChildren<FlashlightController>(true);
    ASSERT_NE(flashlight, nullptr);
    engine::Light* light = flashlight->spotlight.get();
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->enabled());
    struct Step {
        bool on;
        float intensity;
    };
    const Step steps[] = {{true, 1}, {true, 3}, {false, 1}, {true, 1}};
    for (const Step& s : steps) {
        input.PressKey(engine::KeyCode::F);
        Steps(1);
        input.ReleaseKey(engine::KeyCode::F);
        Steps(1);
        EXPECT_EQ(light->enabled(), s.on);
        EXPECT_EQ(flashlight->isFlashlightOn, s.on);
        EXPECT_FLOAT_EQ(light->intensity, s.intensity);
    }
}
