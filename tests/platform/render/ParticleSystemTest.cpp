/*
 * Steps particle systems through fixed ticks of 0.05 s and checks their states and counts. A
 * system emits until its duration ends or it is stopped, and counts as stopped only once its last
 * particle has died; running out by itself it still reports playing in between, but after Stop it
 * does not. Expected emission counts are the rate times the time played, plus bursts.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {
class ParticleTest : public ::testing::Test {
protected:
    // The defaults give short, exact runs: 10 particles per second for 1 s, each living 0.5 s.
    // Play on awake is still open to change after this returns, as it takes effect in a later
    // tick.
    ParticleSystem* Make(const char* name = "FX") {
        auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        ps->main().playOnAwake = false;
        ps->main().loop = false;
        ps->main().duration = 1.0f;
        ps->main().startLifetime = 0.5f;
        ps->emission().rateOverTime = 10.0f;
        return ps;
    }
    void Run(float seconds) {
        // Adds a half before truncating, because a quotient such as 0.55 / 0.05 may land just
        // below 11 and would lose a tick.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) engine.Tick(0.05f);
    }
    Engine engine{EngineOptions{1, "", false}};
};
}  // namespace

TEST_F(ParticleTest, NonLoopingSystemRunsOutItsDurationThenItsParticles) {
    ParticleSystem* ps = Make();
    engine.Tick(0.05f);
    EXPECT_FALSE(ps->isPlaying());  // play on awake off
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Run(0.5f);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_NEAR(ps->time(), 0.5f, 1e-4f);
    Run(0.5f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its last particles still live
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_EQ(ps->emittedCount(), 10);
    // Particles born at the end of the first second live until 1.5 s, and the extra tick leaves
    // room for rounding.
    Run(0.55f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, LoopingStopPauseClearAndStopActions) {
    ParticleSystem* ps = Make();
    ps->main().loop = true;
    ps->emission().bursts.push_back({0.0f, 5, 1, 0.01f});
    ps->Play();
    Run(2.5f);
    EXPECT_TRUE(ps->isEmitting());
    // Cycles start at 0, 1 and 2 s, so 25 from the rate and three bursts of 5 make 40.
    EXPECT_EQ(ps->emittedCount(), 25 + 3 * 5);  // rate for 2.5 s, one burst per cycle started

    ps->Pause();
    const int alive = ps->particleCount();
    // Twice the particle lifetime, so an unchanged count proves that ageing stops as well as
    // emission.
    Run(1.0f);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_EQ(ps->particleCount(), alive);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped());  // particles left to die
    Run(0.6f);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    Run(0.2f);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);

    // Emits directly, although the system is stopped.
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);

    ParticleSystem* once = Make("Once");
    once->main().stopAction = ParticleSystemStopAction::Disable;
    once->main().playOnAwake = true;
    // 1 s of emission and 0.5 s for the last particles, with two ticks to spare.
    Run(1.6f);  // plays by itself, runs out, then its object is switched off
    EXPECT_FALSE(once->gameObject()->activeSelf());
}

TEST_F(ParticleTest, PlayWithChildrenAndEmissionRateChanges) {
    ParticleSystem* parent = Make("Parent");
    ParticleSystem* child = Make("Child");
    child->transform()->SetParent(parent->transform());
    // False leaves the children out; the plain Play() and Stop() below reach them.
    parent->Play(false);
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    child->emission().rateOverTime = 0.0f;  // an emitter switched off by rate
    Run(0.5f);
    EXPECT_EQ(child->emittedCount(), 0);
    // 10 per second for 0.5 s. The child plays just as long, but its rate of zero yields nothing.
    EXPECT_EQ(parent->emittedCount(), 5);
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
}
