/*
 * Polls the lobby's singletons each frame and moves step_ forward from WaitLobby through Asked and
 * InRoom to Started, while Fail cuts straight to Done. Nothing here blocks: when a condition is
 * not yet met, Update returns and tests it again next frame. The helpers for the chosen plan
 * return false both while waiting and after Fail, so Update leaves on false without touching
 * step_. Flags such as readied_ and startPressed_ keep this polling from repeating a one-time
 * press.
 */
#include "LobbyDriver.h"

#include <algorithm>

#include "MatchReport.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyRoomCreator.h"
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"
#include "accounts/lobby/kx_LobbyRoomList.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "content/lobby/LobbyScene.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/types/KitEnums.h"
#include "match/waitingroom/kx_WaitingRoomBase.h"
#include "match/waitingroom/kx_WaitingRoomUI.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkService.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace vantor {

namespace {
// Shared by the room row and the matchmaking cards. The two timeout messages in Update spell out
// "30 s" themselves, so change them together with this value.
constexpr float kRowWaitSeconds = 30;
// What ends a run that cannot go on in the lobby.
constexpr int kExitLobby = 6;

// The first row with this name wins when several rooms share it; null means no such row is listed
// at the moment.
Vantor::kx_RoomListItemUI* RowOf(const std::string& name) {
    for (Vantor::kx_RoomListItemUI* row : FindObjectsOfType<Vantor::kx_RoomListItemUI>(false))
        if (row->cacheInfo.name == name) return row;
    return nullptr;
}
}  // namespace

// The object has to outlive scene loads because the same driver follows the run from the lobby
// onto the match's map. The plan is stored after AddComponent, so code that runs while the
// component is being attached still sees a default plan.
LobbyDriver* LobbyDriver::Create(Plan plan) {
    GameObject* object = GameObject::Create("Lobby Driver");
    DontDestroyOnLoad(object);
    auto* driver = object->AddComponent<LobbyDriver>();
    driver->plan_ = std::move(plan);
    return driver;
}

void LobbyDriver::Say(const std::string& line) { Debug::Log("lobby: " + line); }

// Sets Done before asking to quit, so any further Update does nothing. It returns normally, so
// callers must leave their own function right after it.
void LobbyDriver::Fail(const std::string& line) {
    step_ = Step::Done;
    Say("stopped: " + line);
    Application::Quit(kExitLobby);
}

// Fills in the form first and builds the room info from it afterwards, so whatever the plan leaves
// out keeps the form's default.
bool LobbyDriver::CreateFromForm() {
    Vantor::kx_LobbyUI* ui = Vantor::kx_LobbyUI::Instance();
    Vantor::kx_LobbyRoomCreatorUI* form = Vantor::kx_LobbyRoomCreatorUI::Instance();
    Vantor::kx_LobbyRoomCreator* creator = Vantor::kx_LobbyRoomCreator::Instance();
    Vantor::kx_Lobby* lobby = Vantor::kx_Lobby::Instance();
    if (!ui || !form || !creator || !lobby) {
        Fail("the lobby has no room creation form");
        return false;
    }
    ui->ChangeWindow(content::lobby::kCreateRoomWindow);
    form->EnsureSetUp();
    if (!plan_.mode.empty()) {
        // A mode name that does not parse matches no entry, so it ends in the same failure as a
        // mode the map lacks.
        const auto mode = Vantor::ParseGameMode(plan_.mode);
        const auto found = std::find_if(form->allModes.begin(), form->allModes.end(),
                                        [&](const Vantor::GameModeSettings& m) { return mode && m.gameMode == *mode; });
        if (found == form->allModes.end()) {
            Fail("the map of the form offers no mode " + plan_.mode);
            return false;
        }
        // The option is the position in allModes: a mode found third gives 2. The selector and the
        // form's handler both get it, so the two agree before BuildRoomInfo runs.
        const int option = static_cast<int>(found - form->allModes.begin());
        if (auto* selector = form->GameModeSelector.get()) selector->currentOption = option;
        form->OnChangeGameMode(option);
    }
    if (form->roomInputField) form->roomInputField->SetText(plan_.createRoom);
    if (form->roomPasswordInputField) form->roomPasswordInputField->SetText(plan_.password);
    Vantor::VantorRoomInfo info = creator->BuildRoomInfo();
    // The limits bypass the form and overwrite the built info; an unset optional leaves the form's
    // number in place.
    if (plan_.maxPlayers) info.maxPlayers = *plan_.maxPlayers;
    if (plan_.matchTime) info.time = *plan_.matchTime;
    info.password = plan_.password;
    // Only the word "protected" reveals that a password is set; keep the password itself out of
    // this line.
    Say("creating room " + info.roomName + " (" + std::string(Vantor::GameModeName(info.gameMode)) + " on " +
        info.sceneName + ", " + std::to_string(info.maxPlayers) + " players, " + std::to_string(info.time) + " s" +
        (info.password.empty() ? "" : ", protected") + ")");
    return lobby->CreateRoom(info);
}

// False means the row is not listed yet; Update calls again each frame until its time limit.
bool LobbyDriver::JoinFromRow() {
    Vantor::kx_RoomListItemUI* row = RowOf(plan_.joinRoom);
    if (!row) return false;
    Say("joining room " + plan_.joinRoom + " from its row");
    row->JoinRoom();
    return true;
}

