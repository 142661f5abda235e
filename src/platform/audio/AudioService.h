#pragma once
// The audio stand-in of one client: keeps the sources and listeners, the
// master volume and pause, and advances the playing sources after Update.

#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioService : public EngineService {
public:
    explicit AudioService(Engine& engine) : EngineService(engine) {}
    static AudioService& Get() { return Engine::Current().GetService<AudioService>(); }
    static AudioService* Find();

    int order() const override { return 110; }
    void OnAfterUpdate() override;

    float volume = 1.0f;
    bool pause = false;

    AudioListener* listener() const;
    std::size_t sourceCount() const { return sources_.size(); }

    void AddSource(AudioSource* source) { sources_.Add(source); }
    void RemoveSource(AudioSource* source) { sources_.Remove(source); }
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

private:
    DispatchList<AudioSource> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace engine
