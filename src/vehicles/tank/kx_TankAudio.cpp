/*
 * Builds the looping engine sources at start and, in each physics step while the sound is on, sets
 * their pitch and volume from the controller's state. StartSound has to come first, because it
 * fills the list that StopSound and ReanudeSound work on. The started flag gates the updates, so
 * stopped sources are left alone until the sound resumes.
 */
#include "vehicles/tank/kx_TankAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "vehicles/EngineSound.h"
#include "vehicles/tank/kx_TankController.h"

namespace Vantor::Runtime::Vehicles {

void kx_TankAudio::Start() { StartSound(); }

engine::AudioSource* kx_TankAudio::SetUpEngineAudioSource(const std::shared_ptr<engine::AudioClip>& clip) {
    return EngineSound::AddLoop(*gameObject(), clip, maxRolloffDistance);
}

void kx_TankAudio::StartSound() {
    if (m_StartedSound) return;
    tank_ = GetComponent<kx_TankController>();
    m_HighAccel = SetUpEngineAudioSource(highAccelClip);
    if (engineSoundStyle == EngineAudioOptions::FourChannel) {
        m_LowAccel = SetUpEngineAudioSource(lowAccelClip);
        m_LowDecel = SetUpEngineAudioSource(lowDecelClip);
        m_HighDecel = SetUpEngineAudioSource(highDecelClip);
    }
    // Gathered after the loops are added, so that the list can include them.
    ASources = EngineSound::SourcesUnder(*gameObject());
    m_StartedSound = true;
}

void kx_TankAudio::StopSound() {
    EngineSound::StopAll(ASources);
    m_StartedSound = false;
}

void kx_TankAudio::ReanudeSound() {
    EngineSound::PlayAll(ASources);
    m_StartedSound = true;
}

void kx_TankAudio::FixedUpdate() {
    if (m_StartedSound) ControlSound();
}

void kx_TankAudio::ControlSound() {
    const kx_TankController* tank = tank_.get();
    if (!tank) return;
    const float doppler = useDoppler ? dopplerLevel : 0.0f;
    engine::AudioSource* highAccel = m_HighAccel.get();
    if (engineSoundStyle == EngineAudioOptions::Curve) {
        if (highAccel) {
            // A top speed of 0 is replaced by 1 to avoid dividing by zero. With the default curve,
            // half of the top speed gives a pitch of 1.5 before the multiplier.
            const float top = tank->topSpeed != 0 ? tank->topSpeed : 1.0f;
            highAccel->pitch = pitchCurve.Evaluate(std::fabs(tank->CurrentMovingSpeed) / top) * pitchMultiplier;
            highAccel->dopplerLevel = doppler;
            highAccel->volume = 1;
        }
        return;
    }
    // ULerp does not clamp, so the minimum holds the pitch at lowPitchMax when the revs pass 1.
    // With the defaults 1 and 6, revs of 0.5 give 6 * 0.5 + 0.5 * 1 = 3.5.
    const float p = std::min(lowPitchMax, ULerp(lowPitchMin, lowPitchMax, tank->Revs));
    if (engineSoundStyle == EngineAudioOptions::Simple) {
        if (highAccel) {
            highAccel->pitch = p * pitchMultiplier * highPitchMultiplier;
            highAccel->dopplerLevel = doppler;
            highAccel->volume = 1;
        }
        return;
    }
    // Capped at 1: a tank that accumulates past 1 would give the decelerating loops a negative volume.
    const float a = std::min(1.0f, std::fabs(tank->CurrentAcceleration));
    // The high loops get a pitch scaled down once more: a p of 3.5 with the default multipliers
    // gives 3.5 for the low pair and 0.875 for the high pair.
    EngineSound::MixFourChannels({m_LowAccel.get(), m_LowDecel.get(), highAccel, m_HighDecel.get()}, p * pitchMultiplier,
                                 pitchMultiplier * p * highPitchMultiplier, a, tank->Revs, doppler);
}

}  // namespace Vantor::Runtime::Vehicles
