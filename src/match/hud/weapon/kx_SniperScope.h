#pragma once
// On a scoped weapon: while the gun aims the scope overlay fades in (the
// weapon model and whatever else would cover it hide), the camera breathes
// and the range to what the crosshair points at shows in metres.

#include <vector>

#include "match/hud/kx_SniperScopeBase.h"

namespace engine::ui {
class Text;
}

namespace Vantor {

class kx_Gun;

class kx_SniperScope : public kx_SniperScopeBase {
    KX_BEHAVIOUR(kx_SniperScope)
public:
    static constexpr float kRangeRayLength = 1000;
    // Share of the way from the default to the aim pose after which leaving the scope snaps to aim.
    static constexpr float kReturnToAimShare = 0.78f;

    float transitionDuration = 0.2f;
    float fadeInDelay = 0.2f;
    float breathingAmplitude = 0.14f;
    bool ShowDistance = true;
    std::vector<engine::Ref<engine::GameObject>> OnScopeDisable;
    engine::Ref<kx_Gun> m_gun;
    engine::Vector3 m_point;
    float m_dist = 0;
    engine::Ref<engine::ui::Text> DistanceText;
    bool returnedAim = true;
    bool aiming = false;

    static std::string DistanceLabel(float distance);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void MeasureRange();
    void EnterScope();
    void LeaveScope();
    void SetCoveringObjectsActive(bool active);
    void SetBreathing(bool active, float amplitude);
    // Share of the way the model has come from its default to its aim position (0..1).
    float AimProgress() const;
};

}  // namespace Vantor
