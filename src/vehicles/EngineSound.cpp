/*
 * Creates looping engine sources and controls them through plain functions that keep no state
 * between calls. A caller adds loops with AddLoop, gathers what the object holds with SourcesUnder
 * and passes that list to StopAll and PlayAll. A new loop runs at volume 0, so it stays inaudible
 * until MixFourChannels or the caller raises its volume.
 */
#include "vehicles/EngineSound.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"

namespace Vantor::Runtime::Vehicles::EngineSound {

namespace {
// Eases a share in: quick at first, flat towards 1.
float Ease(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }
}  // namespace

engine::AudioSource* AddLoop(engine::GameObject& object, const std::shared_ptr<engine::AudioClip>& clip,
                             float maxDistance) {
    auto* source = object.AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->volume = 0;
    source->loop = true;
    source->spatialBlend = 1;
    // The length check avoids an empty range, and the random start keeps loops that share a clip
    // from sounding in phase.
    if (clip && clip->length() > 0) source->SetTime(engine::Random::Range(0.0f, clip->length()));
    source->minDistance = 5;
    source->maxDistance = maxDistance;
    source->dopplerLevel = 0;
    if (clip) source->Play();
    return source;
}

std::vector<engine::Ref<engine::AudioSource>> SourcesUnder(engine::GameObject& object) {
    std::vector<engine::Ref<engine::AudioSource>> sources;
    for (auto* source : object.GetComponentsInChildren<engine::AudioSource>(true)) sources.emplace_back(source);
    return sources;
}

void StopAll(const std::vector<engine::Ref<engine::AudioSource>>& sources) {
    for (const auto& ref : sources)
        if (engine::AudioSource* source = ref.get()) source->Stop();
}

void PlayAll(const std::vector<engine::Ref<engine::AudioSource>>& sources) {
    for (const auto& ref : sources)
        if (engine::AudioSource* source = ref.get(); source && source->clip) source->Play();
}

void MixFourChannels(const FourChannels& loops, float lowPitch, float highPitch, float accel, float revs,
                     float doppler) {
    // Only revs is clamped here, so accel must arrive within 0..1. With revs 0.5 and accel 1, h
    // and l are both 0.5 and Ease turns each into 0.75: both accelerating loops play at 0.75, both
    // decelerating ones at 0.
    const float h = std::clamp((revs - 0.2f) / 0.6f, 0.0f, 1.0f);
    const float l = 1 - h;
    const struct {
        engine::AudioSource* source;
        float pitch, volume;
    } channels[] = {
        {loops.lowAccel, lowPitch, Ease(accel) * Ease(l)},
        {loops.lowDecel, lowPitch, Ease(1 - accel) * Ease(l)},
        {loops.highAccel, highPitch, Ease(accel) * Ease(h)},
        {loops.highDecel, highPitch, Ease(1 - accel) * Ease(h)},
    };
    for (const auto& c : channels) {
        if (!c.source) continue;
        c.source->pitch = c.pitch;
        c.source->volume = c.volume;
        c.source->dopplerLevel = doppler;
    }
}

}  // namespace Vantor::Runtime::Vehicles::EngineSound
