#pragma once
// The kill-streak abilities on the match HUD: a slot per ability of the asset
// (listed in reverse), the unlock banner with its queue, and the three-second
// notice when any player's ability goes off.

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/update/kx_Behaviour.h"
#include "modes/killstreaks/kx_KillstreakAbilityInfo.h"

namespace engine {
class AudioClip;
class AudioSource;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Vantor::Addon::KillStreak {

class kx_AbilityUIBinding;
class kx_AbilityUnlockNotifier;

class kx_KillStreakAbilityUI : public kx_Behaviour {
    KX_BEHAVIOUR(kx_KillStreakAbilityUI)
public:
    // The HUD's ability display (searched once and cached), or null.
    static kx_KillStreakAbilityUI* Instance();

    engine::Ref<engine::GameObject> executerNotifier;
    engine::Ref<engine::ui::Text> executerNotifierText;
    engine::Ref<engine::Transform> abilityListPanel;
    engine::Ref<engine::ui::Image> executerIcon;
    engine::Ref<engine::GameObject> ExecuterFriendly, ExecuterEnemy;
    engine::Ref<kx_AbilityUnlockNotifier> unlockNotifier;
    std::string abilityListItemTemplate;  // slot template (a kx_AbilityUIBinding)
    std::shared_ptr<engine::AudioClip> executeSound, unlockSound;
    std::deque<const kx_KillstreakAbilityInfo*> pendingNotifier;
    std::vector<std::pair<const kx_KillstreakAbilityInfo*, engine::Ref<kx_AbilityUIBinding>>> cacheListItems;
    engine::Ref<engine::AudioSource> audioSource;

    void Start() override;

    void ShowExecuterNotifier(const std::string& text, bool isFriendly, const kx_KillstreakAbilityInfo* info);
    void OnUnlock(const kx_KillstreakAbilityInfo* ability);
    void OnConsumeAbility(const kx_KillstreakAbilityInfo* ability);
    void OnNotifierFinish();
    void PlayUnlockSound();
    void SetupAbilitiesBindings();

    kx_AbilityUIBinding* SlotOf(const kx_KillstreakAbilityInfo* ability) const;
    bool isExecuterNoticeShown() const { return noticeShown_; }

private:
    bool noticeShown_ = false;
    bool setUp_ = false;
};

}  // namespace Vantor::Addon::KillStreak
