#pragma once
// The kit's tween components: a value driven over a duration by an easing
// function, forward when shown and backward when hidden.

#include <functional>
#include <vector>

#include "foundation/tween/Easing.h"
#include "platform/core/Engine.h"

namespace Vantor {

class ITween {
public:
    virtual ~ITween() = default;
    virtual void StartTween() = 0;
    virtual void StartReverseTween(bool desactive) = 0;
};

class kx_TweenBase : public engine::Behaviour, public ITween {
public:
    enum class TweenOrigin { From = 0, To = 1 };

    // The unscaled frame time.
    static float Delta();

    float Delay = 0;
    float Duration = 1;
    Tween::EasingType m_EasingInType = Tween::EasingType::Exponential;
    Tween::EasingMode m_EasingMode = Tween::EasingMode::In;
    std::vector<std::function<void()>> m_OnFinish;

    void StartTween() override;
    void StartReverseTween(bool desactive) override;

    // The linear progress and the eased time of the running tween.
    float progress() const { return duration; }
    float easedTime() const { return time_; }

protected:
    // Sets the animated value at eased time t in [0, 1].
    virtual void Apply(float t) = 0;
    // False stops the routine before it starts (a missing target).
    virtual bool CanRun() const { return true; }
    // Called once the forward tween reaches its end (after the last Apply).
    virtual void OnForwardEnd() {}
    virtual bool Looping() const { return false; }

    float duration = 0;

private:
    engine::Routine Forward();
    engine::Routine Reverse(bool desactive);
    float Eased(float t) const;

    float time_ = 0;
    engine::Coroutine running_;
};

}  // namespace Vantor
