/*
 * Prepares a match for the local player: resets scores and player properties, reads the room's
 * info and, where the player is not to choose, picks a team. Start runs ResetRoom before
 * GetRoomInfo, because the team check at the end of that chain depends on which team the reset
 * left on the player. The automatic choice is delayed through Invoke and ends in the room menu's
 * JoinOrSpawn. Beside this, static methods offer a store of values by key that lasts until the
 * next reset.
 */
#include "match/room/kx_RoomSettings.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/types/SceneSingleton.h"
#include "match/camera/kx_RoomCameraBase.h"
#include "match/flow/kx_GameManager.h"
#include "platform/core/Routine.h"
#include "platform/text/Format.h"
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
    // Offline play counts as a room whether the game data or the network layer reports it. In
    // other cases neither the reset nor the team choice happens.
    if ((kx_RoomNetwork::IsConnected() && kx_RoomNetwork::InRoom()) || (data && data->offlineMode) ||
        kx_RoomNetwork::OfflineMode()) {
        ResetRoom();
        GetRoomInfo();
    }
    // Started with or without a room, since the player's settings do not depend on one.
    StartCoroutine(ApplySettingsOnceCached());
}

engine::Routine kx_RoomSettings::ApplySettingsOnceCached() {
    // The settings are applied only once the game data is cached; until then the coroutine stays
    // suspended here without holding up Start.
    engine::WaitUntil cached = engine::WaitUntil([] { return kx_GameData::isDataCached(); });
    co_await cached;
    if (kx_RuntimeSettingsProfile* settings = kx_Vantor::Settings())
        settings->ApplySettings(kx_RuntimeSettingsProfile::ResolutionApplication::NoApply, true);
}

void kx_RoomSettings::ResetRoom() {
    const auto& room = engine::net::Network().CurrentRoom();
    // Only the master client writes the shared team scores. A client that joins a running match
    // comes through here too and must not set them back to 0.
    if (room && kx_RoomNetwork::IsMasterClient())
        room->SetCustomProperties({{PropertiesKeys::Team1Score, NetValue(static_cast<std::int32_t>(0))},
                                   {PropertiesKeys::Team2Score, NetValue(static_cast<std::int32_t>(0))}});
    if (const auto& local = engine::net::Network().LocalPlayer()) {
        engine::net::NetHashtable props;
        // A team picked in an online waiting room has to survive the reset. Its key is then left
        // out of the table, so the update does not touch it; offline the team is always set to
        // None.
        const bool keepTeam = kx_Vantor::GameData::UsingWaitingRoom() && !kx_RoomNetwork::OfflineMode();
        if (!keepTeam) props.Set(PropertiesKeys::TeamKey, NetValue(std::string(TeamName(Team::None))));
        props.Set(PropertiesKeys::KillsKey, NetValue(static_cast<std::int32_t>(0)));
        props.Set(PropertiesKeys::DeathsKey, NetValue(static_cast<std::int32_t>(0)));
        props.Set(PropertiesKeys::ScoreKey, NetValue(static_cast<std::int32_t>(0)));
        kx_GameData* data = kx_GameData::Instance();
        props.Set(PropertiesKeys::UserRole, NetValue(data ? data->RolePrefix() : std::string()));
        props.Set(PropertiesKeys::TotalScore,
                  NetValue(static_cast<std::int32_t>(kx_Vantor::LocalPlayer::Stats::GetAllTimeScore())));
        // One call carries all the properties, so they are sent as a single update.
        local->SetCustomProperties(props);
    }
    matchPersistData.clear();
    // Raised last, so listeners find the properties and the stored match values already reset.
    kx_EventHandler::DispatchRoomPropertiesReset();
}

void kx_RoomSettings::GetRoomInfo() {
    // Without a current room CurrentRoomInfo keeps the values it had, and the team check below
    // works with those.
    if (const auto& room = engine::net::Network().CurrentRoom()) CurrentRoomInfo = kx_Extensions::GetRoomInfo(room);
    CheckAutoSpawn();
    // Set after the team check, so listeners of events raised during that check do not yet see the
    // flag set by this call.
    RoomInfoFetched = true;
}

