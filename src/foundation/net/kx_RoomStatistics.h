#pragma once
// The lobby's counts of rooms and players, shown after a short rolling-number
// effect, with localized labels.

#include <array>
#include <string>

#include "foundation/events/kx_Event.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_RoomStatistics : public kx_NetworkHelper {
public:
    float RandomTime = 2;
    float UpdateEach = 10;
    engine::Ref<engine::GameObject> RootUI;
    engine::Ref<engine::ui::Text> AllRoomText;
    engine::Ref<engine::ui::Text> AllPlayerText;
    engine::Ref<engine::ui::Text> AllPlayerInRoomText;
    engine::Ref<engine::ui::Text> AllPlayerInLobbyText;
    engine::Ref<engine::ui::Text> PingText;
    engine::Ref<engine::ui::Image> PingImage;
    float GetTime = 0;
    int AllRooms = 0;
    int AllPlayers = 0;
    int AllPlayerInRoom = 0;
    int AllPlayerInLobby = 0;
    bool Started = false;
    // The text ids of the four labels (rooms, players, playing, lobby), each with a "{0}" for its count.
    std::array<std::string, 4> LocalizatedKeysID = {"rooms", "players", "playing", "lobby"};
    std::array<std::string, 4> LocalizedTexts;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
    void GetPing();

private:
    engine::Routine Statistics();
    void LoadTexts();
    void Show();
    kx_ListenerId languageListener_ = 0;
};

}  // namespace Vantor
