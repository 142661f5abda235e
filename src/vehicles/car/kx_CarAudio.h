#pragma once
// The car's engine sound: up to four looping 3D sources (low and high revs,
// accelerating and decelerating) whose pitch follows the revs and whose
// volumes follow the throttle; every source under the car stops while the
// camera is at or beyond the roll-off distance and plays again within it.

#include <array>
#include <memory>
#include <vector>

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/AnimationCurve.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Vantor::Runtime::Vehicles {

class kx_CarController;

class kx_CarAudio : public kx_Behaviour {
    KX_BEHAVIOUR(kx_CarAudio)
public:
    enum class EngineAudioOptions : std::int32_t { Simple = 0, FourChannel = 1, Curve = 2 };

    EngineAudioOptions engineSoundStyle = EngineAudioOptions::FourChannel;
    std::shared_ptr<engine::AudioClip> lowAccelClip, lowDecelClip, highAccelClip, highDecelClip;
    float pitchMultiplier = 1;
    float lowPitchMin = 1;
    float lowPitchMax = 6;
    float highPitchMultiplier = 0.25f;
    float maxRolloffDistance = 500;
    float dopplerLevel = 1;
    bool useDoppler = true;
    engine::AnimationCurve pitchCurve = engine::AnimationCurve::Linear(0, 1, 1, 2);

    bool m_StartedSound = false;
    std::vector<engine::Ref<engine::AudioSource>> ASources;
    // Squared distance from the camera to the car at the last slow tick.
    float Distance = 0;

    void Start() override;
    void OnFixedUpdate() override;
    void OnSlowUpdate() override;
    void StartSound();
    void StopSound();
    void ReanudeSound();
    // The distance check of one slow tick, for a squared camera distance.
    void CheckDistance(float squaredDistance);

    engine::AudioSource* HighAccel() const { return m_HighAccel.get(); }
    engine::AudioSource* LowAccel() const { return m_LowAccel.get(); }
    engine::AudioSource* LowDecel() const { return m_LowDecel.get(); }
    engine::AudioSource* HighDecel() const { return m_HighDecel.get(); }

private:
    engine::AudioSource* SetUpEngineAudioSource(const std::shared_ptr<engine::AudioClip>& clip);

    engine::Ref<kx_CarController> m_CarController;
    engine::Ref<engine::AudioSource> m_LowAccel, m_LowDecel, m_HighAccel, m_HighDecel;
};

}  // namespace Vantor::Runtime::Vehicles
