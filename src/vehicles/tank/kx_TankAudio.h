#pragma once
// A tank's engine sound: looping sources built at start (one for the simple
// and the curve styles, four for the four-channel style) whose pitch and
// volume follow the controller's revs and acceleration every physics step.

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/AnimationCurve.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Vantor::Runtime::Vehicles {

class kx_TankController;

class kx_TankAudio : public engine::Behaviour {
public:
    enum class EngineAudioOptions : int { Simple = 0, FourChannel = 1, Curve = 2 };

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

    void Start() override;
    void FixedUpdate() override;

    void StartSound();
    void StopSound();
    void ReanudeSound();
    void ControlSound();
    engine::AudioSource* SetUpEngineAudioSource(const std::shared_ptr<engine::AudioClip>& clip);
    static float ULerp(float from, float to, float t) { return to * t + (1 - t) * from; }

    engine::AudioSource* LowAccel() const { return m_LowAccel.get(); }
    engine::AudioSource* LowDecel() const { return m_LowDecel.get(); }
    engine::AudioSource* HighAccel() const { return m_HighAccel.get(); }
    engine::AudioSource* HighDecel() const { return m_HighDecel.get(); }
    bool Started() const { return m_StartedSound; }

private:
    engine::Ref<engine::AudioSource> m_LowAccel, m_LowDecel, m_HighAccel, m_HighDecel;
    bool m_StartedSound = false;
    engine::Ref<kx_TankController> tank_;
    std::vector<engine::Ref<engine::AudioSource>> ASources;
};

}  // namespace Vantor::Runtime::Vehicles
