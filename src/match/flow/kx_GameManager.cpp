/*
 * Runs one match on each machine: it holds the match state, spawns the local player, keeps records
 * of the other actors and passes match events to the one game mode that claimed the room. State
 * changes start at the master client, travel as RPCs through the server and are applied on
 * receipt, after which the wait for players is checked again. A spawn goes from SpawnPlayer
 * through SpawnPlayerModel and the filters in InstancePlayer to OnPostSpawn, and a local death
 * leads back into it through a delayed coroutine. Records of actors are matched by name when they
 * are stored and mostly by network view when they are looked up.
 */
#include "match/flow/kx_GameManager.h"

#include <algorithm>

#include "accounts/lobby/kx_PlayerSelector.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/types/SceneSingleton.h"
#include "match/camera/kx_RoomCameraBase.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_MatchTimeManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/flow/kx_OverridePlayerPrefab.h"
#include "match/hud/scoreboard/kx_MatchInformationDisplay.h"
#include "match/spawn/kx_SpawnPointManager.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "modes/IGameMode.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/math/Format.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Camera.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerSettings.h"

namespace Vantor {

using engine::net::NetArray;
using engine::net::NetValue;
using engine::net::Network;
using engine::net::PlayerPtr;

namespace {
thread_local engine::Ref<kx_GameManager> t_instance;

// Accepts exactly one int32 from 0 up to the value of Finishing and leaves `state` untouched
// otherwise, so a malformed payload is never cast to the enum. A state numbered above Finishing
// would be refused here.
bool ReadMatchState(const NetArray& args, MatchState& state) {
    if (args.size() != 1) return false;
    const std::int32_t* n = args[0].Get<std::int32_t>();
    if (!n || *n < 0 || *n > static_cast<int>(MatchState::Finishing)) return false;
    state = static_cast<MatchState>(*n);
    return true;
}

Team LocalTeamProperty() { return kx_Extensions::GetPlayerTeam(Network().LocalPlayer()); }

int RoomPlayers() {
    const auto& room = Network().CurrentRoom();
    return room ? room->playerCount() : 0;
}
}  // namespace

// Static, so both values outlive the component of one match; Awake puts them back to 0 and false.
thread_local int kx_GameManager::SuicideCount = 0;
thread_local bool kx_GameManager::Joined = false;

std::string_view MatchStateName(MatchState state) {
    switch (state) {
        case MatchState::Starting: return "Starting";
        case MatchState::Playing: return "Playing";
        case MatchState::Waiting: return "Waiting";
        case MatchState::Finishing: return "Finishing";
    }
    // Reached only by a value outside the four cases above.
    return "Starting";
}

kx_GameManager* kx_GameManager::Instance() { return FindCachedInScene(t_instance); }

// Scene start ---------------------------------------------------------------------------

void kx_GameManager::Awake() {
    kx_NetworkHelper::Awake();
    CheckViewAllocation();
    // OnEnable makes the same test. The flag keeps the listener from being added twice, and after
    // a disable it is OnEnable that adds it again.
    if (!registered) {
        listener_.Listen(this);
        registered = true;
    }
    RegisterRpcs();
    // Comes after RegisterRpcs, so that messages held while the queue was stopped find their
    // handlers.
    Network().SetMessageQueueRunning(true);
    kx_UtilityHelper::BlockCursorForUser = false;
    kx_NamePlateBase::BlockDraw = false;
    Joined = false;
    SuicideCount = 0;
    StartPlayTime = engine::Time::time();
    LocalActor->isRealPlayer = true;
    LocalActor->Name = kx_RoomNetwork::NickName();
    ShowCrosshair(false);
    // A team chosen beforehand counts only if it is a playing one. None or Spectator leaves the
    // automatic spawn off, unless the game is offline.
    const bool waitingRoomTeam = kx_Vantor::GameData::UsingWaitingRoom() && LocalTeamProperty() != Team::None &&
                                 LocalTeamProperty() != Team::Spectator;
    // The name must match the one given to Invoke below.
    RegisterMethod("SpawnPlayerWithCurrentTeam", [this] { SpawnPlayerWithCurrentTeam(); });
    if (waitingRoomTeam || kx_RoomNetwork::OfflineMode()) Invoke("SpawnPlayerWithCurrentTeam", 2);
    const kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    engine::Debug::LogFormat("Game Started, Online: {0} Master: {1} State: {2} TimeState: {3}",
                             !kx_RoomNetwork::OfflineMode(), kx_RoomNetwork::IsMasterClient(),
                             MatchStateName(GameMatchState),
                             RoomTimeStateName(timer ? timer->TimeState() : RoomTimeState::None));
}

void kx_GameManager::Start() {
    // The modes register during their own start-up: look once every component has started.
    engine::Ref<kx_GameManager> self(this);
    // The reference is tested again when the delayed call runs, since the manager may be gone by
    // then.
    kx_Extensions::InvokeAfter(this, 0, [self] {
        if (self && !self->GameModeLogic()) engine::Debug::LogWarning("No Game Mode has been assigned yet!");
    });
}

// Called from Awake and again from SetGameState, because the view may not exist at the first try.
// The flag is set only once a view was found, so earlier calls leave the way open for a retry and
// later ones do nothing.
void kx_GameManager::RegisterRpcs() {
    engine::net::NetworkView* view = networkView();
    if (!view || rpcsRegistered_) return;
    rpcsRegistered_ = true;
    view->RegisterRpc(this, "RPCMatchState", [this](const NetArray& args, const engine::net::MessageInfo& info) {
        MatchState state;
        if (!FromMaster(info, "RPCMatchState")) return;
        if (!ReadMatchState(args, state)) {
            engine::Debug::LogWarning("\"RPCMatchState\" without a match state was ignored.");
            return;
        }
        RPCMatchState(state);
    });
    view->RegisterRpc(this, "RPCSyncGame", [this](const NetArray& args, const engine::net::MessageInfo& info) {
        MatchState state;
        if (!FromMaster(info, "RPCSyncGame")) return;
        if (!ReadMatchState(args, state)) {
            engine::Debug::LogWarning("\"RPCSyncGame\" without a match state was ignored.");
            return;
        }
        RPCSyncGame(state);
    });
}

// Compares the sender with the master client known when the message is handled, not when it was
// sent. A message from player 1 that arrives after player 2 became master is therefore dropped,
// and with no master known everything is refused.
bool kx_GameManager::FromMaster(const engine::net::MessageInfo& info, const char* what) {
    const PlayerPtr master = Network().MasterClient();
    if (master && master->actorNumber() == info.senderActor) return true;
    engine::Debug::LogWarningFormat("\"{0}\" from player {1}, who is not the master client, was ignored.", what,
                                    info.senderActor);
    return false;
}

void kx_GameManager::OnEnable() {
    kx_NetworkHelper::OnEnable();
    if (!registered) {
        listener_.Listen(this);
        registered = true;
    }
    // Removed by this handle in OnDisable, unlike the subscriptions of SubscribeFacts, which are
    // removed by owner.
    m_actorListener = kx_EventHandler::onRemoteActorChange.Add(
        this, [this](const kx_EventHandler::PlayerChangeData& data) { OnRemoteActorChange(data); });
    SubscribeFacts();
}

void kx_GameManager::SubscribeFacts() {
    // The victim is found by name. GetVantorPlayer falls back to LocalActor for the local
    // nickname, so this one handler marks remote and local deaths alike.
    kx_EventHandler::onPlayerDied.Add(this, kx_ListenerOrder::Records, [this](const PlayerDied& death) {
        if (auto record = GetVantorPlayer(death.victim)) record->isAlive = false;
    });
    // A local death schedules a respawn unless the mode's settings hold it until the round is
    // over; if no settings are found, the respawn goes ahead. The kill branch is an else, so a
    // local player who causes their own death does not reach OnLocalPlayerKill.
    kx_EventHandler::onPlayerDied.Add(this, kx_ListenerOrder::GameManager, [this](const PlayerDied& death) {
        if (death.local) {
            const GameModeSettings* mode = kx_Extensions::GetModeInfo(GetGameMode());
            if (!(mode && mode->onPlayerDie == GameModeSettings::OnPlayerDie::SpawnAfterRoundFinish))
                RespawnLocalPlayerAfter(-1, true);
        } else if (death.byLocalPlayer) {
            OnLocalPlayerKill();
        }
    });
    kx_EventHandler::onPlayerSpawned.Add(this, [](const PlayerSpawned& spawned) {
        if (spawned.local) kx_Vantor::LocalPlayer::SetViewID(spawned.view);
    });
    kx_EventHandler::askMatchState.Add(this, [this] { return GameMatchState; });
    kx_EventHandler::onLocalHeadShotKill.Add(this, [this] { ++Headshots; });
}

// Has to cover every event used in SubscribeFacts. OnEnable subscribes anew each time, so one left
// out here would be handled twice after a disable and enable.
void kx_GameManager::UnsubscribeFacts() {
    kx_EventHandler::onPlayerDied.RemoveAll(this);
    kx_EventHandler::onPlayerSpawned.RemoveAll(this);
    kx_EventHandler::askMatchState.RemoveAll(this);
    kx_EventHandler::onLocalHeadShotKill.RemoveAll(this);
}

void kx_GameManager::OnDisable() {
    kx_EventHandler::onRemoteActorChange.Remove(m_actorListener);
    UnsubscribeFacts();
    if (registered) {
        listener_.Stop(this);
        registered = false;
    }
    UnhookMode();
    kx_NetworkHelper::OnDisable();
}

void kx_GameManager::OnApplicationQuit() {
    if (auto* service = engine::Engine::Current().FindService<engine::net::NetworkService>()) service->Disconnect();
}

// Modes -------------------------------------------------------------------------------------

IGameMode* kx_GameManager::GameModeLogic() const { return dynamic_cast<IGameMode*>(m_gameMode.get()); }

// Only stores the mode; the room events are hooked by IsGameMode.
void kx_GameManager::SetGameModeLogic(engine::Component* mode) { m_gameMode = mode; }

// A mode calls this to claim the match, and the first one that fits wins. False means that the
// room plays another mode, that a mode is already assigned or that the object is not a component;
// true means that the manager now forwards room events to it.
bool kx_GameManager::IsGameMode(GameMode mode, IGameMode* logic) {
    if (GetGameModeUpdated() != mode) return false;
    if (GameModeLogic()) {
        engine::Debug::LogError("A GameMode has been assigned before, only 1 game mode can be assigned per match.");
        return false;
    }
    auto* component = dynamic_cast<engine::Component*>(logic);
    if (!component) return false;
    m_gameMode = component;
    HookMode();
    engine::Debug::Log("Game Mode: " + kx_Extensions::GetName(mode));
    return true;
}

// The handlers hold a component reference and cast it at each event instead of keeping an
// IGameMode pointer, so a mode destroyed during the match is skipped and not called through a
// dangling pointer. The order of the four entries matters, because UnhookMode removes them by
// index.
void kx_GameManager::HookMode() {
    engine::Component* owner = m_gameMode.get();
    if (!owner) return;
    engine::Ref<engine::Component> mode = m_gameMode;
    const auto logic = [mode]() { return dynamic_cast<IGameMode*>(mode.get()); };
    modeHooks_.push_back(kx_RoomCallbacks::PlayerEnteredRoom.Add(owner, [logic](const PlayerPtr& p) {
        if (IGameMode* m = logic()) m->OnOtherPlayerEnter(p);
    }));
    modeHooks_.push_back(kx_RoomCallbacks::RoomPropertiesUpdate.Add(owner, [logic](const auto& changed) {
        if (IGameMode* m = logic()) m->OnRoomPropertiesUpdate(changed);
    }));
    modeHooks_.push_back(kx_RoomCallbacks::PlayerLeftRoom.Add(owner, [logic](const PlayerPtr& p) {
        if (IGameMode* m = logic()) m->OnOtherPlayerLeave(p);
    }));
    modeHooks_.push_back(kx_EventHandler::onLocalPlayerDeath.Add(owner, [logic] {
        if (IGameMode* m = logic()) m->OnLocalPlayerDeath();
    }));
}

// Index 0 to 3 follows the order in HookMode, so a hook added there needs its own removal here and
// a new count. When no mode was hooked the list is empty and the block is skipped.
void kx_GameManager::UnhookMode() {
    if (modeHooks_.size() == 4) {
        kx_RoomCallbacks::PlayerEnteredRoom.Remove(modeHooks_[0]);
        kx_RoomCallbacks::RoomPropertiesUpdate.Remove(modeHooks_[1]);
        kx_RoomCallbacks::PlayerLeftRoom.Remove(modeHooks_[2]);
        kx_EventHandler::onLocalPlayerDeath.Remove(modeHooks_[3]);
    }
    modeHooks_.clear();
}

// Spawning ---------------------------------------------------------------------------------

bool kx_GameManager::SpawnPlayer(Team playerTeam) {
    // While this flag is set nothing is touched, not even the present body. The result tells
    // callers whether to go on, as SpawnPlayerWithCurrentTeam does with the menu.
    if (IsLocalWaitingForSpawn) return false;
    // The old body goes before the finish check, so a call after the end of the match still
    // removes the player but creates no new one.
    if (LocalPlayer) kx_RoomNetwork::Destroy(LocalPlayer.get());
    if (GameFinish) {
        if (kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance()) camera->SetActive(false);
        return false;
    }
    // The team is published as a string property and also kept locally below. The respawn reads
    // the property back, and its update can complete the wait for players through
    // OnPlayerPropertiesUpdate.
    if (const PlayerPtr& local = Network().LocalPlayer())
        local->SetCustomProperties({{PropertiesKeys::TeamKey, NetValue(std::string(TeamName(playerTeam)))}});
    kx_Vantor::LocalPlayer::Team = playerTeam;
    // Spectators and the tutorial bypass the player selector.
    if (playerTeam == Team::Spectator || GetGameModeUpdated() == GameMode::Tutorial) {
        SpawnPlayerModel(playerTeam);
        return true;
    }
    using Addon::PlayerSelector::kx_PlayerSelector;
    // Two routes: when InMatch is false the preselected player is spawned at once, otherwise the
    // selector in the scene decides the result, and a map without one yields false.
    if (!kx_PlayerSelector::InMatch()) {
        kx_PlayerSelector::SpawnPreSelectedPlayer(playerTeam);
        return true;
    }
    kx_PlayerSelector* selector = kx_PlayerSelector::Instance();
    if (!selector) {
        engine::Debug::LogWarning("Player Selector is enabled but is not integrated in this map.");
        return false;
    }
    return selector->TrySpawnSelectedPlayer(playerTeam);
}

void kx_GameManager::SpawnPlayerModel(Team team) {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    if (kx_SpawnPointManager* spawns = kx_SpawnPointManager::Instance())
        spawns->GetPlayerSpawnPosition(team, position, rotation);
    std::string playerTemplate;
    // An override in the scene wins over the game data. Without one, Team2 gets Player2 and any
    // other value, such as All or Spectator, gets Player1.
    if (const kx_OverridePlayerPrefab* override = OverridePlayerPrefab.get()) {
        playerTemplate = override->GetPlayerForTeam(team);
    } else if (const kx_GameData* data = kx_GameData::Instance()) {
        playerTemplate = team == Team::Team2 ? data->Player2 : data->Player1;
    }
    // A filter that takes the spawn over makes InstancePlayer return false, so the fade, the
    // cursor lock and the joined flag are then not handled here.
    if (InstancePlayer(playerTemplate, position, rotation, team)) OnPostSpawn(false);
}

bool kx_GameManager::InstancePlayer(const std::string& templateName, const engine::Vector3& position,
                                    const engine::Quaternion& rotation, Team team) {
    if (!kx_RoomNetwork::InRoom()) return false;
    // Each filter sees one spawn; a false one takes the spawn over.
    while (!spawnFilters.empty()) {
        // Moved out and popped before the call, so a filter can add another through AddSpawnFilter
        // without disturbing the one that is running. If it returns false, the filters behind it
        // stay queued for the next spawn.
        SpawnFilter filter = std::move(spawnFilters.front());
        spawnFilters.pop_front();
        if (filter && !filter(templateName, position, rotation, team)) return false;
    }
    LastInstancedPlayerPrefabName = templateName;
    // The team travels with the instantiate call, so the copies on other machines have it at hand
    // from their creation and need not wait for the property update.
    NetArray data{NetValue::FromEnum(team, kTeamNetTypeId)};
    engine::GameObject* player = Network().Instantiate(templateName, position, rotation, 0, data);
    if (!player) return false;
    LocalPlayer = player;
    LocalPlayerReferences = player->GetComponent<kx_PlayerReferences>();
    // LocalActor is updated in place and not replaced, so pointers already given out by
    // GetVantorActor or FindActor follow the new body after a respawn.
    LocalActor->Actor = player->transform();
    LocalActor->SetActorView(player->GetComponent<engine::net::NetworkView>());
    LocalActor->Team = team;
    if (kx_PlayerReferences* refs = LocalPlayerReferences.get())
        if (kx_PlayerSettings* settings = refs->playerSettings.get(); settings && settings->AimPositionReference)
            LocalActor->AimPosition = settings->AimPositionReference->transform();
    kx_Vantor::LocalPlayer::VantorActor = LocalActor;
    // Whose hits are the local player's (the damage record's actor view id).
    if (auto* view = player->GetComponent<engine::net::NetworkView>()) kx_Vantor::LocalPlayer::SetViewID(view->viewId());
    // Joined is set later, in AfterSpawnSetup, so respawns are not logged.
    if (!Joined) engine::Debug::Log("Spawned with the player prefab: " + templateName);
    // Raised last, when LocalPlayer, LocalActor and the view id are set, so that listeners can
    // read them.
    kx_EventHandler::DispatchPlayerLocalSpawnEvent();
    return true;
}

// The flag is asked first, so the answer holds even in a scene without a room camera.
bool kx_GameManager::IsSpectating() {
    if (kx_SpectatorModeBase::EnterAsSpectator) return true;
    kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance();
    return camera && camera->GetCameraMode() == kx_RoomCameraBase::CameraMode::Spectator;
}

void kx_GameManager::OnPostSpawn(bool skipFade) {
    kx_GameManager* manager = Instance();
    if (!manager) return;
    manager->AfterSpawnSetup(skipFade);
    // Tested before the flag is set below, so the match information appears at the first spawn and
    // not at respawns.
    if (!manager->m_enterInGame)
        if (kx_MatchInformationDisplay* info = kx_MatchInformationDisplay::Instance()) info->DisplayInfo();
    manager->m_enterInGame = true;
    ShowCrosshair(true);
}

void kx_GameManager::AfterSpawnSetup(bool skipFade) {
    if (kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance()) camera->SetActive(false);
    if (!skipFade)
        kx_HudEvents::onFinalFade.Raise(false, false, 0);
    kx_UtilityHelper::LockCursor(true);
    // Restarts the clock set in Awake, so PlayedTime leaves out the time before the first spawn:
    // with Awake at 10 s and the spawn at 25 s, a call at 85 s gives 60. The test has to come
    // before Joined is set.
    if (!Joined) StartPlayTime = engine::Time::time();
    Joined = true;
}

// Filters run in the order they were added, and each is used up by one spawn. Without a manager in
// the scene the filter is dropped.
void kx_GameManager::AddSpawnFilter(SpawnFilter filter) {
    if (kx_GameManager* manager = Instance()) manager->spawnFilters.push_back(std::move(filter));
}

// Assigns the team and marks the player as joined without creating a body. A later spawn then
// finds Joined set and leaves StartPlayTime as it is.
void kx_GameManager::SetLocalPlayerToTeam(Team team) {
    if (const PlayerPtr& local = Network().LocalPlayer())
        local->SetCustomProperties({{PropertiesKeys::TeamKey, NetValue(std::string(TeamName(team)))}});
    kx_Vantor::LocalPlayer::Team = team;
    Joined = true;
}

// Splits the wait into three parts, two before the fade and one after it. With the fallback of 5 s
// the fade starts at about 3.3 s and the spawn follows at 5 s. A negative time asks for the game
// data's value.
void kx_GameManager::RespawnLocalPlayerAfter(float respawnTime, bool doFadeIn) {
    if (respawnTime < 0) {
        const kx_GameData* data = kx_GameData::Instance();
        respawnTime = data ? data->PlayerRespawnTime : 5.0f;
    }
    // Captures nothing and takes its values as parameters: a coroutine copies its parameters into
    // its frame, while captures would end with the lambda object when this method returns.
    auto routine = [](engine::Ref<kx_GameManager> self, float t, bool fade) -> engine::Routine {
        co_await engine::WaitForSeconds(2 * t);
        // The manager can be destroyed during either wait, so the reference is tested after each
        // one.
        if (!self) co_return;
        if (fade && !self->GameFinish)
            kx_HudEvents::onFinalFade.Raise(true, false, 1);
        // Name plates stay hidden for the last third and return whether or not the spawn succeeds.
        // If the manager goes in between, the Awake of the next one clears the flag.
        kx_NamePlateBase::BlockDraw = true;
        co_await engine::WaitForSeconds(t);
        if (!self) co_return;
        // The team is read at the moment of the spawn, so a change made during the wait counts.
        // The kill cam is switched off only when the spawn succeeded.
        if (self->SpawnPlayer(LocalTeamProperty()))
            if (kx_KillCamBase* killCam = kx_KillCamBase::Instance()) killCam->SetActive(false);
        kx_NamePlateBase::BlockDraw = false;
    };
    StartCoroutine(routine(engine::Ref<kx_GameManager>(this), respawnTime / 3, doFadeIn));
}

void kx_GameManager::SpawnPlayerWithCurrentTeam() {
    if (SpawnPlayer(LocalTeamProperty()))
        if (kx_RoomMenu* menu = kx_RoomMenu::Instance()) menu->OnAutoTeam();
}

// Replaces an existing body, which SpawnPlayer destroys itself; a player without one is left
// alone.
void kx_GameManager::SpawnPlayerIfAlreadyInstanced() {
    if (LocalPlayer) SpawnPlayer(LocalTeamProperty());
}

void kx_GameManager::DestroyPlayer(bool ActiveCamera) {
    if (LocalPlayer) kx_RoomNetwork::Destroy(LocalPlayer.get());
    if (kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance()) camera->SetActive(ActiveCamera);
}

// Match state --------------------------------------------------------------------------------

void kx_GameManager::SetGameState(MatchState state) {
    // Callers can run on any machine, as CheckPlayersInMatch does, and rely on this return.
    // GameMatchState is not changed here, even on the master: it changes when the RPC comes back,
    // so code right after this call still sees the old state.
    if (!kx_RoomNetwork::IsMasterClient()) return;
    CheckViewAllocation();
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    RegisterRpcs();
    // Through the server, so every machine (this one too) applies the states in the order they were
    // sent: a state set while this machine handles the previous one must not overtake it elsewhere.
    view->SendRpc("RPCMatchState", engine::net::RpcTarget::AllViaServer, 0,
                  NetArray{NetValue(static_cast<std::int32_t>(state))});
}

// The state is stored before the event goes out, so that a listener asking for it gets the new
// one. The check comes last, because a change to Waiting must show the waiting text, or start the
// match if enough players are already in.
void kx_GameManager::RPCMatchState(MatchState state) {
    GameMatchState = state;
    kx_EventHandler::DispatchMatchStateChange(state);
    CheckPlayersInMatch();
}

// Brings a player who has just entered up to the current state. Unlike RPCMatchState it raises no
// state change and does not check the players.
void kx_GameManager::RPCSyncGame(MatchState state) {
    engine::Debug::Log("Game sync by master, match state: " + std::string(MatchStateName(state)));
    GameMatchState = state;
    if (!kx_RoomNetwork::IsMasterClient())
        if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance()) timer->Init();
}

