/*
 * Decides when a scene wakes whether its match runs on the local room service, and prepares
 * everything such a match needs before switching the service over. Loadouts, input bindings,
 * nickname and network facade come first, because the switch leads to the connection callback,
 * which creates the room. The room's properties come from the static offline-match record or from
 * the component's own fields. The offlineSetUp_ flag records that Awake took the offline path;
 * Start and the callback do nothing without it.
 */
#include "accounts/lobby/kx_OfflineRoom.h"

#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/zt_OfflineModeManager.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/prefs/TutorialProgress.h"
#include "foundation/types/SceneSingleton.h"
#include "match/settings/RuntimeSettingsStart.h"
#include "platform/core/Templates.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/input/kx_Input.h"
#include "weapons/loadouts/kx_ClassManager.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::Network;
using Info = zt_OfflineModeManager::OfflineModeRoomInfo;

namespace {
thread_local engine::Ref<kx_OfflineRoom> t_instance;
}

kx_OfflineRoom* kx_OfflineRoom::Instance() { return FindCachedInScene(t_instance); }

void kx_OfflineRoom::OnEnable() { listener_.Listen(this); }
void kx_OfflineRoom::OnDisable() { listener_.Stop(this); }

void kx_OfflineRoom::Awake() {
    // Listening starts here because the connection can be reported from inside this method, when
    // the service is switched offline below.
    listener_.Listen(this);
    auto& net = Network();
    // Leaving here keeps offlineSetUp_ false, so neither Start nor the connection callback acts
    // for this scene.
    if (net.IsConnected() && net.InRoom()) return;  // an online match
    const kx_GameData* data = kx_GameData::Instance();
    // One of the three requests is enough. Missing game data simply counts as no request from that
    // source.
    const bool offlineAsked = (data && data->offlineMode) || forceOffline || Info::IsOfflineMode;
    if (!offlineAsked) {
        // Offline mode may still be on from an earlier match, so it is turned off explicitly.
        net.SetOfflineMode(false);
        return;
    }
    // Must be set before SetOfflineMode below: OnConnectedToMaster tests it and can run during
    // that call.
    offlineSetUp_ = true;
    // The player's loadouts and input bindings for this match.
    if (kx_ClassManager* classes = kx_ClassManager::Instance()) classes->Init();
    kx_Input::Initialize();
    std::string nick;
    if (kx_DataBase::Instance())
        if (auto user = kx_DataBase::LocalUserInstance(); user && !user->NickName.empty()) nick = user->NickName;
    net.SetNickName(nick.empty() ? "Single Player" : nick);
    if (!kx_RoomNetwork::Instance()) {
        if (!NetworkObject.empty() && engine::Templates::Has(NetworkObject)) engine::Templates::Instantiate(NetworkObject);
        kx_GameData::RuntimeInitialize();  // makes the facade without a template, else adopts the new one
    }
    // The room is built on the connection report, which switching offline gives at once (so the nickname
    // and the facade come first). Offline already (a match before this one): it is not reported again.
    if (net.OfflineMode()) {
        // A room that already exists is kept; only its absence calls for a new one.
        if (!net.InRoom()) CreateOfflineRoom();
    } else {
        net.SetOfflineMode(true);
    }
}

void kx_OfflineRoom::Start() {
    if (offlineSetUp_) Runtime::Settings::ApplyStoredRuntimeSettings();
}

void kx_OfflineRoom::OnConnectedToMaster() {
    // The service also reports online connections, and a room may already exist. The three tests
    // limit creation to an offline set-up that still lacks its room.
    if (offlineSetUp_ && Network().OfflineMode() && !Network().InRoom()) CreateOfflineRoom();
}

