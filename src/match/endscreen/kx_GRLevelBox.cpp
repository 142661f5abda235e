/*
 * Writes a level's icon, name and number into whichever widgets are assigned, then restarts the
 * effect, so calling Set again with the same level plays it again.
 */
#include "match/endscreen/kx_GRLevelBox.h"

#include "foundation/ui/HudIcons.h"
#include "progression/levels/kx_LevelManager.h"

namespace Vantor::Addon::GameResumePro {

void kx_GRLevelBox::Set(const LevelInfo& info) {
    if (levelIcon) levelIcon->SetSprite(HudIcons::Named(info.Icon));
    if (levelNameText) levelNameText->SetText(info.Name);
    if (levelNumberText) levelNumberText->SetText(std::to_string(info.LevelID));
    // Hidden and shown again: its effect starts over.
    if (engine::GameObject* effect = effectUI.get()) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

}  // namespace Vantor::Addon::GameResumePro