// GameFinish is set before the mode is told, so a spawn attempted from OnFinishTime onwards
// creates no new body.
void kx_GameManager::OnGameTimeFinish(bool gameOver) {
    GameFinish = true;
    if (IGameMode* mode = GameModeLogic()) mode->OnFinishTime(gameOver);
    SetGameState(MatchState::Finishing);
}

// Returns true when the match has to wait, and then also records the amount and announces Waiting,
// which CheckPlayersInMatch works from.
bool kx_GameManager::WaitForPlayers(int MinPlayers) {
    const auto wait = [this](int amount) {
        WaitingPlayersAmount = amount;
        SetGameState(MatchState::Waiting);
        return true;
    };
    // A minimum below 2 still goes through Waiting. With 1 needed and 1 present, the state comes
    // back by RPC and CheckPlayersInMatch starts the match at once.
    if (MinPlayers < 2) return wait(MinPlayers);
    const int players = RoomPlayers();
    if (isOneTeamModeUpdate()) {
        if (players < MinPlayers) return wait(MinPlayers);
        return false;
    }
    // The total alone is not enough with two teams: four players who are all in Team1 still wait
    // with a minimum of 2.
    if (players < MinPlayers || kx_Extensions::GetPlayersInTeam(Team::Team1).empty() ||
        kx_Extensions::GetPlayersInTeam(Team::Team2).empty())
        return wait(MinPlayers);
    onAllPlayersRequiredIn.Raise();
    return false;
}

