/*
 * Tests the legacy Animation component, which plays clips by name without a state machine. The
 * fixture puts a 0.5 s Draw clip and a looping 0.2 s Fire clip on one object and moves time in 0.1
 * s frames. The tests then read time, weight and play state back from the component, and the last
 * one sets up a second object to follow automatic play and events.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {
class LegacyTest : public ::testing::Test {
protected:
    LegacyTest() {
        go = GameObject::Create("Weapon");
        anim = go->AddComponent<Animation>();
        draw = AnimationClip::Create("Draw", 0.5f);
        fire = AnimationClip::Create("Fire", 0.2f);
        fire->wrapMode = WrapMode::Loop;
        anim->AddClip(draw);
        anim->AddClip(fire);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.1f);
    }
    // Built by its member initialiser before the constructor body runs, so it exists when the body
    // creates the object.
    Engine engine{EngineOptions{1, "", false}};
    GameObject* go = nullptr;
    Animation* anim = nullptr;
    std::shared_ptr<AnimationClip> draw, fire;
};
}  // namespace

TEST_F(LegacyTest, PlayOnceSpeedRewindAndStop) {
    EXPECT_EQ(anim->GetClipCount(), 2);
    ASSERT_TRUE(anim->Play("Draw"));
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(anim->IsPlaying("Draw"));
    Frames(3);
    // Three frames give 0.3 s, and 0.3 of 0.5 s is 0.6 of the clip.
    EXPECT_NEAR((*anim)["Draw"]->time, 0.3f, 1e-5f);
    EXPECT_NEAR((*anim)["Draw"]->normalizedTime(), 0.6f, 1e-5f);
    anim->Rewind("Draw");
    EXPECT_FLOAT_EQ((*anim)["Draw"]->time, 0.0f);
    (*anim)["Draw"]->speed = 2.5f;
    Frames(2);  // 0.5 s at 2.5x: done, stopped and rewound
    EXPECT_FALSE(anim->IsPlaying("Draw"));
    EXPECT_FLOAT_EQ((*anim)["Draw"]->time, 0.0f);

    anim->Play("Fire");
    // 0.5 s is two and a half passes of the 0.2 s clip.
    Frames(5);
    EXPECT_TRUE(anim->IsPlaying("Fire"));  // loops
    anim->Play("Draw");  // same layer: Fire stops
    EXPECT_FALSE(anim->IsPlaying("Fire"));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->Play("Missing"));
}

TEST_F(LegacyTest, CrossFadeAndClampForever) {
    anim->Play("Fire");
    anim->CrossFade("Draw", 0.2f);
    EXPECT_TRUE(anim->IsPlaying("Fire"));
    EXPECT_TRUE(anim->IsPlaying("Draw"));
    Frames(1);
    // One 0.1 s frame is half of the 0.2 s fade, so both clips weigh 0.5; the next frame completes
    // it and stops Fire.
    EXPECT_NEAR((*anim)["Draw"]->weight, 0.5f, 1e-5f);
    EXPECT_NEAR((*anim)["Fire"]->weight, 0.5f, 1e-5f);
    Frames(1);
    EXPECT_FALSE(anim->IsPlaying("Fire"));
    EXPECT_FLOAT_EQ((*anim)["Draw"]->weight, 1.0f);

    (*anim)["Draw"]->wrapMode = WrapMode::ClampForever;
    // Takes Draw from 0.2 s far beyond its 0.5 s length, where a clip with the default wrap mode
    // would have stopped.
    Frames(10);
    EXPECT_TRUE(anim->IsPlaying("Draw"));
}

TEST_F(LegacyTest, PlaysDefaultClipAutomaticallyAndFiresEvents) {
    int thrown = 0;
    auto* receiver = go->AddComponent<Behaviour>();
    receiver->RegisterMethod("ThrowProjectile", [&] { ++thrown; });
    auto throwClip = AnimationClip::Create("Throw", 0.6f);
    throwClip->AddEvent({0.3f, "ThrowProjectile", 0, 0, ""});
    throwClip->AddEvent({0.6f, "ThrowProjectile", 0, 0, ""});  // at the very end
    auto* other = GameObject::Create("Grenade")->AddComponent<Animation>();
    other->gameObject()->AddComponent<Behaviour>()->RegisterMethod("ThrowProjectile", [&] { thrown += 10; });
    other->clip = throwClip;
    Frames(7);
    // Two events add 10 each. A call that reached the receiver on the fixture's object would add
    // 1, so 20 also shows that events stay on their own object.
    EXPECT_EQ(thrown, 20);
    EXPECT_FALSE(other->isPlaying());
}
