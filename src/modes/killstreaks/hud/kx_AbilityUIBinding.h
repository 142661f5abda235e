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
    kx_KillstreakAbilityInfo* cached = nullptr;  // an entry of the asset's working copy

    void Set(kx_KillstreakAbilityInfo* info, int index);
    void Active();
    void Disable();
    // The slot's button: uses the ability when it is available.
    void ExecuteThis();
    // "Alpha1" -> "A1", "Keypad3" -> "K3".
    static std::string ReviseInputName(std::string name);
};

}  // namespace Vantor::Addon::KillStreak