void kx_GameManager::ShowWaitingText() {
    kx_HudEvents::onWaitingPlayersText.Raise(
        engine::Format(kx_GameTexts::WaitingPlayers, RoomPlayers(), WaitingPlayersAmount), true);
}

namespace {
// The timer shows "STARTING MATCH..." until the start it announced.
bool StartAnnounced(kx_MatchTimeManagerBase* timer) {
    // Only kx_MatchTimeManager knows the announcement. A null timer or one of another type gives
    // false, and the callers then clear the text right away.
    const auto* clock = dynamic_cast<const kx_MatchTimeManager*>(timer);
    return clock && clock->IsStartingMatch();
}
}  // namespace

// Runs on each machine after a state change or when a player takes a team, and decides whether the
// wait is over. It may be called at any time, since it only clears the text when nobody is being
// waited for.
void kx_GameManager::CheckPlayersInMatch() {
    kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    if ((timer && timer->IsInitialized()) || GameMatchState != MatchState::Waiting) {
        // The start the timer announces keeps its text until the start itself.
        if (!StartAnnounced(timer)) kx_HudEvents::onWaitingPlayersText.Raise("", false);
        return;
    }
    if (isOneTeamModeUpdate()) {
        if (RoomPlayers() >= WaitingPlayersAmount) StartMatch();
        else ShowWaitingText();
        return;
    }
    int total = RoomPlayers();
    int team1 = static_cast<int>(kx_Extensions::GetPlayersInTeam(Team::Team1).size());
    int team2 = static_cast<int>(kx_Extensions::GetPlayersInTeam(Team::Team2).size());
    // Active bots fill places like players. With 4 needed, one player in each team and one bot in
    // each give a total of 4 and teams of 2 and 2, so the match starts.
    if (const kx_AIMananger* bots = kx_AIMananger::Instance(); bots && bots->BotsActive) {
        const int bots1 = bots->RecordsInTeam(Team::Team1);
        const int bots2 = bots->RecordsInTeam(Team::Team2);
        total += bots1 + bots2;
        team1 += bots1;
        team2 += bots2;
    }
    if (total < WaitingPlayersAmount) {
        ShowWaitingText();
    } else if ((team1 > 0 && team2 > 0) || WaitingPlayersAmount < 2) {
        // A minimum below 2 starts even with an empty team, so that one player can begin alone.
        StartMatch();
    } else {
        // Enough are in but one team is empty, for instance 4 against 0 with 4 needed, so the wait
        // goes on with a different text.
        kx_HudEvents::onWaitingPlayersText.Raise(kx_Extensions::Localized("", 128), true);
    }
}

