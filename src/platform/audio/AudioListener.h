#pragma once
// The ears of the scene (usually on the camera). The client-wide volume and
// pause switch live here as statics of the current client.

#include "platform/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    // Master volume in [0, 1].
    static float volume();
    static void SetVolume(float value);
    // Pauses every source that does not ignore the listener's pause.
    static bool pause();
    static void SetPause(bool value);
    // The enabled listener heard from (the last one enabled), or none.
    static AudioListener* active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
