/*
 * Drives a value from 0 to 1 or back over unscaled time and passes it to Apply() each frame.
 * Starting either direction stops the routine already running, so one at most writes the shared
 * duration and time_.
 */
#include "foundation/tween/kx_TweenBase.h"

#include <algorithm>

namespace Vantor {

float kx_TweenBase::Delta() { return engine::Time::unscaledDeltaTime(); }

float kx_TweenBase::Eased(float t) const {
    // Clamping cuts off the overshoot of the Back curves.
    return std::clamp(Tween::Easing::Do(t, m_EasingInType, m_EasingMode), 0.0f, 1.0f);
}

void kx_TweenBase::StartTween() {
    duration = 0;
    time_ = 0;
    if (running_) StopCoroutine(running_);
    running_ = StartCoroutine(Forward());
}

// Progress is not reset, so a reversal begins from the point duration had reached.
void kx_TweenBase::StartReverseTween(bool desactive) {
    if (running_) StopCoroutine(running_);
    running_ = StartCoroutine(Reverse(desactive));
}

engine::Routine kx_TweenBase::Forward() {
    if (!CanRun()) co_return;
    if (Delay > 0) co_await engine::WaitForSecondsRealtime(Delay);
    // A zero or negative Duration becomes a tiny length, which avoids dividing by zero and
    // finishes on practically the first step.
    const float length = Duration > 0 ? Duration : 1e-6f;
    while (true) {
        duration += Delta() / length;
        if (duration >= 1.0f) {
            // The eased time of some curves only approaches 1; the end is exact.
            time_ = 1.0f;
        } else {
            // time_ closes an eased share of its gap to duration. With Linear and steps of 0.25 it
            // goes 0.0625, 0.28125, about 0.633, then 1.
            time_ += (duration - time_) * Eased(duration);
        }
        Apply(time_);
        if (time_ >= 1.0f) {
            // A looping tween starts over on the next frame and never reaches the finish
            // callbacks.
            if (Looping()) {
                duration = 0;
                time_ = 0;
            } else {
                OnForwardEnd();
                for (const auto& fn : m_OnFinish)
                    if (fn) fn();
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
}

engine::Routine kx_TweenBase::Reverse(bool desactive) {
    if (!CanRun()) co_return;
    if (Delay > 0) co_await engine::WaitForSecondsRealtime(Delay);
    // With no progress to undo, the run starts from the fully shown end.
    if (duration <= 0) duration = 1.0f;
    const float length = Duration > 0 ? Duration : 1e-6f;
    while (duration > 0) {
        duration = std::max(0.0f, duration - Delta() / length);
        // The curve is applied to the part already undone: for quadratic In, duration 0.75 gives 1
        // - 0.25^2 = 0.9375.
        time_ = duration <= 0 ? 0.0f : 1.0f - Eased(1.0f - duration);
        Apply(time_);
        if (duration <= 0) break;
        co_await engine::NextFrame();
    }
    // Comes after the last Apply(0), so the object is left in its start state when hidden.
    if (desactive) gameObject()->SetActive(false);
}

}  // namespace Vantor