// Reached on every machine that finds the wait over. Only the master sets up the timer and sends
// Starting, while each machine moves its own timer to Started and raises the event.
void kx_GameManager::StartMatch() {
    kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    if (timer && kx_RoomNetwork::IsMasterClient()) timer->InitAfterWaiting();
    SetGameState(MatchState::Starting);
    if (timer) timer->SetTimeState(RoomTimeState::Started, true);
    onAllPlayersRequiredIn.Raise();
    if (!StartAnnounced(timer)) kx_HudEvents::onWaitingPlayersText.Raise("", false);
}

// Scoring ----------------------------------------------------------------------------------

void kx_GameManager::SetPointFromLocalPlayer(int points, GameMode mode) {
    SetPoint(points, mode, kx_Vantor::LocalPlayer::Team);
}

void kx_GameManager::SetPoint(int points, GameMode mode, Team team) {
    IGameMode* logic = GameModeLogic();
    // Points meant for a mode other than the room's are dropped, so shared code can report them
    // without asking which mode is played.
    if (logic && GetGameModeUpdated() == mode) logic->OnLocalPoint(points, team);
}

void kx_GameManager::OnLocalPlayerKill() {
    if (IGameMode* mode = GameModeLogic()) mode->OnLocalPlayerKill();
}

bool kx_GameManager::isLocalPlayerWinner() const {
    const IGameMode* mode = GameModeLogic();
    return mode && mode->isLocalPlayerWinner();
}