void kx_RoomSettings::CheckAutoSpawn() {
    const bool waitingRoom = kx_Vantor::GameData::UsingWaitingRoom();
    // Without a waiting room, autoTeamSelection alone decides: on starts the automatic choice, off
    // leaves the player without a team here.
    if (CurrentRoomInfo.autoTeamSelection && !waitingRoom) {
        StartAutoTeam();
    } else if (waitingRoom && kx_Vantor::LocalPlayer::Team == Team::None &&
               kx_Extensions::GetPlayerTeam(kx_RoomNetwork::LocalPlayer()) == Team::None) {
        // A team chosen in the waiting room stays on the player (the room reset keeps it online)
        // and is the one it spawns with: only a player without one gets a team chosen for it.
        if (kx_RoomNetwork::OfflineMode() && !CurrentRoomInfo.autoTeamSelection) {
            // The player picks a side with the join buttons.
            kx_HudEvents::onSetUpUI.Raise();
            kx_HudEvents::onSetUpJoinButtons.Raise();
            return;
        }
        const kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance();
        kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance();
        // Either sign of spectating is enough to hold back the automatic choice, and a missing
        // object counts as not spectating.
        if (!(spectator && spectator->isActive()) &&
            !(camera && camera->GetCameraMode() == kx_RoomCameraBase::CameraMode::Spectator))
            StartAutoTeam();
    }
}

void kx_RoomSettings::StartAutoTeam() {
    kx_HudEvents::onAutoTeam.Raise(true);
    kx_HudEvents::onShowMenu.Raise(false);
    // Invoke finds its method by name, so the name must be registered first and match exactly.
    RegisterMethod("SelectTeamAutomatically", [this] { SelectTeamAutomatically(); });
    // The choice itself is made when the 3 seconds are over, so it counts the players who are in
    // the teams by then.
    Invoke("SelectTeamAutomatically", 3);
}

void kx_RoomSettings::SelectTeamAutomatically() {
    const bool oneTeam = IsOneTeam(CurrentRoomInfo.gameMode);
    const std::string text = oneTeam ? kx_Extensions::Localized(kx_GameTexts::JoinedInMatch, 17)
                                     : kx_Extensions::Localized(kx_GameTexts::JoinIn, 23);
    const std::string nickname = kx_NetworkHelper::LocalName();
    kx_KillFeedBase* feed = kx_KillFeedBase::Instance();
    Team team = Team::Team1;
    if (oneTeam) {
        team = Team::All;
        if (feed) feed->SendMessageEvent(engine::Format("{0} {1}", nickname, text), false);
    } else {
        const auto team1 = kx_Extensions::GetPlayersInTeam(Team::Team1).size();
        const auto team2 = kx_Extensions::GetPlayersInTeam(Team::Team2).size();
        // Joins the smaller side, and Team1 on a tie: 3 against 2 gives Team2, 2 against 2 gives
        // Team1.
        team = team1 > team2 ? Team::Team2 : Team::Team1;
        // Without a kill feed only the announcement is lost; the team is still chosen and joined.
        if (feed)
            feed->SendTeamHighlightMessage(nickname, engine::Format("{0} {1}", text, kx_Extensions::GetTeamName(team)),
                                           team);
    }
    // The menu locks the cursor and the HUD's notice is taken down before the join. A missing menu
    // skips only the first step, since JoinOrSpawn is static.
    if (kx_RoomMenu* menu = kx_RoomMenu::Instance()) menu->OnAutoTeam();
    kx_HudEvents::onAutoTeam.Raise(false);
    kx_RoomMenu::JoinOrSpawn(team);
}

void kx_RoomSettings::AddMatchPersistData(const std::string& key, std::any value) {
    // An existing value under the key is replaced, whatever its type; without room settings the
    // value is dropped.
    if (kx_RoomSettings* settings = Instance()) settings->matchPersistData[key] = std::move(value);
}

// Returns the new total, or 0 without room settings. On a new key, adding 5 stores and returns 5;
// adding 2.5 after that gives 7.5.
float kx_RoomSettings::IncreaseMatchPersistData(const std::string& key, float amount) {
    kx_RoomSettings* settings = Instance();
    if (!settings) return 0;
    auto it = settings->matchPersistData.find(key);
    float total = amount;
    // The pointer form of any_cast yields null on another type instead of throwing. A value not
    // stored as a float, an int for example, is thus overwritten by the amount alone.
    if (it != settings->matchPersistData.end())
        if (const float* old = std::any_cast<float>(&it->second)) total = *old + amount;
    settings->matchPersistData[key] = total;
    return total;
}

// False means no room settings or no such key, and leaves `value` untouched. On true the caller
// gets a copy, so changing it does not change the stored value.
bool kx_RoomSettings::TryGetMatchPersistData(const std::string& key, std::any& value) {
    kx_RoomSettings* settings = Instance();
    if (!settings) return false;
    auto it = settings->matchPersistData.find(key);
    if (it == settings->matchPersistData.end()) return false;
    value = it->second;
    return true;
}

}  // namespace Vantor
