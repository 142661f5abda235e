// Easing functions on a table and the tween components driven by frames.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/tween/Easing.h"
#include "foundation/tween/TweenHelper.h"
#include "foundation/tween/kx_TweenCurveAlpha.h"
#include "foundation/tween/kx_TweenCurveScale.h"
#include "foundation/tween/kx_TweenPosition.h"

using namespace Vantor;
using Vantor::Tween::Easing;
using Vantor::Tween::EasingMode;
using Vantor::Tween::EasingType;

namespace {

// The table holds the exact value of each curve at 0, 0.5 and 1, and the loop after it ties the
// OutIn modes that have no row to their InOut twins.
TEST(EasingTest, ValuesAtZeroHalfAndOne) {
    using T = EasingType;
    using M = EasingMode;
    struct Row {
        T type;
        M mode;
        float at0, atHalf, at1;
    };
    // 2^-10 is about 0.00098, nearly a hundred times the 1e-5 tolerance, so the exponential rows
    // cannot simply claim 0 and 1 at their ends.
    const float e10 = std::pow(2.0f, -10.0f);
    // In and Out mirror each other: Quintic In at a half is 0.5^5 = 0.03125 and Out is 1 - 0.03125
    // = 0.96875. Back leaves the 0 to 1 range: In at a half is 0.25 * (1.35079 - 1.70158), about
    // -0.088, and Out is about 1.088, so a clamp inside Easing::Do would fail these rows.
    const std::vector<Row> table = {
        {T::Linear, M::In, 0, 0.5f, 1},
        {T::Exponential, M::In, e10, std::pow(2.0f, -5.0f), 1},
        {T::Exponential, M::Out, 0, 1 - std::pow(2.0f, -5.0f), 1 - e10},
        {T::Exponential, M::InOut, 0.5f * e10, 0.5f, 1 - 0.5f * e10},
        {T::Exponential, M::OutIn, 0, 0.5f * (e10 + 1), 1},
        {T::Quintic, M::In, 0, 0.03125f, 1},
        {T::Quintic, M::Out, 0, 0.96875f, 1},
        {T::Quintic, M::InOut, 0, 0.5f, 1},
        {T::Quintic, M::OutIn, 0, 0.5f, 1},
        {T::Quadratic, M::In, 0, 0.25f, 1},
        {T::Quadratic, M::Out, 0, 0.75f, 1},
        {T::Quadratic, M::InOut, 0, 0.5f, 1},
        {T::Quadratic, M::OutIn, 0, 0.5f, 1},
        {T::Sinusoidal, M::In, 0, 1 - std::cos(0.785398f), 1},
        {T::Sinusoidal, M::Out, 0, std::sin(0.785398f), 1},
        {T::Sinusoidal, M::InOut, 0, 0.5f, 1},
        {T::Sinusoidal, M::OutIn, 0, 0.5f, 1},
        {T::Bounce, M::In, 0, 0.234375f, 1},
        {T::Bounce, M::Out, 0, 0.765625f, 1},
        {T::Bounce, M::InOut, 0, 0.5f, 1},
        {T::Back, M::In, 0, 0.25f * (2.70158f * 0.5f - 1.70158f), 1},
        {T::Back, M::Out, 0, 0.25f * (2.70158f * -0.5f + 1.70158f) + 1, 1},
        {T::Back, M::InOut, 0, 0.5f, 1},
    };
    for (const Row& r : table) {
        const std::string where = std::to_string(int(r.type)) + "/" + std::to_string(int(r.mode));
        EXPECT_NEAR(Easing::Do(0, r.type, r.mode), r.at0, 1e-5) << where;
        EXPECT_NEAR(Easing::Do(0.5f, r.type, r.mode), r.atHalf, 1e-5) << where;
        EXPECT_NEAR(Easing::Do(1, r.type, r.mode), r.at1, 1e-5) << where;
    }
    // Multiples of 0.125 are exact in a float, so the loop reaches t = 1 without drift and
    // compares nine points, both ends included.
    for (float t = 0; t <= 1.0f; t += 0.125f) {
        EXPECT_FLOAT_EQ(Easing::Do(t, T::Back, M::OutIn), Easing::Do(t, T::Back, M::InOut));
        EXPECT_FLOAT_EQ(Easing::Do(t, T::Bounce, M::OutIn), Easing::Do(t, T::Bounce, M::InOut));
        EXPECT_FLOAT_EQ(Easing::Do(t, T::Linear, M::OutIn), t);
    }
}

class TweenTest : public ::testing::Test {
protected:
    engine::Engine client{engine::EngineOptions{1, "", false}};
    // Each frame is 0.05 s, so 20 frames make one second of tween time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) client.Tick(0.05f);
    }
};