// Without a mode the kill cam is shown, whereas isLocalPlayerWinner answers false in that case.
bool kx_GameManager::ShowKillCamOnLocalDeath() const {
    const IGameMode* mode = GameModeLogic();
    return !mode || mode->ShowKillCamOnLocalDeath();
}

// Actor list ---------------------------------------------------------------------------------

void kx_GameManager::RegisterVantorPlayer(const std::shared_ptr<VantorPlayer>& newPlayer, bool force) {
    if (!newPlayer) return;
    // The name is the key. A record with the same name stays unless `force` is set, which swaps
    // the pointer in its slot; whoever still holds the old record no longer sees updates.
    for (auto& r : OthersActorsInScene)
        if (r && r->Name == newPlayer->Name) {
            if (force) r = newPlayer;
            return;
        }
    OthersActorsInScene.push_back(newPlayer);
}

// Searches the other actors before the local player. Records without a view are passed over, and
// an unknown id gives null.
engine::Transform* kx_GameManager::FindActor(int viewID) const {
    for (const auto& r : OthersActorsInScene)
        if (r && r->ActorView() && r->ActorView()->viewId() == viewID) return r->Actor.get();
    if (engine::GameObject* local = LocalPlayer.get()) {
        auto* view = local->GetComponent<engine::net::NetworkView>();
        if (view && view->viewId() == viewID) return local->transform();
    }
    return nullptr;
}

