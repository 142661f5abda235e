/*
 * Start creates the loops the chosen style needs, and each fixed step then sets their pitch and
 * volume from the car controller's revs, speed or throttle. The slow update compares the camera
 * distance with the roll-off and stops or resumes the sources. m_StartedSound links the two: while
 * it is false the fixed step leaves the sources alone.
 */
#include "vehicles/car/kx_CarAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "vehicles/EngineSound.h"
#include "vehicles/car/kx_CarController.h"

namespace Vantor::Runtime::Vehicles {

void kx_CarAudio::Start() { StartSound(); }

engine::AudioSource* kx_CarAudio::SetUpEngineAudioSource(const std::shared_ptr<engine::AudioClip>& clip) {
    return EngineSound::AddLoop(*gameObject(), clip, maxRolloffDistance);
}

void kx_CarAudio::StartSound() {
    // Keeps a second call from adding another set of loops. StopSound clears the flag, so resuming
    // goes through ReanudeSound, which reuses the existing sources.
    if (m_StartedSound) return;
    m_CarController = GetComponent<kx_CarController>();
    m_HighAccel = SetUpEngineAudioSource(highAccelClip);
    if (engineSoundStyle == EngineAudioOptions::FourChannel) {
        m_LowAccel = SetUpEngineAudioSource(lowAccelClip);
        m_LowDecel = SetUpEngineAudioSource(lowDecelClip);
        m_HighDecel = SetUpEngineAudioSource(highDecelClip);
    }
    // Gathered after the loops are added so that the list includes them; a source added under the
    // car later is not in it.
    ASources = EngineSound::SourcesUnder(*gameObject());
    m_StartedSound = true;
}

void kx_CarAudio::StopSound() {
    EngineSound::StopAll(ASources);
    m_StartedSound = false;
}

void kx_CarAudio::ReanudeSound() {
    EngineSound::PlayAll(ASources);
    m_StartedSound = true;
}

void kx_CarAudio::OnFixedUpdate() {
    const kx_CarController* car = m_CarController.get();
    if (!m_StartedSound || !car) return;
    // A NaN would pass through the clamp in the four-channel mix and end up in the volumes.
    const float revs = std::isfinite(car->Revs) ? car->Revs : 0.0f;
    // With the default 1 to 6, revs 0.5 gives 3.5, while revs 1.2 would give 7 and is held at 6.
    const float pitch = std::min(lowPitchMax, lowPitchMin + (lowPitchMax - lowPitchMin) * revs);
    const float doppler = useDoppler ? dopplerLevel : 0.0f;
    engine::AudioSource* highAccel = m_HighAccel.get();
    if (engineSoundStyle == EngineAudioOptions::Simple) {
        if (highAccel) {
            highAccel->pitch = pitch * pitchMultiplier * highPitchMultiplier;
            highAccel->dopplerLevel = doppler;
            highAccel->volume = 0.2f;
        }
        return;
    }
    if (engineSoundStyle == EngineAudioOptions::Curve) {
        if (highAccel) {
            const float top = car->m_Topspeed != 0 ? car->CurrentSpeed() / car->m_Topspeed : 0.0f;
            highAccel->pitch = pitchCurve.Evaluate(top) * pitchMultiplier;
            highAccel->dopplerLevel = doppler;
            highAccel->volume = 1;
        }
        return;
    }
    // The size of the input counts, not its sign: -0.5 mixes like 0.5.
    const float a = std::clamp(std::fabs(car->AccelInput), 0.0f, 1.0f);
    EngineSound::MixFourChannels({m_LowAccel.get(), m_LowDecel.get(), highAccel, m_HighDecel.get()},
                                 pitch * pitchMultiplier, pitch * highPitchMultiplier * pitchMultiplier, a, revs,
                                 doppler);
}

void kx_CarAudio::OnSlowUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    CheckDistance((camera->transform()->position() - transform()->position()).sqrMagnitude());
}

void kx_CarAudio::CheckDistance(float squaredDistance) {
    Distance = squaredDistance;
    // The distance is squared: so is the roll-off it is held to.
    const float limit = maxRolloffDistance * maxRolloffDistance;
    // Acts only when the limit is crossed, so sources are not restarted on every tick. With a
    // roll-off of 500 the limit is 250000: 400 away gives 160000 and plays, exactly 500 stops.
    if (m_StartedSound && Distance >= limit) {
        StopSound();
    } else if (!m_StartedSound && Distance < limit) {
        ReanudeSound();
    }
}

}  // namespace Vantor::Runtime::Vehicles