// Exponential Out gives 1 - 2^-10 at its end, which would leave x at about 3.996. The exact 4, 6
// and 1 are the last keys 2, 3 and 0.5 times the Multiplier of 2, so the finish has to write the
// last keys themselves.
TEST_F(TweenTest, ScaleTweenEndsExactlyOnTheLastKeys) {
    engine::GameObject* go = engine::GameObject::Create("Panel");
    // The object stays inactive while the curves, easing and callback are filled in, because
    // activating it is what starts the tween.
    go->SetActive(false);
    auto* tween = go->AddComponent<kx_TweenCurveScale>();
    tween->X = engine::AnimationCurve::Linear(0, 0, 1, 2);
    tween->Y = engine::AnimationCurve::Linear(0, 0, 1, 3);
    tween->Z = engine::AnimationCurve::Linear(0, 0, 1, 0.5f);
    tween->Multiplier = 2;
    tween->m_EasingInType = Tween::EasingType::Exponential;
    tween->m_EasingMode = Tween::EasingMode::Out;  // its eased value only approaches 1
    int finished = 0;
    tween->m_OnFinish.push_back([&] { ++finished; });
    go->SetActive(true);
    Frames(30);
    EXPECT_EQ(finished, 1);
    const engine::Vector3 s = go->transform()->localScale();
    EXPECT_FLOAT_EQ(s.x, 4);
    EXPECT_FLOAT_EQ(s.y, 6);
    EXPECT_FLOAT_EQ(s.z, 1);
}

TEST_F(TweenTest, HelperShowsAndHidesThroughTheTween) {
    engine::GameObject* go = engine::GameObject::Create("Panel");
    go->SetActive(false);
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    auto* tween = go->AddComponent<kx_TweenCurveAlpha>();
    // Half a second is 10 frames, so each Frames(20) below leaves ample room for one full fade.
    tween->Duration = 0.5f;
    tween->m_EasingInType = Tween::EasingType::Linear;

    TweenHelper::SetActiveTween(go, false);  // inactive stays inactive, nothing starts
    EXPECT_FALSE(go->activeSelf());
    // A count of zero shows that hiding an already inactive object did not leave a coroutine
    // behind.
    EXPECT_EQ(client.routineCount(), 0u);

    TweenHelper::SetActiveTween(go, true);
    EXPECT_TRUE(go->activeSelf());
    Frames(20);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    TweenHelper::SetActiveTween(go, false);
    // Switching the object off at once would cut the fade short, so it must remain active until
    // alpha is back at 0.
    EXPECT_TRUE(go->activeSelf());  // hidden at the end of the reverse tween
    Frames(20);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0);

    // Without a tween component the helper has nothing to play and switches the object off
    // directly.
    engine::GameObject* plain = engine::GameObject::Create("Plain");
    TweenHelper::SetActiveTween(plain, false);
    EXPECT_FALSE(plain->activeSelf());
    // A null object is accepted; getting past this call is the whole check.
    TweenHelper::SetActiveTween(nullptr, true);
}

TEST_F(TweenTest, PositionTweenMovesFromItsDefaultToTheVector) {
    engine::GameObject* go = engine::GameObject::Create("Card");
    go->SetActive(false);
    // The start position is set before the component is added, so the tween finds (1, 0, 0) as its
    // default whenever it reads it.
    go->transform()->SetLocalPosition(engine::Vector3{1, 0, 0});
    auto* tween = go->AddComponent<kx_TweenPosition>();
    tween->vector = engine::Vector3{1, 10, 0};
    tween->m_EasingInType = Tween::EasingType::Quadratic;
    go->SetActive(true);
    Frames(40);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 10);
}

}  // namespace