engine::Transform* kx_GameManager::FindActor(const PlayerPtr& player) const {
    if (!player) return nullptr;
    const int actor = player->actorNumber();
    for (const auto& r : OthersActorsInScene)
        if (r && r->ActorView() && r->ActorView()->ownerActorNr() == actor) return r->Actor.get();
    if (engine::GameObject* local = LocalPlayer.get()) {
        auto* view = local->GetComponent<engine::net::NetworkView>();
        if (view && view->ownerActorNr() == actor) return local->transform();
    }
    return nullptr;
}

// The two halves compare different names: other actors by the name of their scene object, the
// local player by the nickname of the view's owner.
std::shared_ptr<VantorPlayer> kx_GameManager::FindActor(const std::string& actorName) const {
    for (const auto& r : OthersActorsInScene)
        if (r && r->ActorView() && r->Actor && r->Actor->gameObject()->name() == actorName) return r;
    if (engine::GameObject* local = LocalPlayer.get()) {
        auto* view = local->GetComponent<engine::net::NetworkView>();
        if (view && view->owner() && view->owner()->nickName() == actorName) return LocalActor;
    }
    return nullptr;
}

std::shared_ptr<VantorPlayer> kx_GameManager::GetVantorActor(int viewID) const {
    if (LocalActor && LocalActor->ActorView() && LocalActor->ActorView()->viewId() == viewID) return LocalActor;
    for (const auto& r : OthersActorsInScene)
        if (r && r->ActorView() && r->ActorView()->viewId() == viewID) return r;
    return nullptr;
}

