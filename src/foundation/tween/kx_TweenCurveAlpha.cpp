/*
 * Finds the canvas group on enabling, optionally shows the curve's start value, then starts the
 * tween, whose eased times Apply turns into alpha.
 */
#include "foundation/tween/kx_TweenCurveAlpha.h"

namespace Vantor {

void kx_TweenCurveAlpha::OnEnable() {
    if (!m_Canvas) m_Canvas = GetComponent<engine::ui::CanvasGroup>();
    if (!m_Canvas) {
        engine::Debug::Log("Not canvas");
        return;
    }
    if (AlphaOnStart) m_Canvas->alpha = m_Curve.Evaluate(0);
    if (OnStart) StartTween();
}

void kx_TweenCurveAlpha::Apply(float t) {
    if (m_Canvas) m_Canvas->alpha = m_Curve.Evaluate(t);
}

}  // namespace Vantor
