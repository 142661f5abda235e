#pragma once
// One slot of the ability list: the ability's icon and bound key, lit while
// the ability is available; a tap uses it.

#include <memory>
#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "modes/killstreaks/kx_KillstreakAbilityInfo.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace Vantor::Addon::KillStreak {

class kx_AbilityUIBinding : public kx_Behaviour {
    KX_BEHAVIOUR(kx_AbilityUIBinding)
public:
    engine::Ref<engine::ui::Text> keyText;
    engine::Ref<engine::ui::Image> iconImage, iconImageActive;
    engine::Ref<engine::GameObject> keyUI, availableUI;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    void Set(kx_KillstreakAbilityInfo* info, int index);
    // The slot's entry of the ability list, looked up by id at each use (the list's working copy is
    // made anew when the asset is loaded again), or null.
    kx_KillstreakAbilityInfo* Ability() const;
    void Active();
    void Disable();
    // The slot's button: uses the ability when it is available.
    void ExecuteThis();
    // "Alpha1" -> "A1", "Keypad3" -> "K3".
    static std::string ReviseInputName(std::string name);

private:
    AbilityType abilityID_ = AbilityType::UAV;
    bool bound_ = false;
};

}  // namespace Vantor::Addon::KillStreak
