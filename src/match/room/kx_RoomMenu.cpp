/*
 * Feeds the local player's cursor, pause and scoreboard input to the pause menu and the HUD
 * events, and carries team choices and leaving through to the game manager and the network.
 * OnEnable and OnDisable frame the work: the listeners added in one are removed in the other by
 * stored id. A team choice runs from JoinTeam into the static JoinOrSpawn, which the automatic
 * choice in the room settings calls directly. Leaving a room has two halves: LeaveRoom asks the
 * network to leave, and OnLeftRoom does the local part when the LeftRoom event arrives.
 */
#include "match/room/kx_RoomMenu.h"

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_SignwellVantor.h"
#include "accounts/lobby/kx_PlayerSelector.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/types/SceneSingleton.h"
#include "match/camera/kx_RoomCameraBase.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/hud/kx_PauseMenuBase.h"
#include "match/room/kx_RoomSettings.h"
#include "platform/input/Input.h"
#include "platform/text/Format.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_Input.h"
#include "player/input/kx_TouchHelper.h"
#include "foundation/config/CompetitiveStaticData.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_RoomMenu> t_instance;

// Without a game manager the match counts as not finished, so scoreboard input stays on;
// TogglePause takes a missing manager the other way and does nothing.
bool MatchFinished() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    return manager && manager->GameFinish;
}
}  // namespace

kx_RoomMenu* kx_RoomMenu::Instance() { return FindCachedInScene(t_instance); }

bool kx_RoomMenu::isPaused() const { return kx_PauseMenuBase::IsMenuOpen(); }

// Life cycle ------------------------------------------------------------------------------

void kx_RoomMenu::Start() {
    // Without a connection the whole set-up is skipped: no play time is recorded and the player
    // canvas is not switched off here.
    if (!kx_RoomNetwork::IsConnected()) return;
    if (kx_DataBase::IsUserLogged())
        if (kx_DataBase* db = kx_DataBase::Instance()) db->RecordTime();
    // Nobody has spawned yet, so the canvas stays off until the spawn listener from OnEnable turns
    // it on.
    SetPlayerCanvas(false);
    kx_Input::CheckGamePadRequired();
}

void kx_RoomMenu::OnEnable() {
    kx_Behaviour::OnEnable();
    // The ids are kept because Remove takes the id, not the callback. Spawn and death are mirror
    // images: each switches the canvas and IsLocalPlaying together.
    spawnId_ = kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] {
        SetPlayerCanvas(true);
        if (kx_GameManager* manager = kx_GameManager::Instance()) manager->IsLocalPlaying = true;
    });
    deathId_ = kx_EventHandler::onLocalPlayerDeath.Add(this, [this] {
        SetPlayerCanvas(false);
        if (kx_GameManager* manager = kx_GameManager::Instance()) manager->IsLocalPlaying = false;
    });
    pauseId_ = kx_TouchHelper::OnPause.Add(this, [this] { TogglePause(); });
    leftRoomId_ = kx_RoomCallbacks::LeftRoom.Add(this, [this] { OnLeftRoom(); });
}

void kx_RoomMenu::OnDisable() {
    kx_EventHandler::onLocalPlayerSpawn.Remove(spawnId_);
    kx_EventHandler::onLocalPlayerDeath.Remove(deathId_);
    kx_TouchHelper::OnPause.Remove(pauseId_);
    kx_RoomCallbacks::LeftRoom.Remove(leftRoomId_);
    kx_Behaviour::OnDisable();
}

// Nothing here sets the flag back: once raised it stays up for this object's life.
void kx_RoomMenu::OnApplicationQuit() { isApplicationQuitting = true; }

void kx_RoomMenu::SetPlayerCanvas(bool on) {
    kx_HudEvents::onPlayerCanvas.Raise(on);
}

// Per frame -------------------------------------------------------------------------------

void kx_RoomMenu::OnUpdate() {
    // Read before the keys below are handled, so a lock or release made in this frame shows in
    // isCursorLocked only on the next one.
    isCursorLocked = kx_UtilityHelper::GetCursorState();
    if (engine::Input::GetKey(engine::KeyCode::LeftAlt) && engine::Input::GetMouseButtonDown(0))
        kx_UtilityHelper::LockCursor(true);
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) kx_UtilityHelper::LockCursor(false);
    // Only InputBinding blocks the pause key, since the key being bound may be that very key; Chat
    // focus does not block it.
    if (CurrentControlFocus != ControlFocus::InputBinding && kx_GameInput::Pause(GameInputType::Down)) TogglePause();
    ScoreboardInput();
}

void kx_RoomMenu::ScoreboardInput() {
    // These returns also leave touchScoreboard_ as it was. A touch let go while paused is
    // therefore seen as a release in the first frame that gets past them, and closes the
    // scoreboard then.
    if (MatchFinished() || isPaused()) return;
    kx_PauseMenuBase* menu = kx_PauseMenuBase::Instance();
    if (!menu) return;
    const kx_TouchHelper* touch = kx_TouchHelper::Instance();
    const bool touchHeld = touch && touch->OnScoreboard;
    // The touch button closes the scoreboard when it is let go, as the key does when it goes up.
    const bool touchReleased = touchScoreboard_ && !touchHeld;
    // Stored only after the comparison above, which needs last frame's value. Held then and not
    // now gives touchReleased for exactly one frame.
    touchScoreboard_ = touchHeld;
    // The key opens the scoreboard once, on its press, while a held touch repeats the calls every
    // frame. A held touch also wins over a key release in the same frame.
    if (kx_GameInput::Scoreboard(GameInputType::Down) || touchHeld) {
        menu->SetActiveLayouts(kx_PauseMenuBase::LayoutPart::Body);
        menu->OpenWindow("scoreboard");
    } else if (kx_GameInput::Scoreboard(GameInputType::Up) || touchReleased) {
        menu->CloseMenu();
        menu->CloseWindow("scoreboard");
    }
}

