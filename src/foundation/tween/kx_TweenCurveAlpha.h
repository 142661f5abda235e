/*
 * Plugs a canvas group and a curve into the base tween, which calls the protected overrides;
 * CanRun keeps the routine from starting without a canvas.
 */
#pragma once
// Fades a canvas group's alpha along a curve.

#include "foundation/tween/kx_TweenBase.h"
#include "platform/math/AnimationCurve.h"
#include "platform/ui/CanvasGroup.h"

namespace Vantor {

class kx_TweenCurveAlpha : public kx_TweenBase {
public:
    bool OnStart = true;
    bool AlphaOnStart = true;
    bool Loop = false;
    // The default passes eased time straight through: 0.25 gives alpha 0.25.
    engine::AnimationCurve m_Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::ui::CanvasGroup> m_Canvas;

    void OnEnable() override;

protected:
    void Apply(float t) override;
    bool CanRun() const override { return static_cast<bool>(m_Canvas); }
    bool Looping() const override { return Loop; }
};

}  // namespace Vantor
