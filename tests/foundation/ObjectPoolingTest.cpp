// The object pool's rotation and its warnings, the lifetime components, and
// the kit's math and text helpers.

#include <gtest/gtest.h>

#include "foundation/pool/kx_MathUtility.h"
#include "foundation/pool/kx_ObjectPooling.h"
#include "foundation/pool/kx_PoolLifetimes.h"
#include "foundation/pool/kx_StringUtility.h"

using namespace Vantor;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Checks a pool that makes its copies up front and hands them out in a ring, so a request beyond
// the pool's size takes back the oldest copy. The fixture registers a template, then creates a
// pool with three copies of it; the template must come first because the copies are made as the
// component is added. A second group of tests covers static helpers for time texts, names, keys
// and angles, which need no engine.
class ObjectPoolingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Templates::Register("Bullet", [](engine::GameObject& root) { root.SetTag("Projectile"); });
        engine::GameObject* go = engine::GameObject::Create("Pool");
        // The three values are the name used in requests, the template's name and the number of
        // copies.
        pool = go->AddComponent<kx_ObjectPooling>(std::vector<kx_ObjectPooling::PreRegister>{{"bullet", "Bullet", 3}});
    }
    // As a member it is built before SetUp runs, so there is an engine by the time the first
    // object is created.
    engine::Engine client{engine::EngineOptions{1, "", false}};
    kx_ObjectPooling* pool = nullptr;
};

TEST_F(ObjectPoolingTest, HandsOutCopiesInTurnReusingTheOldest) {
    const auto* entry = pool->Find("bullet");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->PoolList.size(), 3u);
    // Idle copies are inactive children of the pool. Nothing has been ticked yet, so they were
    // made when the component was added.
    for (const auto& copy : entry->PoolList) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform()->parent(), pool->transform());
    }
    std::vector<engine::GameObject*> handed;
    // Five requests on three copies give 0, 1, 2, 0, 1. The x position is the number of the
    // request, which shows whose position a reused copy has.
    for (int i = 0; i < 5; ++i) handed.push_back(pool->Instantiate("bullet", Vector3{float(i), 0, 0}, Quaternion::identity()));
    const auto copy = [&](int i) { return entry->PoolList[static_cast<std::size_t>(i)].get(); };
    EXPECT_EQ(handed, (std::vector<engine::GameObject*>{copy(0), copy(1), copy(2), copy(0), copy(1)}));
    EXPECT_TRUE(handed[3]->activeSelf());
    EXPECT_FLOAT_EQ(handed[3]->transform()->position().x, 3.0f);  // still active, simply moved
    EXPECT_EQ(kx_ObjectPoolingBase::Instance(), pool);
}

TEST_F(ObjectPoolingTest, UnknownNamesAndMissingTemplatesAreLoggedNotFatal) {
    engine::LogCapture log;
    EXPECT_EQ(pool->Instantiate("rocket", Vector3(), Quaternion::identity()), nullptr);
    // The last argument picks the type of log entry: an unknown name is logged as type 2, the
    // missing template below as type 1.
    EXPECT_EQ(log.Count("Object rocket has not been register for pooling.", 2), 1);
    // An empty template name leaves no entry behind, so later requests for "decal" are treated as
    // an unknown name.
    pool->RegisterObject("decal", "", 4);
    EXPECT_EQ(log.Count("Can't pooled the prefab for: decal because the prefab has not been assigned.", 1), 1);
    EXPECT_EQ(pool->Find("decal"), nullptr);
}

TEST_F(ObjectPoolingTest, ADestroyedCopyIsReplacedOnItsTurn) {
    engine::GameObject* first = pool->Instantiate("bullet", Vector3(), Quaternion::identity());
    engine::DestroyImmediate(first);
    // These two requests use up slots 1 and 2, so the next one comes round to slot 0, whose copy
    // was destroyed.
    pool->Instantiate("bullet", Vector3(), Quaternion::identity());
    pool->Instantiate("bullet", Vector3(), Quaternion::identity());
    engine::GameObject* again = pool->Instantiate("bullet", Vector3{1, 2, 3}, Quaternion::identity());
    ASSERT_NE(again, nullptr);
    // The new copy takes over the old slot, so the ring keeps its length and order.
    EXPECT_EQ(pool->Find("bullet")->PoolList[0].get(), again);
    EXPECT_EQ(again->transform()->parent(), pool->transform());
}

TEST_F(ObjectPoolingTest, DeactivatorReturnsTheCopyAfterItsLifetime) {
    engine::GameObject* shell = pool->Instantiate("bullet", Vector3(), Quaternion::identity());
    // Moved out from under the pool so that the return to it can be seen at the end.
    shell->transform()->SetParent(nullptr);
    auto* deactivator = shell->AddComponent<kx_PoolObjectDeactivator>();
    deactivator->lifeTime = 1;
    // The component was added to an active object before lifeTime was set. Switching the object
    // off and on starts the countdown again with the new value.
    shell->SetActive(false);
    shell->SetActive(true);
    // 45 frames of 0.02 s make 0.9 s, still inside the lifetime of 1 s. The next 10 bring it to
    // 1.1 s.
    for (int i = 0; i < 45; ++i) client.Tick(0.02f);
    EXPECT_TRUE(shell->activeSelf());
    for (int i = 0; i < 10; ++i) client.Tick(0.02f);
    EXPECT_FALSE(shell->activeSelf());
    EXPECT_EQ(shell->transform()->parent(), pool->transform());
}

