/*
 * Fills one slot of the ability list and passes its button on to the kill-streak handler. Set
 * binds the slot and leaves it dimmed; Active and Disable then change its look alone. The slot
 * keeps the ability's id instead of a pointer, and Ability resolves it again at each use.
 */
#include "modes/killstreaks/hud/kx_AbilityUIBinding.h"

#include "foundation/ui/HudIcons.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/input/kx_Input.h"

namespace Vantor::Addon::KillStreak {

namespace {
// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one matches everywhere
// and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
}  // namespace

std::string kx_AbilityUIBinding::ReviseInputName(std::string name) {
    ReplaceAll(name, "Alpha", "A");
    ReplaceAll(name, "Keypad", "K");
    return name;
}

void kx_AbilityUIBinding::Set(kx_KillstreakAbilityInfo* info, int index) {
    // The id has a valid default, so this flag is what tells an empty slot from one bound to the
    // first ability.
    bound_ = info != nullptr;
    if (info) abilityID_ = info->abilityID;
    // Key names count from 1: index 0 asks for the button "KillStreak 1".
    if (engine::ui::Text* key = keyText.get())
        key->SetText(ReviseInputName(kx_Input::GetButtonName("KillStreak " + std::to_string(index + 1))));
    std::shared_ptr<engine::Sprite> icon = info ? HudIcons::Named(info->Icon) : nullptr;
    if (engine::ui::Image* image = iconImage.get()) image->SetSprite(icon);
    if (engine::ui::Image* image = iconImageActive.get()) image->SetSprite(icon);
    Disable();
}

void kx_AbilityUIBinding::Disable() {
    if (engine::ui::CanvasGroup* group = canvasGroup.get()) group->alpha = 0.8f;
    if (engine::GameObject* key = keyUI.get()) key->SetActive(false);
    if (engine::GameObject* lit = availableUI.get()) lit->SetActive(false);
}

void kx_AbilityUIBinding::Active() {
    if (engine::ui::CanvasGroup* group = canvasGroup.get()) group->alpha = 1;
    if (engine::GameObject* lit = availableUI.get()) lit->SetActive(true);
}

kx_KillstreakAbilityInfo* kx_AbilityUIBinding::Ability() const {
    kx_KillStreakData* data = bound_ ? kx_KillStreakData::Instance() : nullptr;
    return data ? data->GetAbility(abilityID_) : nullptr;
}

void kx_AbilityUIBinding::ExecuteThis() {
    kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance();
    kx_KillstreakAbilityInfo* ability = handler ? Ability() : nullptr;
    // Availability is asked of the handler at the tap, not read from the slot's lit look.
    if (ability && handler->IsAbilityAvailable(ability)) handler->ConsumeAbility(ability);
}

}  // namespace Vantor::Addon::KillStreak
