/*
 * Turns each local kill heard while enabled into a card, in the way the game data's mode picks. In
 * queue mode the fixed card and the notifier drive each other: the first kill starts the card, its
 * coroutine waits and hides it, then calls back so that the next queued kill is shown. In list
 * mode a kill gets its own copy of the template, which fades and destroys itself without reporting
 * back. The custom mode draws nothing here.
 */
#include "match/hud/killcam/kx_LocalKillNotifier.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/core/Templates.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace Vantor {

namespace {
int PerKill() {
    const kx_GameData* data = kx_GameData::Instance();
    return data ? data->ScoreReward.ScorePerKill : 0;
}
int PerHeadShot() {
    const kx_GameData* data = kx_GameData::Instance();
    return data ? data->ScoreReward.ScorePerHeadShot : 0;
}
LocalKillDisplay Mode() {
    const kx_GameData* data = kx_GameData::Instance();
    return data ? data->localKillsShowMode : LocalKillDisplay::Queqe;
}
void SetText(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (engine::ui::Text* t = label.get()) t->SetText(std::move(text));
}
}  // namespace

// ---- card ----------------------------------------------------------------------------------------

void kx_LocalKillUI::InitMultiple(const KillInfo& kill, bool headshot) {
    // A headshot card names the bonus instead of the victim and shows the headshot points alone,
    // not their sum with the kill's points.
    SetText(NameText, headshot ? std::string(kx_GameTexts::HeatShotBonus) : kx_Extensions::EscapeRichText(kill.Killed));
    SetText(ValueText, std::to_string(headshot ? PerHeadShot() : PerKill()));
    gameObject()->SetActive(true);
    StartCoroutine(FadeAndDestroy(engine::Ref<kx_LocalKillUI>(this)));
}

engine::Routine kx_LocalKillUI::FadeAndDestroy(engine::Ref<kx_LocalKillUI> self) {
    co_await engine::WaitForSeconds(7);
    // The reference is tested again after every wait, because the card may be destroyed while the
    // coroutine sleeps.
    while (self && self->Alpha && self->Alpha->alpha > 0) {
        // Alpha drops by the elapsed seconds, so a fade from 1 takes about one second at any frame
        // rate.
        self->Alpha->alpha -= engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    if (self) engine::Destroy(self->gameObject());
}

void kx_LocalKillUI::InitIndividual(const KillInfo& kill, kx_LocalKillNotifier* owner, float showTime) {
    SetText(NameText, kx_Extensions::EscapeRichText(kill.Killed));
    SetText(ValueText, engine::ToUpper(kill.byHeadShot ? kx_GameTexts::HeadShot : kx_GameTexts::KillingInAction));
    // Upper-cased before escaping, so the case change can't alter anything the escaping puts in.
    // With 100 points per kill and 50 per headshot, a headshot gives the method with +100 and a
    // second line with +50.
    std::string extra = engine::Format("{0} <b>+{1}</b>", kx_Extensions::EscapeRichText(engine::ToUpper(kill.KillMethod)),
                                       PerKill());
    if (kill.byHeadShot) extra += "\n" + engine::Format("{0} +{1}", kx_GameTexts::HeadShot, PerHeadShot());
    SetText(ExtraText, extra);
    gameObject()->SetActive(true);
    if (engine::Animator* circle = CircleAnim.get()) circle->Play("play");
    if (engine::Animator* anim = Anim.get()) anim->SetBool("show", true);
    StartCoroutine(ShowFor(engine::Ref<kx_LocalKillUI>(this), engine::Ref<kx_LocalKillNotifier>(owner), showTime));
}

engine::Routine kx_LocalKillUI::ShowFor(engine::Ref<kx_LocalKillUI> self, engine::Ref<kx_LocalKillNotifier> owner,
                                        float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (!self) co_return;
    float hideTime = 0;
    if (engine::Animator* anim = self->Anim.get()) {
        anim->SetBool("show", false);
        hideTime = anim->GetCurrentAnimatorStateInfo(0).length;
    }
    if (hideTime > 0) co_await engine::WaitForSeconds(hideTime);
    if (!self) co_return;
    // Hidden before the notifier is told: OnIndividualDone may fill and activate this same card
    // for the next kill, and hiding it afterwards would blank that kill.
    self->gameObject()->SetActive(false);
    if (kx_LocalKillNotifier* notifier = owner.get()) notifier->OnIndividualDone();
}

// ---- notifier ------------------------------------------------------------------------------------

void kx_LocalKillNotifier::OnEnable() {
    kx_Behaviour::OnEnable();
    if (engine::GameObject* root = multipleNotifierRoot.get()) root->SetActive(Mode() == LocalKillDisplay::List);
    kx_EventHandler::onLocalKill.Add(this, [this](const KillInfo& kill) { OnLocalKill(kill); });
}

void kx_LocalKillNotifier::OnDisable() {
    kx_EventHandler::onLocalKill.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

void kx_LocalKillNotifier::OnLocalKill(const KillInfo& kill) {
    switch (Mode()) {
        case LocalKillDisplay::Queqe:
            // The front of the queue is the kill on screen, so only a kill that finds the queue
            // empty starts the card. The test has to come before the push; a second kill arriving
            // meanwhile just waits behind the first.
            if (localKillsQueque.empty())
                if (kx_LocalKillUI* card = staticNotification.get()) card->InitIndividual(kill, this, IndividualShowTime);
            localKillsQueque.push_back(kill);
            break;
        case LocalKillDisplay::List: {
            if (engine::GameObject* root = multipleNotifierRoot.get()) root->SetActive(true);
            engine::Transform* parent = panelRect ? panelRect.get() : transform();
            engine::GameObject* copy = engine::Templates::Instantiate(notificationTemplate, parent, false);
            if (!copy) break;
            // Puts the newest card first among its siblings.
            copy->transform()->SetAsFirstSibling();
            if (auto* card = copy->GetComponentInChildren<kx_LocalKillUI>(true)) card->InitMultiple(kill, kill.byHeadShot);
            break;
        }
        case LocalKillDisplay::Custom:
            break;
    }
}

void kx_LocalKillNotifier::OnIndividualDone() {
    // Drops the kill that was just shown, then shows the new front. That one stays queued while on
    // screen, which keeps OnLocalKill from starting the card again.
    if (!localKillsQueque.empty()) localKillsQueque.pop_front();
    if (localKillsQueque.empty()) return;
    if (kx_LocalKillUI* card = staticNotification.get())
        card->InitIndividual(localKillsQueque.front(), this, IndividualShowTime);
}

}  // namespace Vantor