std::shared_ptr<VantorPlayer> kx_GameManager::GetVantorPlayer(const std::string& nickName) const {
    for (const auto& r : OthersActorsInScene)
        if (r && r->Name == nickName) return r;
    if (nickName == kx_RoomNetwork::NickName()) return LocalActor;
    return nullptr;
}

std::vector<std::shared_ptr<VantorPlayer>> kx_GameManager::GetNonTeamMatePlayers(bool includeBots) const {
    std::vector<std::shared_ptr<VantorPlayer>> out;
    const Team local = kx_Vantor::LocalPlayer::Team;
    for (const auto& r : OthersActorsInScene) {
        // Sharing a team makes no team mates when that team is All. A local player in Team1 gets
        // the Team2 actors and none of Team1, while one in All gets the other All actors as well.
        if (!r || (r->Team == local && r->Team != Team::All)) continue;
        if (r->isRealPlayer || includeBots) out.push_back(r);
    }
    return out;
}

std::vector<std::shared_ptr<VantorPlayer>> kx_GameManager::GetZombies() const {
    // The source is optional; while it is unset the list is empty.
    return zombieSource ? zombieSource() : std::vector<std::shared_ptr<VantorPlayer>>{};
}

// Matches the report to a record by name. A live report replaces or revives the record, a dead one
// marks it, and an unknown name is added only if it is alive.
void kx_GameManager::OnRemoteActorChange(const kx_EventHandler::PlayerChangeData& data) {
    for (auto& r : OthersActorsInScene) {
        if (!r || r->Name != data.PlayerName) continue;
        if (data.IsAlive) {
            if (data.VantorActor) r = data.VantorActor;
            else r->isAlive = true;
            r->SetActorView(data.NetworkView.get());
        } else {
            // The copy reports its going while it is being destroyed.
            engine::Transform* actor = r->Actor.get();
            // With a body that still stands and is not being destroyed, the report is ignored. A
            // late one about an old copy therefore cannot mark a record that already points at a
            // newer body.
            if (!actor || actor->gameObject()->isDestroying()) r->isAlive = false;
        }
        return;
    }
    if (!data.IsAlive) return;
    if (!data.VantorActor) {
        engine::Debug::LogWarning("Actor data for " + data.PlayerName + " has not been build yet.");
        return;
    }
    // The view is taken from the body if the record lacks one, because the lookups by view id skip
    // records without it.
    if (!data.VantorActor->ActorView()) {
        engine::Transform* actor = data.VantorActor->Actor.get();
        data.VantorActor->SetActorView(actor ? actor->gameObject()->GetComponent<engine::net::NetworkView>() : nullptr);
    }
    OthersActorsInScene.push_back(data.VantorActor);
}

