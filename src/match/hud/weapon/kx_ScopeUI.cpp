/*
 * Fades the scope overlay by driving a canvas group's alpha from a coroutine. Crossfade keeps one
 * fade at a time in fade_ and fading_, and a new call replaces the running one. SetActive and
 * SetupWeapon set alpha to 0, so the overlay becomes visible only through a later fade in.
 */
#include "match/hud/weapon/kx_ScopeUI.h"

#include "match/hud/kx_SniperScopeBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Vantor::Runtime::UI {

void kx_ScopeUI::SetAlpha(float alpha) {
    if (engine::ui::CanvasGroup* group = scopeAlpha.get()) group->alpha = alpha;
}

float kx_ScopeUI::Alpha() const {
    const engine::ui::CanvasGroup* group = scopeAlpha.get();
    return group ? group->alpha : 0.0f;
}

void kx_ScopeUI::ShowContent(bool show) {
    if (engine::GameObject* go = content.get()) go->SetActive(show);
}

void kx_ScopeUI::SetActive(bool active) {
    SetAlpha(0);
    ShowContent(active);
}

void kx_ScopeUI::SetupWeapon(kx_SniperScopeBase* weapon) {
    // A null weapon keeps the previous sprite, but alpha is still cleared.
    if (weapon)
        if (engine::ui::Image* image = scopeImage.get()) image->SetSprite(weapon->ScopeTexture());
    SetAlpha(0);
}

void kx_ScopeUI::Crossfade(bool fadeIn, float speed, float delay, std::function<void()> onFinish,
                           std::function<void()> onStart) {
    // A stopped fade never reaches its onFinish, so callers can't count on that callback when
    // fades overlap.
    if (fading_) StopCoroutine(fade_);
    // Set before the start, so that a fade which ends at once can't have its false overwritten.
    fading_ = true;
    fade_ = StartCoroutine(
        Fade(engine::Ref<kx_ScopeUI>(this), fadeIn, speed, delay, std::move(onFinish), std::move(onStart)));
}

engine::Routine kx_ScopeUI::Fade(engine::Ref<kx_ScopeUI> self, bool fadeIn, float speed, float delay,
                                 std::function<void()> onFinish, std::function<void()> onStart) {
    // Starting from the current alpha lets a reversed fade continue without a jump.
    const float origin = self->Alpha();
    const float target = fadeIn ? 1.0f : 0.0f;
    if (fadeIn) self->ShowContent(true);
    if (delay > 0) {
        co_await engine::WaitForSeconds(delay);
        // The overlay can be destroyed during a wait or inside a callback, so self is tested again
        // after each.
        if (!self) co_return;
    }
    if (onStart) onStart();
    if (!self) co_return;
    // speed is a duration in seconds: with 0.2 and frames of 0.05 each step adds 0.25, so the fade
    // takes four.
    for (float progress = 0; progress < 1;) {
        // A zero duration finishes in the first frame.
        progress += speed > 0 ? engine::Time::deltaTime() / speed : 1.0f;
        const float t = engine::Mathf::Clamp01(self->transitionCurve.Evaluate(progress));
        self->SetAlpha(origin + t * (target - origin));
        if (progress >= 1) break;
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    // Cleared before the callback, which therefore sees isFading() as false.
    self->fading_ = false;
    if (onFinish) onFinish();
    // Content is switched off only after a fade out, when alpha has reached its target.
    if (self && !fadeIn) self->ShowContent(false);
}

}  // namespace Vantor::Runtime::UI
