#pragma once
// A card per local kill: one at a time from a queue on the fixed card, or a
// growing list of short-lived copies, by the game data's display mode.

#include <deque>
#include <string>

#include "foundation/events/KillInfo.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/animation/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_LocalKillNotifier;

class kx_LocalKillUI : public kx_Behaviour {
    KX_BEHAVIOUR(kx_LocalKillUI)
public:
    engine::Ref<engine::ui::Text> NameText, ValueText, ExtraText;
    engine::Ref<engine::Animator> CircleAnim, Anim;
    engine::Ref<engine::ui::CanvasGroup> Alpha;

    // A list card: the victim (or the headshot bonus) and its points; fades after 7 s and destroys itself.
    void InitMultiple(const KillInfo& kill, bool headshot);
    // The fixed card: shows the kill for the notifier's show time, then tells the notifier it is done.
    void InitIndividual(const KillInfo& kill, kx_LocalKillNotifier* owner, float showTime);

private:
    static engine::Routine FadeAndDestroy(engine::Ref<kx_LocalKillUI> self);
    static engine::Routine ShowFor(engine::Ref<kx_LocalKillUI> self, engine::Ref<kx_LocalKillNotifier> owner, float seconds);
};

class kx_LocalKillNotifier : public kx_Behaviour {
    KX_BEHAVIOUR(kx_LocalKillNotifier)
public:
    float IndividualShowTime = 3;
    engine::Ref<engine::GameObject> multipleNotifierRoot;
    engine::Ref<engine::Transform> panelRect;
    std::string notificationTemplate;  // list card template name
    engine::Ref<kx_LocalKillUI> staticNotification;
    std::deque<KillInfo> localKillsQueque;

    void OnEnable() override;
    void OnDisable() override;

    void OnLocalKill(const KillInfo& kill);
    // The fixed card finished its kill.
    void OnIndividualDone();
};

}  // namespace Vantor
