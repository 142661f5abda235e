#pragma once
// The match HUD's hub: the player bank, the spawn-protection count and the
// reaction to the local player's death.

#include <string>

#include "foundation/net/kx_NetworkHelper.h"
#include "platform/ui/CanvasGroup.h"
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
    // "WAITING FOR PLAYERS ..." and the like; its parent object is shown with it.
    engine::Ref<engine::ui::Text> WaitingPlayersText;
    // The full-screen black fader.
    engine::Ref<engine::ui::CanvasGroup> blackScreen;
    // The end-of-match screen (a component implementing IVantorResumeScreen), stored by that screen.
    engine::Ref<engine::Component> ResumeScreen;
    bool inTeam = false;

    // The bank's clock label of the loaded HUD, or null.
    static engine::ui::Text* BankTimeText();
    void SetWaitingPlayersText(const std::string& text, bool show);
    // Fades the black screen in (fadein) or out over 1 s after `delay`; with goToLobby the main menu follows.
    void FinalFade(bool fadein, bool goToLobby, float delay);
    bool IsFading() const { return fading_; }
    // A new round: the round-finish screen hides, the team choice opens again, the black screen fades out.
    void ResetRound();

    // The local player died: the pause menu closes and the game counts as paused.
    void UIOnDeath();
    // Spawn protection seconds left; the label shows while count > 0.
    void OnSpawnCount(int count);

private:
    engine::Ref<kx_PlayerUIBank> _PlayerBank;
    bool bankLooked_ = false;
    bool fading_ = false;
    engine::Coroutine fade_;
    static engine::Routine Fade(engine::Ref<kx_UIReferences> self, bool fadein, bool goToLobby, float delay);
};

}  // namespace Vantor