// Both branches write the same eleven keys, and the ping limit and password are added after them.
// A property added to one branch belongs in the other too, or readers will find it in only one
// kind of offline match.
engine::net::RoomOptions kx_OfflineRoom::OfflineRoomOptions() const {
    const kx_GameData* data = kx_GameData::Instance();
    // Points into the game data's list, so nothing is copied. It is null without game data or
    // maps, and the scene and map names then become empty strings.
    const Internal::Structures::MapInfo* firstMap =
        data && !data->AllScenes.empty() ? &data->AllScenes.front() : nullptr;
    const auto viewText = [](bool fpp) { return std::string(fpp ? kx_GameTexts::FPP : kx_GameTexts::TPP); };

    NetHashtable p;
    int players = maxPlayers;
    if (Info::IsOfflineMode) {
        p.Set(PropertiesKeys::RoomTime, NetValue(static_cast<std::int32_t>(Info::MatchTime)));
        p.Set(PropertiesKeys::GameMode, NetValue(std::string(GameModeName(Info::GameMode))));
        p.Set(PropertiesKeys::SceneName, NetValue(Info::MapInfo ? Info::MapInfo->RealSceneName : std::string()));
        // The record's branch fixes the round style, while the branch below takes it from the
        // component's field.
        p.Set(PropertiesKeys::RoundStyle, NetValue(static_cast<std::int32_t>(RoundStyle::RoundsOneMatch)));
        p.Set(PropertiesKeys::AutoTeamSelection, NetValue(Info::AutoTeamSelection));
        p.Set(PropertiesKeys::MapName, NetValue(Info::MapInfo ? Info::MapInfo->ShowName : std::string()));
        p.Set(PropertiesKeys::RoomGoal, NetValue(static_cast<std::int32_t>(Info::GameModeGoal)));
        p.Set(PropertiesKeys::RoomFriendlyFire, NetValue(Info::FriendlyFire));
        p.Set(PropertiesKeys::WithBots, NetValue(Info::WithBots));
        p.Set(PropertiesKeys::WithVehicles, NetValue(Info::WithVehicle));
        p.Set(PropertiesKeys::CameraViewMode, NetValue(viewText(Info::IsFpp)));
        players = Info::MaxPlayers;
    } else {
        p.Set(PropertiesKeys::RoomTime, NetValue(static_cast<std::int32_t>(MatchTime)));
        p.Set(PropertiesKeys::GameMode, NetValue(std::string(GameModeName(gameMode))));
        p.Set(PropertiesKeys::SceneName, NetValue(firstMap ? firstMap->RealSceneName : std::string()));
        p.Set(PropertiesKeys::RoundStyle, NetValue(static_cast<std::int32_t>(roundStyle)));
        p.Set(PropertiesKeys::AutoTeamSelection, NetValue(autoTeamSelection));
        p.Set(PropertiesKeys::MapName, NetValue(firstMap ? firstMap->ShowName : std::string()));
        p.Set(PropertiesKeys::RoomGoal, NetValue(static_cast<std::int32_t>(gameModeGoal)));
        p.Set(PropertiesKeys::RoomFriendlyFire, NetValue(friendlyFire));
        // Either condition turns bots on: with the tutorial over, bots join even when withBots is
        // false. Only an unfinished tutorial together with withBots false gives a match without
        // them.
        p.Set(PropertiesKeys::WithBots, NetValue(TutorialProgress::IsOver() || withBots));
        p.Set(PropertiesKeys::WithVehicles, NetValue(withVehicle));
        p.Set(PropertiesKeys::CameraViewMode, NetValue(viewText(isFPP)));
    }
    p.Set(PropertiesKeys::MaxPing, NetValue(static_cast<std::int32_t>(1000)));
    p.Set(PropertiesKeys::RoomPassword, NetValue(std::string()));

    engine::net::RoomOptions options;
    options.isVisible = true;
    options.isOpen = true;
    // The option is one byte wide, so the count is clamped before the cast: -1 becomes 0 and 300
    // becomes 255. A bare cast would turn 300 into 44.
    options.maxPlayers = static_cast<std::uint8_t>(players < 0 ? 0 : players > 255 ? 255 : players);
    options.emptyRoomTtl = 0;
    options.cleanupCacheOnLeave = true;
    options.publishUserId = true;
    options.customRoomProperties = std::move(p);
    return options;
}

void kx_OfflineRoom::CreateOfflineRoom() { Network().CreateRoom(kRoomName, OfflineRoomOptions()); }

}  // namespace Vantor
