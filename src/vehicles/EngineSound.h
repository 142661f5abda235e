#pragma once
// What the car's and the tank's engine sounds share: the looping sources and
// the four-channel mix of low and high loops, accelerating and decelerating.

#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Vantor::Runtime::Vehicles::EngineSound {

// A looping engine source on `object`: silent, fully 3D, no Doppler until mixed, heard up to
// `maxDistance`, started at a random point of its clip (nothing plays without a clip).
engine::AudioSource* AddLoop(engine::GameObject& object, const std::shared_ptr<engine::AudioClip>& clip,
                             float maxDistance);

// Every audio source on `object` and under it: what an engine sound stops when the camera is
// beyond its roll-off and plays again within it.
std::vector<engine::Ref<engine::AudioSource>> SourcesUnder(engine::GameObject& object);
void StopAll(const std::vector<engine::Ref<engine::AudioSource>>& sources);
// Plays again those that have a clip.
void PlayAll(const std::vector<engine::Ref<engine::AudioSource>>& sources);

// The four loops of one mix, handed in for the call only (never kept).
struct FourChannels {
    engine::AudioSource* lowAccel = nullptr;
    engine::AudioSource* lowDecel = nullptr;
    engine::AudioSource* highAccel = nullptr;
    engine::AudioSource* highDecel = nullptr;
};

// Crossfades the four loops: the high ones come in as `revs` goes from 0.2 to 0.8, the
// accelerating ones with the acceleration share `accel` (0..1); the low loops play at
// `lowPitch`, the high ones at `highPitch`. Missing sources are skipped.
void MixFourChannels(const FourChannels& loops, float lowPitch, float highPitch, float accel, float revs,
                     float doppler);

}  // namespace Vantor::Runtime::Vehicles::EngineSound
