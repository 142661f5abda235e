#include "match/room/kx_RoomSettings.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/types/SceneSingleton.h"
#include "match/camera/kx_RoomCameraBase.h"
#include "match/flow/kx_GameManager.h"
#include "match/room/kx_RoomMenu.h"
#include "match/spectator/kx_SpectatorModeBase.h"

namespace Vantor {

using engine::net::NetValue;

namespace {
thread_local engine::Ref<kx_RoomSettings> t_instance;
}

kx_RoomSettings* kx_RoomSettings::Instance() { return FindCachedInScene(t_instance); }

void kx_RoomSettings::Awake() { kx_Behaviour::Awake(); }

void kx_RoomSettings::Start() {
    const kx_GameData* data = kx_GameData::Instance();
    if ((kx_RoomNetwork::IsConnected() && kx_RoomNetwork::InRoom()) || (data && data->offlineMode) ||
        kx_RoomNetwork::OfflineMode()) {
        ResetRoom();
        GetRoomInfo();
    }
}

void kx_RoomSettings::ResetRoom() {
    const auto& room = engine::net::Network().CurrentRoom();
    if (room && kx_RoomNetwork::IsMasterClient())
        room->SetCustomProperties({{PropertiesKeys::Team1Score, NetValue(static_cast<std::int32_t>(0))},
                                   {PropertiesKeys::Team2Score, NetValue(static_cast<std::int32_t>(0))}});
    if (const auto& local = engine::net::Network().LocalPlayer()) {
        engine::net::NetHashtable props;
        const bool keepTeam = kx_Vantor::GameData::UsingWaitingRoom() && !kx_RoomNetwork::OfflineMode();
        if (!keepTeam) props.Set(PropertiesKeys::TeamKey, NetValue(std::string(TeamName(Team::None))));
        props.Set(PropertiesKeys::KillsKey, NetValue(static_cast<std::int32_t>(0)));
        props.Set(PropertiesKeys::DeathsKey, NetValue(static_cast<std::int32_t>(0)));
        props.Set(PropertiesKeys::ScoreKey, NetValue(static_cast<std::int32_t>(0)));
        kx_GameData* data = kx_GameData::Instance();
        props.Set(PropertiesKeys::UserRole, NetValue(data ? data->RolePrefix() : std::string()));
        props.Set(PropertiesKeys::TotalScore,
                  NetValue(static_cast<std::int32_t>(kx_Vantor::LocalPlayer::Stats::GetAllTimeScore())));
        local->SetCustomProperties(props);
    }
    matchPersistData.clear();
    kx_EventHandler::DispatchRoomPropertiesReset();
}

void kx_RoomSettings::GetRoomInfo() {
    if (const auto& room = engine::net::Network().CurrentRoom()) CurrentRoomInfo = kx_Extensions::GetRoomInfo(room);
    CheckAutoSpawn();
    RoomInfoFetched = true;
}

void kx_RoomSettings::CheckAutoSpawn() {
    const bool waitingRoom = kx_Vantor::GameData::UsingWaitingRoom();
    bool automatic = false;
    if (CurrentRoomInfo.autoTeamSelection && !waitingRoom) {
        automatic = true;
    } else if (waitingRoom && kx_Vantor::LocalPlayer::Team == Team::None) {
        if (kx_RoomNetwork::OfflineMode() && !CurrentRoomInfo.autoTeamSelection) return;  // the join buttons choose
        const kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance();
        kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance();
        automatic = !(spectator && spectator->isActive()) &&
                    !(camera && camera->GetCameraMode() == kx_RoomCameraBase::CameraMode::Spectator);
    }
    if (!automatic) return;
    RegisterMethod("SelectTeamAutomatically", [this] { SelectTeamAutomatically(); });
    Invoke("SelectTeamAutomatically", 3);
}

void kx_RoomSettings::SelectTeamAutomatically() {
    Team team = Team::Team1;
    if (IsOneTeam(CurrentRoomInfo.gameMode)) {
        team = Team::All;
    } else {
        const auto team1 = kx_Extensions::GetPlayersInTeam(Team::Team1).size();
        const auto team2 = kx_Extensions::GetPlayersInTeam(Team::Team2).size();
        team = team1 > team2 ? Team::Team2 : Team::Team1;
    }
    if (kx_RoomMenu* menu = kx_RoomMenu::Instance()) menu->OnAutoTeam();
    kx_RoomMenu::JoinOrSpawn(team);
}

void kx_RoomSettings::AddMatchPersistData(const std::string& key, std::any value) {
    if (kx_RoomSettings* settings = Instance()) settings->matchPersistData[key] = std::move(value);
}

float kx_RoomSettings::IncreaseMatchPersistData(const std::string& key, float amount) {
    kx_RoomSettings* settings = Instance();
    if (!settings) return 0;
    auto it = settings->matchPersistData.find(key);
    float total = amount;
    if (it != settings->matchPersistData.end())
        if (const float* old = std::any_cast<float>(&it->second)) total = *old + amount;
    settings->matchPersistData[key] = total;
    return total;
}

bool kx_RoomSettings::TryGetMatchPersistData(const std::string& key, std::any& value) {
    kx_RoomSettings* settings = Instance();
    if (!settings) return false;
    auto it = settings->matchPersistData.find(key);
    if (it == settings->matchPersistData.end()) return false;
    value = it->second;
    return true;
}

}  // namespace Vantor