TEST(StringUtilityTest, TimeFormatsAndNames) {
    const std::vector<std::pair<int, std::string>> table = {
        {0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {125, "02:05"}, {3599, "59:59"}, {6000, "100:00"}};
    // 125 s is 2 * 60 + 5, hence "02:05". Minutes do not roll over into hours, so 6000 s gives
    // "100:00".
    for (const auto& [seconds, text] : table) EXPECT_EQ(kx_StringUtility::GetTimeFormat(seconds), text) << seconds;
    // This overload takes minutes and seconds already split.
    EXPECT_EQ(kx_StringUtility::GetTimeFormat(3.0f, 7.0f), "03:07");
    EXPECT_EQ(kx_StringUtility::NicifyVariableName("maxPlayers"), "Max Players");
    EXPECT_EQ(kx_StringUtility::NicifyVariableName(""), "");
    const std::string key = kx_StringUtility::GenerateKey(40);
    ASSERT_EQ(key.size(), 40u);
    // The key differs from run to run, so the test checks its length and that each character comes
    // from the alphabet, which leaves out 'i'.
    for (char c : key) EXPECT_NE(kx_StringUtility::kKeyAlphabet.find(c), std::string_view::npos);
    EXPECT_EQ(kx_StringUtility::kKeyAlphabet.find('i'), std::string_view::npos);
}

TEST(MathUtilityTest, AngleHelpers) {
    // The helpers share one signature, so a single table can drive them. The arguments are the
    // angle, then the minimum and the maximum.
    struct Case {
        float (*fn)(float, float, float);
        float a, b, c, expected;
    };
    // For the range from 300 through 0 to 60, the angle 200 is 100 degrees from 300 and 140 from
    // 60, so it goes to 300. The angle 100 is 40 degrees from 60 and goes there.
    const std::vector<Case> table = {
        {&kx_MathUtility::ClampAngle, -400, -90, 90, -40},      // one wrap, then inside
        {&kx_MathUtility::ClampAngle, 400, -90, 90, 40},
        {&kx_MathUtility::ClampAngle, 120, -90, 90, 90},
        {&kx_MathUtility::Clamp360Angle, 10, 300, 60, 10},      // inside a range through 0
        {&kx_MathUtility::Clamp360Angle, 200, 300, 60, 300},    // nearer to 300
        {&kx_MathUtility::Clamp360Angle, 100, 300, 60, 60},
        {&kx_MathUtility::Clamp360Angle, 100, 0, 90, 90},
        {&kx_MathUtility::GetNearestBetweenTwo, 5, 0, 10, 10},  // a tie goes to max
    };
    for (const auto& c : table) EXPECT_FLOAT_EQ(c.fn(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    EXPECT_FLOAT_EQ(kx_MathUtility::WrapAngle(270), -90);
    EXPECT_FLOAT_EQ(kx_MathUtility::WrapAngle(-270), -270);  // negative angles are not wrapped upward
    // 540 - 360 = 180, and 180 itself is left as it is.
    EXPECT_FLOAT_EQ(kx_MathUtility::WrapAngle(540), 180);
    EXPECT_NEAR(kx_MathUtility::AngleSigned(Vector3::right(), Vector3::forward(), Vector3::up()), -90, 1e-4);
    // The point is projected onto the line: (15 * 10) / (10 * 10) = 1.5. The offset in y drops
    // out, and the result is not limited to 1.
    EXPECT_FLOAT_EQ(kx_MathUtility::InverseLerp(Vector3{0, 0, 0}, Vector3{10, 0, 0}, Vector3{15, 3, 0}), 1.5f);
    // Both ends are the same point, so there is no length to divide by and the result is defined
    // as 0.
    EXPECT_FLOAT_EQ(kx_MathUtility::InverseLerp(Vector3{1, 1, 1}, Vector3{1, 1, 1}, Vector3{5, 0, 0}), 0);
    EXPECT_TRUE(kx_MathUtility::Approximately(1.0f, 1.05f, 0.1f));
    // In float, 1.1 - 1.0 comes out slightly above 0.1, so this pair lies outside the tolerance.
    EXPECT_FALSE(kx_MathUtility::Approximately(1.0f, 1.1f, 0.1f));

    const Quaternion pitched = Quaternion::Euler(80, 0, 0);
    const Quaternion clamped = kx_MathUtility::ClampRotationAroundAxis(pitched, -60, 60, kx_MathUtility::Axis::X);
    // The clamp scales the quaternion so that w is 1, which makes x the tangent of half the angle:
    // about 0.577 for 60 degrees. The result is not of unit length.
    EXPECT_NEAR(2.0f * 57.29578f * std::atan(clamped.x), 60.0f, 1e-3);
    EXPECT_FLOAT_EQ(clamped.w, 1.0f);
}

}  // namespace
