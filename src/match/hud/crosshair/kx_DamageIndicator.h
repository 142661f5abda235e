#pragma once
// The damage-direction arrow: turns around the screen centre toward the last
// attacker, fully visible for two seconds, then fades over the third.

#include "match/hud/kx_DamageIndicatorBase.h"
#include "platform/ui/CanvasGroup.h"

namespace Vantor {

class kx_DamageIndicator : public kx_DamageIndicatorBase {
    KX_BEHAVIOUR(kx_DamageIndicator)
public:
    float FadeTime = 3;
    engine::Ref<engine::Transform> indicatorPivot;
    engine::Ref<engine::ui::CanvasGroup> indicatorAlpha;
    float alpha = 0;
    float rotationOffset = 0;
    engine::Vector3 eulerAngle;
    engine::Vector3 forward;
    engine::Vector3 rhs;
    engine::Vector3 attackDirection;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void SetHit(const engine::Vector3& direction) override;

    // The arrow's turn (degrees about the view axis, before the sign flip) for an attacker at `attacker`
    // seen from `eye` looking along `viewForward`: 0 ahead, ±90 to the side, ±180 behind.
    static float OffsetFor(const engine::Vector3& attacker, const engine::Vector3& eye, const engine::Vector3& viewForward);
};

}  // namespace Vantor