void kx_RoomMenu::TogglePause() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager || !manager->FirstSpawnDone() || manager->GameFinish) return;
    // Sampled once, before the event: a listener may open or close the menu, and the steps below
    // need the state from before the toggle. With the menu open, the event carries false, the
    // cursor locks and the crosshair returns.
    const bool open = isPaused();
    kx_HudEvents::onShowMenu.Raise(!open);
    if (open) {
        kx_UtilityHelper::LockCursor(true);
        ShowCrosshair(true);
    }
    // Passes the new state: true when the game has just been paused.
    kx_EventHandler::DispatchGamePauseEvent(!open);
}

// Teams -----------------------------------------------------------------------------------

void kx_RoomMenu::OnAutoTeam() {
    kx_UtilityHelper::LockCursor(true);
    // SelectTeamAutomatically calls this before JoinOrSpawn, so the flag is already true when the
    // spawn begins.
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->IsLocalPlaying = true;
}

void kx_RoomMenu::JoinTeam(Team team) {
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    // Without room settings the mode falls back to FFA, here and in JoinOrSpawn.
    const GameMode mode = settings ? settings->CurrentGameMode() : GameMode::FFA;
    const bool oneTeam = kx_NetworkHelper::IsOneTeam(mode);
    const std::string text = oneTeam ? kx_Extensions::Localized(kx_GameTexts::JoinedInMatch, 17)
                                     : kx_Extensions::Localized(kx_GameTexts::JoinIn, 23);
    const std::string nickname = kx_NetworkHelper::LocalName();
    if (kx_KillFeedBase* feed = kx_KillFeedBase::Instance()) {
        // With one team there is no side to name, so the line is just nickname and text. Otherwise
        // the nickname and team go separately to the highlight message, and the team's name
        // follows the text.
        if (oneTeam)
            feed->SendMessageEvent(engine::Format("{0} {1}", nickname, text), false);
        else
            feed->SendTeamHighlightMessage(nickname, engine::Format("{0} {1}", text, kx_Extensions::GetTeamName(team)),
                                           team);
    }
    if (!Addon::PlayerSelector::kx_PlayerSelector::InMatch()) kx_UtilityHelper::LockCursor(true);
    JoinOrSpawn(team);
}

void kx_RoomMenu::JoinOrSpawn(Team team) {
    kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager) return;
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    const GameMode mode = settings ? settings->CurrentGameMode() : GameMode::FFA;
    const GameModeSettings* info = kx_Extensions::GetModeInfo(mode);
    // Both conditions must hold to make the player wait; a mode without an info entry spawns at
    // once.
    if (info && info->onRoundStartedSpawn == GameModeSettings::OnRoundStartedSpawn::WaitUntilRoundFinish &&
        manager->GameMatchState == MatchState::Playing) {
        // The menu is needed only for this callback, so a missing one does not stop the join. The
        // callback runs before the team is set: a handler must use its argument rather than read
        // the player's team.
        if (kx_RoomMenu* menu = Instance(); menu && menu->onWaitUntilRoundFinish) menu->onWaitUntilRoundFinish(team);
        manager->SetLocalPlayerToTeam(team);
        return;
    }
    manager->SpawnPlayer(team);
}

// Leaving ---------------------------------------------------------------------------------

void kx_RoomMenu::LeaveRoom(bool save) {
    // Saving comes first, while the match is still loaded; after it the room is left or the scene
    // replaced.
    if (save && kx_DataBase::IsUserLogged()) {
        kx_SignwellVantor::SaveLocalPlayerKDS({}, -1);
        if (kx_DataBase* db = kx_DataBase::Instance()) db->StopAndSaveTime();
    }
    if (kx_RoomNetwork::IsConnected() && kx_RoomNetwork::InRoom()) {
        // Must come before LeaveRoom, while the client is still in the room whose buffer it
        // cleans.
        kx_RoomNetwork::CleanBuffer();
        kx_RoomNetwork::LeaveRoom(true);
        CompetitiveStaticData::IsCompetitiveMatchmaking = false;
        // The way to the menu now belongs to OnLeftRoom and its fade; going on would load the menu
        // scene from here as well.
        return;
    }
    const kx_GameData* data = kx_GameData::Instance();
    kx_UtilityHelper::LoadLevel(data ? data->MainMenuScene : std::string("MainMenu"));
}

void kx_RoomMenu::OnLeftRoom() {
    engine::Debug::Log("Local client left the room");
    engine::Debug::Log("Player team set to None");
    // The local player can be null, in which case there is no team to clear and the rest still
    // runs.
    if (const engine::net::PlayerPtr local = kx_RoomNetwork::LocalPlayer())
        kx_Extensions::SetPlayerTeam(local, Team::None);
    if (kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance()) camera->SetActive(true);
    // Holds back network messages from here on, so none is handled by a match that is being taken
    // down during the fade.
    kx_RoomNetwork::SetIsMessageQueueRunning(false);
    if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance()) timer->SetEnabled(false);
    kx_HudEvents::onFinalFade.Raise(true, true, 1);
}

}  // namespace Vantor
