#pragma once
// On each local shot that misses, pulls the view toward the first enemy
// found near the line of fire behind a clear line of sight (touch screens).
// One per match scene.

#include <memory>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_AimAssistSettings;

class kx_AimAssist : public engine::Behaviour {
public:
    enum class AssistDirection : int { ToObjectCenter = 0, ToHitPoint = 1 };

    bool runtimeAssistActive = true;
    // The asset "AimAssistSettings", taken when the component wakes unless set before.
    std::shared_ptr<const kx_AimAssistSettings> settings;

    // The scene's aim assist (found on first use and kept), or null.
    static kx_AimAssist* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Follows the runtime setting "Aim Assist" when the profile defines it.
    void OnSettingsChanged();
    // The check after a local shot.
    void VerifyAssistance();
};

}  // namespace Vantor
