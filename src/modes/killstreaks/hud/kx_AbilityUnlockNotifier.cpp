/*
 * Runs the unlock banner as a timed coroutine. Show fills in the banner and starts ShowAnimation,
 * which waits, hides the banner and reports to the HUD, and the HUD may then show its next queued
 * ability. The running_ flag guards the coroutine handle, while isShowing tells the HUD whether to
 * queue.
 */
#include "modes/killstreaks/hud/kx_AbilityUnlockNotifier.h"

#include "foundation/ui/HudIcons.h"
#include "modes/killstreaks/hud/kx_KillStreakAbilityUI.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "platform/animation/AnimationClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::KillStreak {

namespace {
// Changes ASCII letters alone; the bytes of other UTF-8 characters stay as they are.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}
}  // namespace

void kx_AbilityUnlockNotifier::Show(const kx_KillstreakAbilityInfo* ability) {
    if (!ability) return;
    if (engine::GameObject* ui = unlockNotifierUI.get()) ui->SetActive(true);
    if (engine::ui::Text* text = unlockNotifierText.get()) text->SetText(Upper(ability->AbilityName));
    if (engine::ui::Image* icon = iconImg.get()) icon->SetSprite(HudIcons::Named(ability->Icon));
    if (running_) StopCoroutine(routine_);
    running_ = false;
    // Checked after the banner's UI was switched on, as that can make this object active. If it is
    // still inactive, no timer starts and no sound plays.
    if (!gameObject()->activeInHierarchy()) return;
    routine_ = StartCoroutine(ShowAnimation(engine::Ref<kx_AbilityUnlockNotifier>(this)));
    running_ = true;
    if (kx_KillStreakAbilityUI* hud = kx_KillStreakAbilityUI::Instance()) hud->PlayUnlockSound();
}

void kx_AbilityUnlockNotifier::Hide() {
    // A stopped routine does not reach OnNotifierFinish, so hiding leaves the HUD's queue
    // untouched.
    if (running_) StopCoroutine(routine_);
    running_ = false;
    isShowing = false;
    if (engine::GameObject* ui = unlockNotifierUI.get()) ui->SetActive(false);
}

engine::Routine kx_AbilityUnlockNotifier::ShowAnimation(engine::Ref<kx_AbilityUnlockNotifier> self) {
    self->isShowing = true;
    if (self->showUpAnimation) co_await engine::WaitForSeconds(self->showUpAnimation->length());
    const kx_KillStreakData* data = kx_KillStreakData::Instance();
    // A one-second clip and the fallback time keep the banner up for 4.5 seconds.
    co_await engine::WaitForSeconds(data ? data->abilityUnlockNotifierTime : 3.5f);
    // The banner may have been destroyed during the waits.
    if (!self) co_return;
    if (engine::GameObject* ui = self->unlockNotifierUI.get()) ui->SetActive(false);
    self->isShowing = false;
    // Cleared before the HUD is told, because OnNotifierFinish can call Show from inside this
    // routine, and Show would otherwise stop the very routine that is calling it.
    self->running_ = false;
    if (kx_KillStreakAbilityUI* hud = kx_KillStreakAbilityUI::Instance()) hud->OnNotifierFinish();
}

}  // namespace Vantor::Addon::KillStreak
