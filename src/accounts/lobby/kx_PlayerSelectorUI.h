#pragma once
// One operator row of the in-match panel: portrait, name, four bars read from
// the operator's player template (health, walking speed, regeneration,
// stealth) and a lock mark. Choosing it flies the row to the panel's centre
// and spawns the operator; a locked operator's row is marked and refuses.

#include <memory>

#include "accounts/lobby/kx_PlayerSelectorData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::PlayerSelector {

class kx_PlayerSelector;

class kx_PlayerSelectorUI : public engine::Behaviour {
public:
    // The fly-in: the animator's trigger, the duration constant (half of it flies, half waits).
    static constexpr const char* kPlayTrigger = "play";
    static constexpr float kDuration = 2.0f;
    static constexpr float kArcHeight = 275.0f;

    // The bars a template gives: fill amounts 0..1.
    struct Bars {
        float health = 0, speed = 0, regeneration = 0, stealth = 0;
    };

    engine::Ref<engine::ui::Image> PlayerPreview;
    engine::Ref<engine::ui::Text> PlayerNameText;
    engine::Ref<engine::ui::Image> HealthText, SpeedText, RegenerationText, stealthBar;
    engine::Ref<engine::GameObject> LockedUI;
    engine::AnimationCurve VerticalCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 0);
    engine::Ref<kx_PlayerSelector> Selector;
    kx_PlayerSelectorInfo Info;
    bool Anim = false;
    bool isLocked = false;

    void Set(const kx_PlayerSelectorInfo& info, kx_PlayerSelector* selector);
    // The row's button.
    void Select();
    // Read from a copy of the template that is never activated; none for an unknown template.
    static bool ReadBars(const std::string& templateName, Bars& out);

private:
    engine::Routine FlyIn(engine::Ref<kx_PlayerSelectorUI> self);
};

}  // namespace Vantor::Addon::PlayerSelector
