/*
 * Fades a canvas group along a curve, one step per frame. FadeIn and FadeOut both go through Fade,
 * which stops a fade in progress before starting Run, so two never write alpha together.
 */
#include "accounts/lobby/kx_CanvasGroupFader.h"

#include <algorithm>

#include "platform/math/AnimationCurve.h"

namespace Vantor {

engine::ui::CanvasGroup* kx_CanvasGroupFader::Group() {
    if (!group_) {
        // Adds the component when the object has none.
        group_ = GetComponent<engine::ui::CanvasGroup>();
        if (!group_) group_ = gameObject()->AddComponent<engine::ui::CanvasGroup>();
    }
    return group_.get();
}

void kx_CanvasGroupFader::SetAlpha(float alpha) {
    if (engine::ui::CanvasGroup* group = Group()) group->alpha = alpha;
    if (alpha > 0) gameObject()->SetActive(true);
}

float kx_CanvasGroupFader::Alpha() {
    engine::ui::CanvasGroup* group = Group();
    return group ? group->alpha : 0.0f;
}

engine::Coroutine kx_CanvasGroupFader::FadeIn(float length, std::function<void()> callback) {
    return Fade(true, length, std::move(callback));
}

engine::Coroutine kx_CanvasGroupFader::FadeOut(float length, std::function<void()> callback) {
    return Fade(false, length, std::move(callback));
}

engine::Coroutine kx_CanvasGroupFader::Fade(bool in, float length, std::function<void()> callback) {
    if (fading_) StopCoroutine(running_);
    fading_ = false;
    // Activated for fading out too, before the coroutine starts on it.
    gameObject()->SetActive(true);
    running_ = StartCoroutine(Run(engine::Ref<kx_CanvasGroupFader>(this), in, length > 0 ? length : duration,
                                  std::move(callback)));
    return running_;
}

engine::Routine kx_CanvasGroupFader::Run(engine::Ref<kx_CanvasGroupFader> self, bool in, float length,
                                         std::function<void()> callback) {
    self->fading_ = true;
    float progress = 0;
    for (;;) {
        // With length 0.5 and frames of 0.1 seconds, progress grows by 0.2. A length of 0 finishes
        // at once, without dividing.
        progress = std::min(1.0f, progress + (length > 0 ? engine::Time::deltaTime() / length : 1.0f));
        if (!self->fadeCurve)
            self->fadeCurve = std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
        const float curve = self->fadeCurve->Evaluate(progress);
        if (engine::ui::CanvasGroup* group = self->Group()) group->alpha = in ? curve : 1 - curve;
        if (progress >= 1) break;
        co_await engine::NextFrame();
        // The object may be destroyed during the wait, or by the callback below, so self is tested
        // again.
        if (!self) co_return;
    }
    // Cleared before the callback, so a fade started there does not stop this routine while it
    // runs.
    self->fading_ = false;
    if (callback) callback();
    if (!self) co_return;
    if (!in) self->gameObject()->SetActive(false);
}

}  // namespace Vantor
