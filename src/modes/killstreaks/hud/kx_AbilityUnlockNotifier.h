#pragma once
// The unlock banner: the unlocked ability's name and icon, shown for its clip
// and the asset's notifier time, then the next queued unlock.

#include <memory>

#include "foundation/update/kx_Behaviour.h"
#include "modes/killstreaks/kx_KillstreakAbilityInfo.h"
#include "platform/core/Routine.h"

namespace engine {
class AnimationClip;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Vantor::Addon::KillStreak {

class kx_AbilityUnlockNotifier : public kx_Behaviour {
    KX_BEHAVIOUR(kx_AbilityUnlockNotifier)
public:
    engine::Ref<engine::GameObject> unlockNotifierUI;
    engine::Ref<engine::ui::Text> unlockNotifierText;
    engine::Ref<engine::ui::Image> iconImg;
    std::shared_ptr<engine::AnimationClip> showUpAnimation;
    bool isShowing = false;

    // Shows the ability now (a banner on screen is replaced).
    void Show(const kx_KillstreakAbilityInfo* ability);
    void Hide();

private:
    static engine::Routine ShowAnimation(engine::Ref<kx_AbilityUnlockNotifier> self);
    engine::Coroutine routine_{};
    bool running_ = false;
};

}  // namespace Vantor::Addon::KillStreak
