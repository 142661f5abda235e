/*
 * Builds the ability slots from the asset and routes unlocks, uses and notices to the HUD. An
 * unlock lights its slot at once, while its banner may wait in pendingNotifier until the current
 * one reports through OnNotifierFinish. The notice about a used ability has no queue: while one is
 * up, further ones are dropped. Slots are found by the address of the asset's entry, so callers
 * must pass entries of the same list that SetupAbilitiesBindings walked.
 */
#include "modes/killstreaks/hud/kx_KillStreakAbilityUI.h"

#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/types/SceneSingleton.h"
#include "foundation/ui/HudIcons.h"
#include "modes/killstreaks/hud/kx_AbilityUIBinding.h"
#include "modes/killstreaks/hud/kx_AbilityUnlockNotifier.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::KillStreak {

namespace {
thread_local engine::Ref<kx_KillStreakAbilityUI> t_instance;
}

kx_KillStreakAbilityUI* kx_KillStreakAbilityUI::Instance() { return FindCachedInScene(t_instance); }

void kx_KillStreakAbilityUI::Start() {
    kx_Behaviour::Start();
    SetupAbilitiesBindings();
    audioSource = gameObject()->GetComponent<engine::AudioSource>();
    if (engine::GameObject* notice = executerNotifier.get()) notice->SetActive(false);
    if (kx_AbilityUnlockNotifier* banner = unlockNotifier.get()) banner->Hide();
}

// Called from Start and from OnUnlock, since an unlock may arrive before Start has run. The flag
// is set before the asset is looked up, so the work is tried once, whether or not the asset is
// there.
void kx_KillStreakAbilityUI::SetupAbilitiesBindings() {
    if (setUp_) return;
    setUp_ = true;
    kx_KillStreakData* data = kx_KillStreakData::Instance();
    engine::Transform* panel = abilityListPanel.get();
    const bool slots = panel && engine::Templates::Has(abilityListItemTemplate);
    if (!data) return;
    kx_KillFeedBase* feed = kx_KillFeedBase::Instance();
    for (std::size_t i = 0; i < data->killStreaksAbilities.size(); ++i) {
        kx_KillstreakAbilityInfo& entry = data->killStreaksAbilities[i];
        engine::GameObject* copy = slots ? engine::Templates::Instantiate(abilityListItemTemplate, panel) : nullptr;
        if (auto* slot = copy ? copy->GetComponent<kx_AbilityUIBinding>() : nullptr) {
            // With three abilities the children end up in the order 2, 1, 0, while the slot's
            // index, and with it the key, still follows the asset.
            copy->transform()->SetAsFirstSibling();  // the list shows in reverse
            // Keeps a pointer into the asset's vector, which must not grow or be replaced while
            // these slots are in use.
            cacheListItems.emplace_back(&entry, engine::Ref<kx_AbilityUIBinding>(slot));
            slot->Set(&entry, static_cast<int>(i));
        }
        // Done even when no slot could be made, because AbilityWeaponID looks the icon up by name
        // for the kill feed.
        if (feed && !entry.AbilityName.empty()) feed->AddCustomIcon(entry.AbilityName, HudIcons::Named(entry.Icon));
    }
}

kx_AbilityUIBinding* kx_KillStreakAbilityUI::SlotOf(const kx_KillstreakAbilityInfo* ability) const {
    for (const auto& [entry, slot] : cacheListItems)
        if (entry == ability) return slot.get();
    return nullptr;
}

void kx_KillStreakAbilityUI::OnUnlock(const kx_KillstreakAbilityInfo* ability) {
    if (!ability) return;
    SetupAbilitiesBindings();
    const kx_KillStreakData* data = kx_KillStreakData::Instance();
    kx_AbilityUnlockNotifier* banner = unlockNotifier.get();
    if (banner) {
        // The asset's override lets a new unlock replace the banner on screen; otherwise it waits
        // its turn. If B and C unlock during A's banner, they follow in that order.
        if (!(data && data->overrideUnlockNotifier) && banner->isShowing) pendingNotifier.push_back(ability);
        else banner->Show(ability);
    }
    // Not delayed by the banner's queue, as the ability can be used already.
    if (kx_AbilityUIBinding* slot = SlotOf(ability)) slot->Active();
}

void kx_KillStreakAbilityUI::OnConsumeAbility(const kx_KillstreakAbilityInfo* ability) {
    if (kx_AbilityUIBinding* slot = SlotOf(ability)) slot->Disable();
}

void kx_KillStreakAbilityUI::OnNotifierFinish() {
    if (pendingNotifier.empty()) return;
    // Taken off the queue before it is shown. Each finished banner fetches one entry, so the queue
    // empties one banner at a time.
    const kx_KillstreakAbilityInfo* next = pendingNotifier.front();
    pendingNotifier.pop_front();
    if (kx_AbilityUnlockNotifier* banner = unlockNotifier.get()) banner->Show(next);
}

void kx_KillStreakAbilityUI::PlayUnlockSound() {
    if (engine::AudioSource* source = audioSource.get(); source && unlockSound) source->PlayOneShot(unlockSound);
}

void kx_KillStreakAbilityUI::ShowExecuterNotifier(const std::string& text, bool isFriendly,
                                                  const kx_KillstreakAbilityInfo* info) {
    if (noticeShown_) return;
    noticeShown_ = true;
    engine::Debug::Log("Ability notice: " + text);
    if (engine::ui::Text* label = executerNotifierText.get()) label->SetText(text);
    // Without an entry the picture is cleared, so an earlier ability's icon does not stay.
    if (engine::ui::Image* icon = executerIcon.get()) icon->SetSprite(info ? HudIcons::Named(info->Icon) : nullptr);
    if (engine::GameObject* enemy = ExecuterEnemy.get()) enemy->SetActive(!isFriendly);
    if (engine::GameObject* friendly = ExecuterFriendly.get()) friendly->SetActive(isFriendly);
    if (engine::GameObject* notice = executerNotifier.get()) notice->SetActive(true);
    if (engine::AudioSource* source = audioSource.get(); source && executeSound) source->PlayOneShot(executeSound);
    // The timer may outlast the HUD, so it holds a Ref and checks it before touching the notice.
    engine::Ref<kx_KillStreakAbilityUI> self(this);
    kx_Extensions::InvokeAfter(this, 3, [self] {
        if (!self) return;
        self->noticeShown_ = false;
        if (engine::GameObject* notice = self->executerNotifier.get()) notice->SetActive(false);
    });
}

}  // namespace Vantor::Addon::KillStreak
