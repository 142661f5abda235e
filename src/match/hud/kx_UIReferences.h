#pragma once
// The match HUD's hub: the player bank, the spawn-protection count and the
// reaction to the local player's death.

#include "foundation/net/kx_NetworkHelper.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_PlayerUIBank;

class kx_UIReferences : public kx_NetworkHelper {
public:
    // The HUD hub of the loaded scenes (searched once and cached), or null.
    static kx_UIReferences* Instance();
    // The player bank among the hub's children (inactive included), looked up once.
    kx_PlayerUIBank* PlayerUI();

    engine::Ref<engine::ui::Text> SpawnProtectionText;

    // The local player died: the pause menu closes and the game counts as paused.
    void UIOnDeath();
    // Spawn protection seconds left; the label shows while count > 0.
    void OnSpawnCount(int count);

private:
    engine::Ref<kx_PlayerUIBank> _PlayerBank;
    bool bankLooked_ = false;
};

}  // namespace Vantor