engine::Camera* kx_GameManager::CameraRendered() const {
    if (engine::Camera* cam = cameraRender.get()) return cam;
    return engine::Camera::current();
}

// The new camera takes over if none is stored, if the stored one is inactive or if it lies deeper:
// depth 1 replaces an active 0, but another 0 does not. Null cannot displace an active camera.
void kx_GameManager::SetCameraRendered(engine::Camera* camera) {
    engine::Camera* old = cameraRender.get();
    if (!old || !old->isActiveAndEnabled() || (camera && old->depth < camera->depth)) cameraRender = camera;
}

float kx_GameManager::PlayedTime() const { return engine::Time::time() - StartPlayTime; }

// Room service callbacks -------------------------------------------------------------------

void kx_GameManager::OnPlayerEnteredRoom(const PlayerPtr& player) {
    if (!player) return;
    engine::Debug::Log("Player connected: " + player->nickName());
    // The newcomer was not there for earlier state changes, so the master sends the current state
    // to that player alone.
    if (kx_RoomNetwork::IsMasterClient())
        if (engine::net::NetworkView* view = networkView())
            view->RPC("RPCSyncGame", player, static_cast<std::int32_t>(GameMatchState));
    const Team team = kx_Extensions::GetPlayerTeam(player);
    // A player who enters with a team already set gets a provisional record, which
    // OnRemoteActorChange replaces once the real actor is reported. Passing false keeps a record
    // that already has this name.
    if (team != Team::None) {
        auto record = std::make_shared<VantorPlayer>();
        record->Name = player->nickName();
        record->Team = team;
        record->isRealPlayer = true;
        record->isAlive = true;
        RegisterVantorPlayer(record, false);
    }
}

void kx_GameManager::OnPlayerLeftRoom(const PlayerPtr& player) {
    if (player) engine::Debug::Log("Player disconnected: " + player->nickName());
}

void kx_GameManager::OnPlayerPropertiesUpdate(const PlayerPtr&, const engine::net::NetHashtable& changed) {
    // Updates without the team key end here. Taking a team can complete the wait, so the players
    // are checked; going back to None cannot, so only the text is refreshed.
    const NetValue* team = changed.Find(PropertiesKeys::TeamKey);
    if (!team) return;
    const std::string* name = team->Get<std::string>();
    if (!name) return;
    if (*name != TeamName(Team::None)) CheckPlayersInMatch();
    else if (GameMatchState == MatchState::Waiting) ShowWaitingText();
}

void kx_GameManager::OnMasterClientSwitched(const PlayerPtr& newMaster) {
    engine::Debug::Log("The old masterclient left, we have a new masterclient: " +
                       (newMaster ? newMaster->nickName() : std::string()));
}

void kx_GameManager::OnDisconnected(engine::net::DisconnectCause cause) {
    engine::Debug::Log(std::string("Clean up a bit after server quit, cause: ") + engine::net::DisconnectCauseName(cause));
    // Stopped before the level change, so that no message is handled while the scene is being
    // replaced. The Awake of the next manager starts the queue again.
    Network().SetMessageQueueRunning(false);
    const kx_GameData* data = kx_GameData::Instance();
    kx_UtilityHelper::LoadLevel(data ? data->OnDisconnectScene : std::string("MainMenu"));
}

}  // namespace Vantor
