#pragma once
// The waiting-room screen: the room's settings, the player and spectator
// lists, and the ready, start, spectator and leave buttons.

#include <string>
#include <vector>

#include "match/waitingroom/kx_WaitingRoomBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_WaitingPlayerUIBase;

class kx_WaitingRoomUI : public kx_WaitingRoomUIBase {
public:
    static kx_WaitingRoomUI* Instance();

    engine::Ref<engine::GameObject> Content;
    std::string WaitingPlayerPrefab;  // template of one player row
    engine::Ref<engine::GameObject> LoadingMapUI, StartScreen, waitingRequiredPlayersUI, PlayerListPanel;
    engine::Ref<engine::ui::Text> RoomNameText, MapNameText, GameModeText, TimeText, GoalText, BotsText,
        FriendlyFireText, PlayerCountText;
    engine::Ref<engine::ui::Image> MapPreview;
    // The two team headers inside the player list.
    std::vector<engine::Ref<engine::GameObject>> PlayerListHeaders;
    // [0] the master's start button, [1] the ready button of the others.
    std::vector<engine::Ref<engine::ui::Button>> readyButtons;
    engine::Ref<engine::ui::Button> leaveRoomButton;
    std::vector<engine::Ref<kx_WaitingPlayerUIBase>> playerListCache;
    engine::Ref<engine::GameObject> spectatorPanel, spectatorListPanel;
    engine::Ref<engine::ui::Text> SpectatorCountText;
    engine::Ref<engine::GameObject> joinBtn;
    engine::Ref<engine::ui::Text> joinBtnText;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void Show() override;
    void UpdateAllPlayersStates() override;
    void ShowLoadingScreen(bool show) override;
    void SetActive(bool active) override;
    void UpdatePlayerCount() override;
    void InstancePlayerList() override;
    void UpdateRoomInfoUI() override;
    int SpectatorListChildCount() const override;

    // Buttons.
    void SetLocalReady();
    void MasterStartTheGame();
    void EnterAsSpectator();
    void EnterAsSpectatorDefault();
    void BecomeSpectator();
    void LeaveRoom(bool confirmed);

    // The labels the screen writes, from the room's values.
    static std::string PlayerCountLabel(int players, int maxPlayers, int required);
    static std::string GoalLabel(const std::string& goal, const std::string& goalName);
    static std::string TimeLabel(int seconds);

private:
    void MakeRow(const engine::net::PlayerPtr& player, bool spectator);
    void UpdateReadyLabel();
    void ChangeTeam(Team team);
};

}  // namespace Vantor
