#pragma once
// Footstep sounds of players, bots and zombies: a step every walk, run or
// crouch interval by speed, its clip chosen by the surface under the feet.

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/RaycastHit.h"
#include "player/kx_FootStepsLibrary.h"

namespace Vantor {

class kx_Footstep : public engine::Behaviour {
public:
    std::shared_ptr<const kx_FootStepsLibrary> footStepsLibrary;
    int surfaceLayers = -1;  // layer mask
    float stepsVolume = 0.7f;
    float stealthModeVolumeMultiplier = 0.1f;
    float walkSpeed = 4;
    float walkStepRate = 0.44f;
    float runStepRate = 0.34f;
    float crouchStepRate = 0.54f;
    engine::Ref<engine::AudioSource> audioSource;
    engine::RaycastHit lastHit;
    std::string surfaceTag;
    float nextRate = 0;
    float lastStepTime = 0;
    float volumeMultiplier = 1;

    void Awake() override;

    // A step when the interval since the last one has passed; the next
    // interval follows from the speed.
    void UpdateStep(float speed);
    void DetectAndPlaySurface();
    void PlayStepForTag(const std::string& tag);
    // A random clip of the tag's group; none without a library.
    std::shared_ptr<engine::AudioClip> GetStepSoundFor(const std::string& tag);
    void PlayStepSound(const std::shared_ptr<engine::AudioClip>& clip);
    void SetVolumeMuliplier(float multiplier) { volumeMultiplier = multiplier; }
    void StopSound();
};

}  // namespace Vantor
