#pragma once
// The match HUD's hub: which HUD layers show, the room header, the team-join,
// change-team, suicide and spectator buttons, the black fade screen, the
// spawn-protection and waiting texts, and pickup notices.

#include <string>
#include <vector>

#include "accounts/lobby/kx_CanvasGroupFader.h"
#include "foundation/events/KillInfo.h"
#include "foundation/events/kx_Event.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "match/hud/MatchHudBinding.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace Runtime::UI {
class kx_ConfirmationWindow;
}
class kx_PlayerUIBank;
class kx_PlayerScoreboardBase;

inline RoomUILayers operator|(RoomUILayers a, RoomUILayers b) {
    return static_cast<RoomUILayers>(static_cast<int>(a) | static_cast<int>(b));
}
// All of the bits of `layers` are set in `mask`.
inline bool HasLayers(RoomUILayers mask, RoomUILayers layers) {
    return (static_cast<int>(mask) & static_cast<int>(layers)) == static_cast<int>(layers);
}
inline constexpr RoomUILayers kAllRoomUILayers = static_cast<RoomUILayers>(255);

class kx_UIReferences : public kx_NetworkHelper {
public:
    kx_UIReferences() { BindMatchHud(); }

    // The HUD hub of the loaded scenes (searched once and cached), or null.
    static kx_UIReferences* Instance();
    // The player bank among the hub's children (inactive included), looked up once.
    kx_PlayerUIBank* PlayerUI();

    RoomUILayers m_uiMask = kAllRoomUILayers;
    RoomUILayers UIMask() const { return m_uiMask; }
    // The end-of-match screen (a component implementing IVantorResumeScreen), stored by that screen.
    engine::Ref<engine::Component> ResumeScreen;
    // The scoreboards; the scene's scoreboards when not set.
    engine::Ref<kx_PlayerScoreboardBase> playerScoreboards;
    engine::Ref<engine::GameObject> SuicideButton, AutoTeamUI, SpectatorButton, ChangeTeamButton;
    engine::Ref<engine::ui::Text> SpawnProtectionText, RoomNameText, GameModeText, MaxPlayerText, MaxKillsText;
    // "WAITING FOR PLAYERS ..." and the like; its parent object is shown with it.
    engine::Ref<engine::ui::Text> WaitingPlayersText;
    // The full-screen black fader.
    engine::Ref<kx_CanvasGroupFader> blackScreen;
    engine::Ref<Runtime::UI::kx_ConfirmationWindow> leaveRoomConfirmation;
    // Looked up by add-ons; the hub itself does not use them.
    std::vector<engine::Ref<engine::GameObject>> addonReferences;
    bool inTeam = false;
    int ChangeTeamTimes = 0;
    std::vector<int> LocaleTextIDs = {126, 22, 38, 32, 33, 34, 127};
    std::vector<std::string> LocaleStrings;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetUpUI();
    void SetUpJoinButtons(bool forced);
    bool CanSelectTeamToJoin();
    void ShowMenu(bool active);
    // Back to the game after the settings were applied (once the local player entered the game).
    void Resume();
    // The local player died: the pause menu closes and the game counts as paused.
    void UIOnDeath();
    // Spawn protection seconds left; the label shows while count > 0.
    void OnSpawnCount(int count);
    void AutoTeam(bool v);
    void JoinTeam(int id);
    void ActiveChangeTeam();
    void ShowScoreboard(bool active);
    void SetUIMask(RoomUILayers newMask);
    void UpdateDisplayUI();
    void SetWaitingPlayersText(const std::string& text, bool show);
    // A new round: the round-finish screen hides, the team choice opens again, the black screen fades out.
    void ResetRound();
    void SetActiveTimeUI(bool active);
    void SetActiveMaxKillsUI(bool active);
    // Fades the black screen in (fadein) or out over 1 s after `delay`; with goToLobby the main menu
    // follows once the account requests are done (at most kMaxAccountWait seconds).
    void FinalFade(bool fadein, bool goToLobby, float delay);
    bool IsFading() const { return fading_; }
    void LeftRoom(bool quit);
    void Suicide();

    // The bank's clock label of the loaded HUD, or null.
    static engine::ui::Text* BankTimeText();
    // The room header's player count: "1 VS {max - 1}" in one-team modes, else "{max/2} VS {max/2}".
    static std::string PlayerCountText(bool oneTeamMode, int maxPlayers);
    // The spawn-protection label for `count` seconds from the localized format (entry 6).
    static std::string SpawnProtectionLabel(const std::vector<std::string>& localeStrings, int count);

    static constexpr float kMaxAccountWait = 10;

private:
    void FetchLocaleStrings();
    kx_PlayerScoreboardBase* Scoreboards();
    bool ChangeTeamAllowed(bool checkSpectator);
    bool SuicideAllowed();
    void FadeBlackScreen(bool in, float seconds);
    static engine::Routine Fade(engine::Ref<kx_UIReferences> self, bool fadein, bool goToLobby, float delay);

    engine::Ref<kx_PlayerUIBank> _PlayerBank;
    bool bankLooked_ = false;
    bool localeFetched_ = false;
    bool _isLeftMatchTrigger = false;
    bool fading_ = false;
    engine::Coroutine fade_;
    kx_ListenerId spawnId_ = 0, healthId_ = 0, armorId_ = 0, deathId_ = 0, roundEndId_ = 0, leftRoomId_ = 0, diedId_ = 0,
                  protectionId_ = 0;
};

}  // namespace Vantor
