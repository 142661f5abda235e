#pragma once
// The map intro: at the local player's first spawn it plays the mode's
// announcer sound and types the mode's name over the screen for a moment.

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/TypewriterEffect.h"
#include "foundation/events/kx_Event.h"

namespace Vantor {

class zt_MapIntro : public engine::Behaviour {
public:
    static constexpr float kSecondsPerCharacter = 0.1f;
    static constexpr float kShownSeconds = 2.5f;

    // The first map intro of the scene (a later one leaves it in place), or null.
    static zt_MapIntro* Instance();

    engine::Ref<engine::ui::TypewriterEffect> mainTyper;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::AudioSource> audioSource;
    bool _isCountDownOver = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnFirstSpawn();
    engine::Routine Announce(std::string modeName, std::string clip);

    kx_ListenerId spawnListener_ = 0;
};

// A marker of the map's information object.
class zt_MapInfo : public engine::Behaviour {};

}  // namespace Vantor
