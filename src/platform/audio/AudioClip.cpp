/*
 * Builds clips that hold a name and sizes but no sound data, from a sample count or a length in
 * seconds. Numbers below the usable range are raised to its lower end, not refused.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(lengthSamples < 0 ? 0 : lengthSamples),
      channels_(channels < 1 ? 1 : channels),
      frequency_(frequency < 1 ? 1 : frequency) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                                             bool /*stream*/) {
    return std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    constexpr int kRate = 44100;
    const float s = lengthSeconds > 0.0f ? lengthSeconds : 0.0f;
    // Rounds to the nearest sample: 0.5 s gives 22050.
    return Create(std::move(name), static_cast<int>(std::lround(s * kRate)), 1, kRate);
}

}  // namespace engine
