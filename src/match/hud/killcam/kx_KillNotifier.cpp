/*
 * Shows kill streak banners one after another. Show takes the next streak from the streak manager,
 * fills in logo, text and sound and starts Display, which holds the banner, hides it and calls
 * Show again until nothing is queued. isShowing marks a banner in progress, while displaying_
 * tells whether display_ is a coroutine that may be stopped. Hide ends the cycle at once.
 */
#include "match/hud/killcam/kx_KillNotifier.h"

#include "foundation/ui/HudIcons.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "modes/killstreaks/kx_KillStreakManager.h"
#include "platform/render/Sprite.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_KillNotifier> t_instance;
}

kx_KillNotifier* kx_KillNotifier::Instance() { return FindCachedInScene(t_instance); }

void kx_KillNotifier::Awake() {
    kx_Behaviour::Awake();
    audio_ = gameObject()->GetComponent<engine::AudioSource>();
    // Show plays its clips through this source, so one is added when the object has none.
    if (!audio_) audio_ = gameObject()->AddComponent<engine::AudioSource>();
}

// Depending on the settings, the banner is the kill's ordinal placed in the count format or the
// streak's own name, upper-cased in both cases.
std::string kx_KillNotifier::BannerText(const KillStreakInfo& info, const kx_KillNotifierData& settings) {
    if (settings.killNotifierTextType == KillNotifierTextType::KillCount)
        return engine::ToUpper(engine::Format(settings.killCountFormat, kx_KillNotifierData::Ordinal(info.killID)));
    return engine::ToUpper(info.KillName);
}

void kx_KillNotifier::HideParts() {
    if (engine::GameObject* content = Content.get()) content->SetActive(false);
    for (auto& badge : secundarysNotifiers)
        if (engine::GameObject* b = badge.get()) b->SetActive(false);
}

void kx_KillNotifier::Show() {
    const kx_KillNotifierData* settings = kx_KillNotifierData::Instance();
    if (!settings) return;
    // Returns before the queue is read, so a streak that may not interrupt stays queued until
    // Display calls Show again.
    if (isShowing && !settings->OverrideOnNewStreak) return;
    kx_KillStreakManager* streaks = kx_KillStreakManager::Instance();
    std::optional<KillStreakInfo> next = streaks ? streaks->GetQueueNotifier() : std::nullopt;
    if (!next) return;
    isShowing = true;
    if (engine::AudioSource* source = audio_.get()) source->Stop();
    if (next->info.byHeadShot && settings->prioretizeHeadShotNotification)
        if (std::optional<KillStreakInfo> special = settings->GetSpecial("headshot")) {
            // The headshot entry supplies its own name, icon and sound but keeps the original
            // kill's details and id, which the ordinal and Display's headshot check still need.
            special->info = next->info;
            special->killID = next->killID;
            next = std::move(special);
        }
    currentInfo = next;
    if (engine::ui::Image* logo = KillLogo.get()) {
        logo->SetSprite(HudIcons::Named(next->KillIcon));
    }
    if (engine::ui::Text* text = KillText.get()) text->SetText(BannerText(*next, *settings));
    if (engine::AudioSource* source = audio_.get(); source && !next->KillClip.empty()) {
        source->clip = next->KillClip.clip();
        source->volume = settings->volumeMultiplier;
        if (source->enabled()) source->Play();
    }
    // A banner that interrupts another must stop the old routine, which would otherwise hide the
    // new banner when its own time ran out.
    if (displaying_) StopCoroutine(display_);
    displaying_ = false;
    if (!gameObject()->activeInHierarchy()) return;
    display_ = StartCoroutine(Display(engine::Ref<kx_KillNotifier>(this)));
    displaying_ = true;
}

engine::Routine kx_KillNotifier::Display(engine::Ref<kx_KillNotifier> self) {
    const kx_KillNotifierData* settings = kx_KillNotifierData::Instance();
    if (!settings) co_return;
    // The previous banner's fade or Hide may have left the alpha at 0.
    if (engine::ui::CanvasGroup* alpha = self->GlobalAlpha.get()) alpha->alpha = 1;
    self->HideParts();
    if (engine::GameObject* content = self->Content.get()) content->SetActive(true);
    const bool headshot = self->currentInfo && self->currentInfo->info.byHeadShot;
    // The badge marks a headshot only when the banner itself does not already give it priority.
    if (headshot && !settings->prioretizeHeadShotNotification && !self->secundarysNotifiers.empty())
        if (engine::GameObject* badge = self->secundarysNotifiers.front().get()) badge->SetActive(true);
    co_await engine::WaitForSeconds(settings->TimeToShow);
    if (!self) co_return;
    if (self->HideAnimation) {
        if (engine::GameObject* content = self->Content.get())
            if (auto* animator = content->GetComponent<engine::Animator>()) animator->Play("hide");
        // Waits out the clip so that the next banner does not replace the content in the middle of
        // the animation.
        co_await engine::WaitForSeconds(self->HideAnimation->length());
    } else {
        while (self && self->GlobalAlpha && self->GlobalAlpha->alpha > 0) {
            // Fades from 1 to 0 in about a third of a second. Without a canvas group the loop ends
            // at once.
            self->GlobalAlpha->alpha -= 3 * engine::Time::deltaTime();
            co_await engine::NextFrame();
        }
    }
    if (!self) co_return;
    // Both flags must be cleared before Show: a set isShowing could make it return early, and a
    // set displaying_ would make it stop the very routine that is calling it.
    self->isShowing = false;
    self->displaying_ = false;
    self->Show();
}

// Leaves the queue alone, so streaks still waiting appear with the next Show.
void kx_KillNotifier::Hide() {
    if (displaying_) StopCoroutine(display_);
    displaying_ = false;
    if (engine::ui::CanvasGroup* alpha = GlobalAlpha.get()) alpha->alpha = 0;
    HideParts();
    isShowing = false;
}

}  // namespace Vantor
