#pragma once
// One row of the kill-feed list: killer, victim, weapon label and icon, the
// headshot mark; hides itself with a one-second fade ten seconds after it was
// filled.

#include "match/hud/killfeed/kx_KillFeedUIBase.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_KillFeedUIBinding : public kx_KillFeedUIBindingBase {
    KX_BEHAVIOUR(kx_KillFeedUIBinding)
public:
    engine::Ref<engine::ui::Text> KillerText, KilledText, WeaponText;
    engine::Ref<engine::ui::Image> WeaponIconImg, KillTypeImage;
    engine::Ref<engine::ui::CanvasGroup> Alpha;

    void Init(const KillFeed& feed) override;

    // Team modes: Team1 <-> Team2; None and every team of a one-team mode map to themselves.
    Team GetOppositeTeam(Team team) const;
    // The icon of a kill: the weapon's flat icon for a catalogue gun id, a custom icon for a negative one,
    // none for an id outside both lists.
    static std::shared_ptr<engine::Sprite> KillIcon(const KillFeed& feed);

private:
    void ShowParts(bool show);
    void FillKill(const KillFeed& feed);
    static engine::Routine Hide(engine::Ref<kx_KillFeedUIBinding> self, float seconds);
    engine::Coroutine hide_;
    bool hiding_ = false;
};

}  // namespace Vantor
