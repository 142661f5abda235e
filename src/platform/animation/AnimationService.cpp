/*
 * Passes frame and fixed-step time to the registered animators and clip players, choosing each
 * animator's clock by its update mode.
 */
#include "platform/animation/AnimationService.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace engine {

AnimationService* AnimationService::Find() {
    // Gives null without a current engine or service, so callers such as Animation::OnDisable must
    // test the result.
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<AnimationService>() : nullptr;
}

void AnimationService::OnFixedStep(float fixedDeltaTime) {
    animators_.ForEach([fixedDeltaTime](Animator* a) {
        if (a->updateMode == AnimatorUpdateMode::AnimatePhysics) a->Update(fixedDeltaTime);
    });
}

void AnimationService::OnAfterUpdate() {
    const TimeState& t = engine().time();
    animators_.ForEach([&t](Animator* a) {
        if (a->updateMode == AnimatorUpdateMode::Normal) a->Update(t.deltaTime);
        else if (a->updateMode == AnimatorUpdateMode::UnscaledTime) a->Update(t.unscaledDeltaTime);
    });
    // Clip players move after the animators.
    animations_.ForEach([&t](Animation* a) { a->Advance(t.deltaTime); });
}

}  // namespace engine
