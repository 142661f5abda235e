/*
 * Plays clips on AudioSource components and steps the engine by fixed frames, so playback time is
 * exact arithmetic and not real time. A source moves on only during Tick, by the frame's length
 * times its pitch, and isPlaying, time and playCount show the result. Listener pause and volume
 * are static and affect the sources from outside. No sound output is checked.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {
class AudioTest : public ::testing::Test {
protected:
    // Play on awake is switched off before any frame runs, so the clip starts only when a test
    // calls Play.
    AudioSource* Make(float clipSeconds = 1.0f) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = AudioClip::Create("shot", clipSeconds);
        return s;
    }
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
    Engine engine{EngineOptions{1, "", false}};
};
}  // namespace

TEST_F(AudioTest, SourceStopsAtTheEndOfItsClip) {
    AudioSource* s = Make(0.5f);
    EXPECT_FLOAT_EQ(s->clip->length(), 0.5f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Four frames reach 0.4 of 0.5 seconds; the fifth reaches the end, which stops the source and
    // rewinds it to 0.
    Run(4);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4f, 1e-4f);
    Run(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);

    // Pitch 2 plays the clip in half the time; a looping clip wraps.
    s->pitch = 2.0f;
    s->Play();
    // Each frame now covers 0.2 seconds of clip. The third would reach 0.6, which ends a plain
    // clip and wraps a looping one to 0.1.
    Run(2);
    EXPECT_NEAR(s->time(), 0.4f, 1e-4f);
    Run(1);
    EXPECT_FALSE(s->isPlaying());
    s->loop = true;
    s->Play();
    Run(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
}

TEST_F(AudioTest, PauseOneShotsListenerPauseAndDisable) {
    AudioSource* s = Make(1.0f);
    s->Play();
    Run(2);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Frames spent paused do not count, so the time is still 0.2 afterwards.
    Run(3);
    s->UnPause();
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);

    s->Stop();
    // Stop has ended the main clip, so isPlaying now depends on the one-shot alone. Its 0.15
    // seconds run out in the second frame.
    s->PlayOneShot(AudioClip::Create("click", 0.15f), 0.5f);
    EXPECT_TRUE(s->isPlaying());  // a one-shot counts as playing
    EXPECT_EQ(s->oneShots().size(), 1u);
    Run(2);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    AudioListener::SetPause(true);
    // The source was started, but a paused listener holds its time at 0.
    Run(3);
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
    AudioListener::SetPause(false);
    Run(1);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);

    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // refused with a warning
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsOnTheFirstAudioPass) {
    auto* go = GameObject::Create("Ambient");
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("wind", 10.0f);  // set after creation, as code does
    Run(1);
    EXPECT_TRUE(s->isPlaying());
    // The count tells a fresh start from a clip that merely went on.
    EXPECT_EQ(s->playCount(), 1);
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    Run(1);
    EXPECT_EQ(s->playCount(), 2);  // re-enabled: plays again
}

TEST_F(AudioTest, VolumeRollOffAndClipAtPoint) {
    auto* ears = GameObject::Create("Listener")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::active(), ears);
    AudioSource* s = Make();
    s->volume = 0.8f;
    s->spatialBlend = 1.0f;
    s->minDistance = 2.0f;
    s->maxDistance = 10.0f;
    s->transform()->SetPosition({4, 0, 0});
    EXPECT_NEAR(s->EffectiveVolume(), 0.8f * 0.5f, 1e-5f);  // logarithmic: min / distance
    s->rolloffMode = AudioRolloffMode::Linear;
    // Linear fall-off at distance 4 between 2 and 10 is (10 - 4) / (10 - 2) = 0.75.
    EXPECT_NEAR(s->EffectiveVolume(), 0.8f * 0.75f, 1e-5f);
    s->transform()->SetPosition({40, 0, 0});
    EXPECT_NEAR(s->EffectiveVolume(), 0.0f, 1e-5f);
    // With no spatial blend the distance of 40 stops mattering, leaving 0.8 times the listener's
    // 0.5.
    s->spatialBlend = 0.0f;
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(s->EffectiveVolume(), 0.4f, 1e-5f);
    s->mute = true;
    EXPECT_EQ(s->EffectiveVolume(), 0.0f);

    AudioSource* shot = AudioSource::PlayClipAtPoint(AudioClip::Create("boom", 0.25f), {1, 2, 3}, 0.7f);
    ASSERT_NE(shot, nullptr);
    // A Ref turns false once its object is destroyed; a raw pointer could not be tested after
    // that.
    Ref<GameObject> holder = shot->gameObject();
    EXPECT_EQ(holder->name(), "One shot audio");
    EXPECT_EQ(holder->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(shot->isPlaying());
    // The clip ends within the third frame, at 0.3 seconds.
    Run(4);
    EXPECT_FALSE(holder);  // gone with the end of its clip
}
