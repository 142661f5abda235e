/*
 * Turns the OnUse flag into sound: the loop's volume follows the flag smoothly, while the one-shot
 * sounds play only in the frame where it differs from lastOnUse.
 */
#include "player/jetpack/JettpackAudio.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Vantor {

void JettpackAudio::Start() {
    engine::AudioSource* own = GetComponent<engine::AudioSource>();
    if (!audioSource) audioSource = own;
    if (!audioSourceLoop) audioSourceLoop = own;
    if (engine::AudioSource* loop = audioSourceLoop.get(); loop && AirLoopAudio) {
        loop->clip = AirLoopAudio;
        loop->loop = true;
        loop->volume = 0;
        loop->Play();
    }
}

void JettpackAudio::PlayNoFual() {
    if (engine::AudioSource* source = audioSource.get(); source && NoFualAudio) source->PlayOneShot(NoFualAudio);
}

void JettpackAudio::Update() {
    engine::AudioSource* loop = audioSourceLoop.get();
    if (loop) {
        // The volume covers a share of the remaining distance each frame: at 0.02 s the share is
        // 0.1, so a fade in runs 0, 0.1, 0.19. Frames longer than 0.2 s are capped at 1, which
        // lands on the target without overshooting.
        const float b = std::clamp(engine::Time::deltaTime() * 5, 0.0f, 1.0f);
        loop->volume += ((OnUse ? 1.0f : 0.0f) - loop->volume) * b;
    }
    if (OnUse == lastOnUse) return;
    lastOnUse = OnUse;
    if (OnUse) {
        if (engine::AudioSource* source = audioSource.get(); source && StartAudio) source->PlayOneShot(StartAudio);
        if (loop && loop->clip) loop->Play();
    } else {
        PlayNoFual();
    }
}

}  // namespace Vantor
