#pragma once
// A sound asset: its name and length. Headless there are no samples to
// decode; sources keep time against the length. Held by std::shared_ptr.

#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int lengthSamples, int channels, int frequency);
    // A clip of `lengthSamples` samples per channel at `frequency` Hz.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency,
                                             bool stream = false);
    // A clip of the given length in seconds (44.1 kHz, one channel).
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0.0f; }
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    bool preloadAudioData = true;
    bool loadInBackground = false;

private:
    std::string name_;
    int samples_;
    int channels_;
    int frequency_;
};

}  // namespace engine
