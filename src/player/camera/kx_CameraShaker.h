#pragma once
// Layers named shakes on the camera's rotation. Each registration keeps its
// own copy of its preset, so one preset under two keys decays at its own
// rate. One update routine runs while any shake is registered.

#include <map>
#include <string>

#include "foundation/events/kx_Event.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"
#include "player/camera/ShakerPresent.h"
#include "player/camera/kx_CameraShakerBase.h"

namespace Vantor {

class kx_CameraShaker : public kx_CameraShakerBase {
public:
    engine::Vector3 OrigiPosition;  // the camera's resting local Euler angles
    std::map<std::string, ShakerPresent> shakersRunning;
    engine::Ref<engine::Transform> m_Transform;
    engine::Vector3 tempVector;
    float valX = 0, valY = 0, iAmplitude = 1, iFrequency = 0, maxAmplitude = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetShake(ShakerPresent& preset, const std::string& key) override { AddShake(&preset, key, 1); }
    // Nothing without a preset; a running shake under the key restarts at full strength.
    void AddShake(const ShakerPresent* preset, const std::string& key, float influence);
    void OnShake(const ShakerPresent& preset, const std::string& key, float influence) {
        AddShake(&preset, key, influence);
    }
    void RemoveShake(const std::string& key) override { shakersRunning.erase(key); }
    void Stop() override;
    void SetCurrentAsOriginPosition() override;

    // The Perlin offset of a shake of amplitude a (zero for a preset without octaves).
    engine::Vector3 Shake(float a, float frequency, int octaves, float persistance, float lacunarity,
                          float burstFrequency, int burstContrast, float influence);
    // A random offset within half of a on each axis.
    engine::Vector3 ShakeSimple(float a);

    bool IsRunning() const { return running_; }

private:
    engine::Routine UpdateShakes();
    engine::Coroutine routine_;
    bool running_ = false;
    kx_ListenerId shakeListener_ = 0;
};

}  // namespace Vantor
