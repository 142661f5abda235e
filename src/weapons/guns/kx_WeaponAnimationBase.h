#pragma once
// What a gun asks of its weapon model's animation: play the shot, reload,
// draw, holster and inspection and say how long each takes.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"

namespace Vantor {

enum class AnimationFlags : std::int32_t { None = 0, Aiming = 1, QuickFire = 2, SplitReload = 4 };
constexpr AnimationFlags operator|(AnimationFlags a, AnimationFlags b) {
    return static_cast<AnimationFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(AnimationFlags value, AnimationFlags flag) {
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) != 0;
}

enum class WeaponAnimationType : std::int16_t { TakeIn = 0, TakeOut = 1, Reload = 2, Fire = 3, AimFire = 4, Inspection = 5 };

class kx_WeaponAnimationBase : public engine::Behaviour {
public:
    // Each answers the animation's length in seconds.
    virtual float PlayFire(AnimationFlags flags) = 0;
    // data: for a one-bullet-at-a-time reload (SplitReload) the bullets to insert.
    virtual void PlayReload(float reloadDuration, const std::vector<int>& data, AnimationFlags flags,
                            std::function<void()> onFinish) = 0;
    virtual float PlayTakeIn() = 0;
    virtual float PlayInspection() = 0;
    virtual float PlayTakeOut() = 0;
    virtual void CancelAnimation(WeaponAnimationType animationType) = 0;
    // May throw when the animation cannot tell; callers fall back to their own time.
    virtual float GetAnimationDuration(WeaponAnimationType animationType, const std::vector<float>& data) = 0;
};

}  // namespace Vantor