void LobbyDriver::Update() {
    auto& network = net::Network();
    const std::string scene = SceneManager::GetActiveScene().name();
    switch (step_) {
        case Step::WaitLobby: {
            if (scene != content::lobby::kLobbyScene) return;
            Vantor::kx_Lobby* lobby = Vantor::kx_Lobby::Instance();
            Vantor::kx_LobbyUI* ui = Vantor::kx_LobbyUI::Instance();
            if (!lobby || !ui) return;
            // A guest is asked for a name before going on. The cached name is submitted once, and
            // the connection is looked at on a later frame.
            if (ui->currentWindow == "player name" && !namedGuest_ && !lobby->CachePlayerName.empty()) {
                namedGuest_ = true;
                Say("playing as " + lobby->CachePlayerName);
                ui->EnterName(lobby->CachePlayerName);
                return;
            }
            if (lobby->connectionState != Vantor::kx_Lobby::LobbyConnectionState::Connected || !network.InLobby())
                return;
            // The clock starts on the first connected frame, so time spent connecting does not
            // count. Connected at 12 s, a missing row fails once the time passes 42 s. Unscaled
            // time keeps the limit independent of the game's time scale.
            if (waitingSince_ < 0) {
                waitingSince_ = Time::unscaledTime();
                Say("in the lobby as " + network.NickName() + " (region " + network.cloudRegion() + ")");
            }
            if (!plan_.createRoom.empty()) {
                // Must not fall through to the Asked assignment below: after a Fail that would
                // overwrite Done and set the stopped run going again.
                if (!CreateFromForm()) return;
            } else if (!plan_.joinRoom.empty()) {
                if (!JoinFromRow()) {
                    if (Time::unscaledTime() - waitingSince_ > kRowWaitSeconds)
                        Fail("no room " + plan_.joinRoom + " was listed within 30 s");
                    return;
                }
            } else if (!plan_.matchmaking.empty()) {
                if (!Matchmake()) {
                    // Matchmake may already have failed the run itself; testing step_ prevents a
                    // second Fail with a misleading timeout message.
                    if (step_ == Step::WaitLobby && Time::unscaledTime() - waitingSince_ > kRowWaitSeconds)
                        Fail("the matchmaking window offered no cards within 30 s");
                    return;
                }
            } else if (plan_.quickMatch) {
                Say("quick match");
                ui->AutoMatch();
            }
            step_ = Step::Asked;
            return;
        }
        case Step::Asked: {
            // A protected room asks for its password in the prompt.
            Vantor::kx_LobbyUI* ui = Vantor::kx_LobbyUI::Instance();
            // The password is submitted once, even if the prompt stays open on later frames.
            if (ui && !passwordTyped_ && ui->EnterPasswordUI && ui->EnterPasswordUI->activeSelf() && ui->RoomPasswordField) {
                passwordTyped_ = true;
                ui->RoomPasswordField->SetText(plan_.password);
                ui->OnEnterPassworld(plan_.password);
            }
            if (!network.InRoom()) return;
            step_ = Step::InRoom;
            const auto& room = network.CurrentRoom();
            const std::string map = room->customProperties().ValueOr<std::string>(Vantor::PropertiesKeys::SceneName, "");
            Say("joined room '" + room->name() + "', map " + map);
            // The report needs the map's name, so a room without a scene property gets none.
            if (!reportMade_ && !map.empty()) {
                reportMade_ = true;
                MatchReport::Create(map, content::lobby::kLobbyScene);
            }
            return;
        }
        case Step::InRoom: {
            // Being out of the room counts as a failure only while the lobby scene is still
            // active; otherwise the driver just waits.
            if (!network.InRoom()) {
                if (scene == content::lobby::kLobbyScene) Fail("left the room before the match");
                return;
            }
            const auto& room = network.CurrentRoom();
            const int players = static_cast<int>(network.PlayerList().size());
            if (players != playersSaid_) {
                playersSaid_ = players;
                Say("room '" + room->name() + "' with " + std::to_string(players) + " players");
            }
            Vantor::kx_WaitingRoomUI* waiting = Vantor::kx_WaitingRoomUI::Instance();
            // Only a player who is not the master marks ready, and only once the waiting room is
            // actually showing.
            if (plan_.ready && waiting && !network.IsMasterClient() && !readied_ && waiting->Content &&
                waiting->Content->activeInHierarchy()) {
                readied_ = true;
                Say("ready");
                waiting->SetLocalReady();
            }
            // Leaving the lobby scene is the sign of the start for the master and the other
            // players alike.
            if (scene != content::lobby::kLobbyScene) {
                step_ = Step::Started;
                Say("the match starts on " + scene);
                return;
            }
            // The master starts once the room is full enough and every other player is ready (each has
            // taken its team in the waiting room by then).
            Vantor::kx_WaitingRoomBase* gate = Vantor::kx_WaitingRoomBase::Instance();
            // Without a gate this stays false, and the short circuit below then never dereferences
            // it. With no other players the loop leaves it true, so a minPlayers of 1 lets the
            // master start alone.
            bool othersReady = gate != nullptr;
            for (const auto& player : network.PlayerListOthers()) othersReady = othersReady && gate->IsPlayerReady(player);
            if (plan_.ready && waiting && !startPressed_ && network.IsMasterClient() && players >= plan_.minPlayers &&
                othersReady) {
                startPressed_ = true;
                Say("starting the match with " + std::to_string(players) + " players");
                waiting->MasterStartTheGame();
            }
            return;
        }
        case Step::Started:
        case Step::Done:
            return;
    }
}

}  // namespace vantor
