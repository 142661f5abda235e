/*
 * Takes the player from scene start to a joined room: it settles a nickname, connects, enters the
 * lobby and hands over to the map scene. Start runs InitialLoad, whose last step, GetPlayerName,
 * leads to GoToMainMenu or to the name window; from there the network callbacks carry the flow.
 * OnDisconnected reads connectionState and ServerRegionID to tell a disconnect that is one step of
 * a region change or session check from one that ends the connection. Code that disconnects on
 * purpose must therefore set them before it does.
 */
#include "accounts/lobby/kx_Lobby.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "accounts/backend/kx_SignwellUtility.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/kx_LobbyLoadingScreen.h"
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"
#include "accounts/lobby/kx_LobbyRoomList.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "foundation/audio/kx_AudioController.h"
#include "foundation/config/RegionNames.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_Localization.h"
#include "platform/net/ServerSettings.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "foundation/services/zt_AssetDownloader.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace Vantor {

using engine::net::DisconnectCause;
using engine::net::Network;
using LCS = Internal::Structures::LobbyConnectionState;

namespace Internal::Structures {
const char* LobbyConnectionStateName(LobbyConnectionState state) {
    switch (state) {
        case LobbyConnectionState::Disconnected: return "Disconnected";
        case LobbyConnectionState::Connected: return "Connected";
        case LobbyConnectionState::Connecting: return "Connecting";
        case LobbyConnectionState::Authenticating: return "Authenticating";
        case LobbyConnectionState::WaitingForUserName: return "WaitingForUserName";
        case LobbyConnectionState::ChangingRegion: return "ChangingRegion";
    }
    // Reached only by a value outside the enum, such as a cast integer; the switch has no default,
    // so compilers can warn about an unhandled state.
    return "Unknown";
}
}  // namespace Internal::Structures

thread_local kx_Event<bool> kx_Lobby::LobbyChatSwitch{"LobbyChatSwitch"};

namespace {
thread_local engine::Ref<kx_Lobby> t_instance;

// The lobby's texts: the localized one of that id, else the built-in text.
std::string LobbyText(int id, const std::string& builtIn) {
    std::string text = kx_Localization::Instance() ? kx_Localization::GetLocalizedText(id) : std::string();
    // The rfind from position 0 is a starts-with test: a result that begins with "No located ID"
    // counts as a missing text, just like an empty one.
    return text.empty() || text.rfind("No located ID", 0) == 0 ? builtIn : text;
}

constexpr const char* kRememberNick = "remembernick";
constexpr const char* kPlayerName = "playername";
constexpr const char* kPreferredRegion = "preferredregion";

std::string Key(const char* key) { return PropertiesKeys::GetUniqueKey(key); }

// The region of an index: 4 stands for za.
int RegionOfIndex(int id) { return id == static_cast<int>(SeverRegionCode::none) ? static_cast<int>(SeverRegionCode::za) : id; }

std::string Upper(const std::string& text) { return engine::ToUpper(text); }

}  // namespace

kx_Lobby* kx_Lobby::Instance() { return FindCachedInScene(t_instance); }

// Start-up -----------------------------------------------------------------------------------

void kx_Lobby::Awake() {
    SetUpGameModes();
    // Registered by name because ConnectToServerRegion starts it later through Invoke with the
    // same string; the two must stay equal.
    RegisterMethod("DelayDisconnect", [this] { DelayDisconnect(); });
    // Set before the redirect check and cleared on the last line, so that the early return leaves
    // it true and Start then does nothing.
    redirected_ = true;
    if (kx_SignwellUtility::RedirectToLoginIfNeeded()) return;
    auto& network = Network();
    network.AddCallbackTarget(this);
    if (network.OfflineMode()) network.SetOfflineMode(false);
    // MoveToMap pauses the queue before it loads a map, so a lobby entered after a match has to
    // switch it on again.
    network.SetMessageQueueRunning(true);
    engine::net::ServerSettings::Apply(network);
    if (const kx_GameData* data = kx_GameData::Instance()) DefaultServer = data->DefaultServer;
    network.region = RegionName(DefaultServer);
    redirected_ = false;
}

void kx_Lobby::Start() {
    if (redirected_) return;
    // The lobby's screens are built beside this controller: they are all awake by now.
    if (Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance()) audio->PlayBackground();
    if (kx_LobbyUI* ui = kx_LobbyUI::Instance()) ui->InitialSetup();
    // The form is ready before the lobby is reached (and set up again at each lobby entry).
    if (kx_LobbyRoomCreatorUI* form = kx_LobbyRoomCreatorUI::Instance()) form->SetupSelectors();
    StartCoroutine(InitialLoad(), "InitialLoad");
    FirstFrameChecks();
}

void kx_Lobby::OnEnable() { Network().AddCallbackTarget(this); }

void kx_Lobby::OnDisable() { Network().RemoveCallbackTarget(this); }

void kx_Lobby::OnApplicationQuit() { QuitApplication(); }

void kx_Lobby::QuitApplication() {
    // Must be set before disconnecting: OnDisconnected reads it and then returns without
    // reconnecting or changing the state.
    quittingApp = true;
    Disconect();
}

void kx_Lobby::SetUpGameModes() {
    const kx_GameData* data = kx_GameData::Instance();
    // Without game data the present list is kept; with it the list is rebuilt from nothing, so
    // repeated calls add no duplicates.
    if (!data) return;
    GameModes.clear();
    for (const GameModeSettings& mode : data->gameModes)
        if (mode.isEnabled) GameModes.push_back(mode);
}

engine::Routine kx_Lobby::InitialLoad() {
    ShowLoading(LobbyText(39, "PREPARING FOR BATTLE..."));
    // Waits only while a load is under way. The wait also ends when caching stops without data, so
    // a failed load cannot hold the lobby here forever.
    if (!kx_GameData::isDataCached() && kx_GameData::isCaching()) {
        co_await engine::WaitUntil([] { return kx_GameData::isDataCached() || !kx_GameData::isCaching(); });
        co_await engine::EndOfFrame();
    }
    // Awake has already tried this, but the game data may have arrived only during the wait above.
    SetUpGameModes();
    kx_LobbyUI* ui = kx_LobbyUI::Instance();
    if (ui) ui->Setup();
    if (ui && ui->blackScreenFader) {
        kx_CanvasGroupFader* fader = ui->blackScreenFader.get();
        // The fade may end after this routine is gone (the lobby left): its flag outlives both.
        auto faded = std::make_shared<bool>(false);
        fader->FadeOut(1.0f, [faded] { *faded = true; });
        // Named first: the lambda holds a handle (see the compiler note on co_await in Routine.h).
        engine::WaitUntil fadedOrGone([faded, watched = ui->blackScreenFader] { return *faded || !watched; });
        co_await fadedOrGone;
    }
    ShowLoading(LobbyText(39, "PREPARING FOR BATTLE..."));
    // Last on purpose: this may connect or open the name window, which should come after the UI
    // setup and the fade from black.
    GetPlayerName();
}

void kx_Lobby::FirstFrameChecks() {
    // The flag limits the check to one run for the life of this object.
    if (firstFrameDone_) return;
    firstFrameDone_ = true;
    kx_DataBase* db = kx_DataBase::Instance();
    if (!db || !kx_DataBase::IsUserLogged()) return;
    // A wheel of another version starts over: nothing claimed yet.
    SpinWheelUserData& wheel = db->LocalUser->metaData.rawData.spinWheelUserData;
    // With a stored version 3 and a common version 4, the record is replaced by an empty one
    // stamped 4 and saved; the next start finds 4 on both sides and returns here.
    if (wheel.version == db->spinWheelCommon.version) return;
    wheel = SpinWheelUserData{};
    wheel.version = db->spinWheelCommon.version;
    db->SaveUserMetaData();
}

// Nickname ---------------------------------------------------------------------------------------

void kx_Lobby::GetPlayerName() {
    auto& network = Network();
    // A nickname already held by the network, as after coming back from a match, needs no new
    // choice and goes straight on.
    if (!network.NickName().empty()) {
        kx_EventHandler::DispatchCoinUpdate({});
        GoToMainMenu();
        return;
    }
    if (kx_DataBase::IsUserLogged()) {
        // With the single-session check on, this only fills CachePlayerName; the network's
        // nickname stays empty until OnFriendListUpdate sets it.
        SetNickName(kx_DataBase::Instance()->LocalUser->NickName);
        kx_EventHandler::DispatchCoinUpdate({});
        GoToMainMenu();
        return;
    }
    GeneratePlayerName();
}

void kx_Lobby::GeneratePlayerName() {
    connectionState = LCS::WaitingForUserName;
    if (rememberMe) {
        const std::string stored = engine::PlayerPrefs::GetString(Key(kRememberNick));
        if (stored.empty()) {
            // Clearing the flag before the call to itself makes the second pass skip this branch,
            // so the recursion is one level deep.
            rememberMe = false;
            GeneratePlayerName();
            return;
        }
        SetNickName(stored);
        GoToMainMenu();
        return;
    }
    const kx_GameData* data = kx_GameData::Instance();
    const std::string stored = engine::PlayerPrefs::GetString(Key(kPlayerName));
    // The name saved by SetPlayerName is offered again only if the game data allows it; otherwise
    // a guest name is drawn, for example "Guest 42" from the built-in format.
    if (!stored.empty() && data && data->RememberPlayerName) {
        CachePlayerName = stored;
    } else {
        const std::string format = data ? data->guestNameFormat : std::string("Guest {0}");
        CachePlayerName = engine::Format(format, engine::Random::Range(1, 9999));
    }
    kx_LobbyUI* ui = kx_LobbyUI::Instance();
    if (ui && ui->PlayerNameField) ui->PlayerNameField->SetText(CachePlayerName);
    // Stores the suggestion as the current name already, but does not connect: that waits for the
    // player to confirm in the window opened next.
    SetNickName(CachePlayerName);
    if (ui) ui->ChangeWindow("player name");
    HideLoading(0.2f);
}

void kx_Lobby::SetNickName(std::string nick) {
    // Line feeds are removed everywhere, while spaces, tabs and carriage returns go only from the
    // ends: "  Ann Lee \n" becomes "Ann Lee". A name of blanks alone becomes empty.
    std::erase(nick, '\n');
    const auto begin = nick.find_first_not_of(" \t\r");
    const auto end = nick.find_last_not_of(" \t\r");
    nick = begin == std::string::npos ? std::string() : nick.substr(begin, end - begin + 1);
    const kx_GameData* data = kx_GameData::Instance();
    auto& network = Network();
    // An empty network nickname is the mark of a pending session check, and OnJoinedLobby tests
    // for it. Writing the name to the network here would skip that check.
    if (data && data->verifySingleSession && network.NickName().empty())
        CachePlayerName = nick;  // the nickname once the session check passed
    else
        network.SetNickName(nick);
    if (rememberMe) engine::PlayerPrefs::SetString(Key(kRememberNick), nick);
}

void kx_Lobby::SetPlayerName(const std::string& name) {
    CachePlayerName = name;
    engine::PlayerPrefs::SetString(Key(kPlayerName), name);
    SetNickName(name);
    ConnectRealtime();
}

bool kx_Lobby::EnterPassword(const std::string& password) {
    kx_GameData* data = kx_GameData::Instance();
    // The password is checked against the cached name, so CachePlayerName must be set before this
    // call. Without game data the answer is a refusal, and a refusal changes nothing.
    const bool accepted = data && data->CheckPasswordUse(CachePlayerName, password);
    if (accepted) {
        SetNickName(CachePlayerName);
        ConnectRealtime();
    }
    return accepted;
}

void kx_Lobby::GoToMainMenu() {
    auto& network = Network();
    // The method takes one step according to how far the connection is. Unconnected, it only
    // starts connecting, and OnConnectedToMaster and OnJoinedLobby do the rest; the lines below
    // the two early returns are for a player who is already in the lobby.
    if (!network.IsConnected()) {
        ConnectRealtime();
        return;
    }
    if (!network.InLobby()) {
        // A join is asked only from the master server state; in a state between, nothing is done
        // here and OnConnectedToMaster asks for it later.
        if (network.state() == engine::net::ClientState::ConnectedToMasterServer) network.JoinLobby();
        return;
    }
    if (network.NickName().empty()) engine::Debug::LogError("Player nick name has not been authenticated!");
    connectionState = LCS::Connected;
    kx_LobbyUI* ui = kx_LobbyUI::Instance();
    // OnJoinedLobby tests the same flag, so the home window is opened once, by whichever of the
    // two gets there first.
    if (!alreadyLoadHome && ui) {
        alreadyLoadHome = true;
        ui->Home();
    }
    SetLobbyChat(true);
    ResetValues();
    HideLoading(0.2f);
}

void kx_Lobby::ResetValues() {
    if (kx_LobbyRoomCreatorUI* form = kx_LobbyRoomCreatorUI::Instance()) form->SetupSelectors();
    Network().SetMessageQueueRunning(true);
}

// Connecting -------------------------------------------------------------------------------------

void kx_Lobby::BuildAuthValues() {
    auto& network = Network();
    // Values from an earlier connection are cleared first, so a guest, or an account after
    // sign-out, sends no leftover account parameters.
    network.authValues = {};
    // The session check finds players by this id, so it has to equal the nickname. On the first
    // connection of a player still to be checked it is empty, which is why OnFriendListUpdate
    // disconnects and OnDisconnected builds the values again.
    network.authValues.userId = network.NickName();
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (!kx_DataBase::IsUserLogged() || !settings || !settings->useNetworkAuthentication) return;
    const kx_DataBase* db = kx_DataBase::Instance();
    const LoginUserInfo& account = *db->LocalUser;
    using engine::net::NetKey;
    using engine::net::NetValue;
    auto& values = network.authValues.parameters;
    values.Set(NetKey(std::string("type")), NetValue(std::string("0")));
    values.Set(NetKey(std::string("realtimeId")), NetValue(network.NickName()));
    values.Set(NetKey(std::string("userId")), NetValue(std::to_string(account.ID)));
    values.Set(NetKey(std::string("ip")), NetValue(account.IP));
    if (kx_SignwellDataBase::UseDeviceId())
        values.Set(NetKey(std::string("deviceId")), NetValue(engine::SystemInfo::deviceUniqueIdentifier()));
    // The account's live session proves who asks; the authentication service checks it.
    values.Set(NetKey(std::string("token")), NetValue(db->SessionToken));
}

void kx_Lobby::ConnectRealtime() {
    auto& network = Network();
    if (network.IsConnected()) return;
    connectionState = LCS::Connecting;
    network.appVersion = kx_GameData::GameVersion();
    // Has to come before either connect call below, since ConnectToServerRegion does not build
    // these values itself.
    BuildAuthValues();
    // A region can be picked only through the name server; without one, or with -1 for no choice,
    // the service settings decide.
    if (ServerRegionID == -1 || !network.UsesNameServer())
        network.Connect();
    else
        ConnectToServerRegion(ServerRegionID, true);
    ShowLoading(LobbyText(40, "CONNECTING TO THE SERVER..."));
}

void kx_Lobby::ConnectToServerRegion(int id, bool initialConnection) {
    auto& network = Network();
    // A live connection cannot move to another region directly. The id and the state are stored,
    // the disconnect follows 0.2 s later, and OnDisconnected calls this method again; by then the
    // network is down, so the call passes this block and connects.
    if (network.IsConnected() && !initialConnection) {
        connectionState = LCS::ChangingRegion;
        ShowLoading(LobbyText(40, "CONNECTING TO THE SERVER..."));
        ServerRegionID = id;
        Invoke("DelayDisconnect", 0.2f);
        return;
    }
    const std::shared_ptr<const engine::net::ServerSettings> settings = engine::net::ServerSettings::Instance();
    if (!settings || settings->appId.empty()) {
        engine::Debug::LogWarning("Add the application id to the service settings (\"ServerSettings\") to connect.");
        return;
    }
    connectionState = LCS::Connecting;
    // Index 4 is mapped to za before the name lookup; other ids are used as they are.
    const std::string region = RegionName(static_cast<SeverRegionCode>(RegionOfIndex(id)));
    engine::Debug::Log("Connecting to the region: " + region);
    network.ConnectToRegion(region);
    // The preference is saved as soon as the connection is asked for, without waiting to learn
    // whether it succeeds.
    engine::PlayerPrefs::SetString(Key(kPreferredRegion), region);
}

void kx_Lobby::DelayDisconnect() { Network().Disconnect(); }

void kx_Lobby::Disconect() {
    // The chat is told to stop even when the network is already down, so its listeners do not
    // depend on the connection state.
    SetLobbyChat(false);
    if (Network().IsConnected()) Network().Disconnect();
}

void kx_Lobby::SetLobbyChat(bool connect) {
    const kx_GameData* data = kx_GameData::Instance();
    // With the lobby chat turned off, listeners get neither the start nor the stop.
    if (!data || !data->UseLobbyChat) return;
    LobbyChatSwitch.Raise(connect);
}

// Service callbacks ---------------------------------------------------------------------------------

void kx_Lobby::OnConnected() {
    auto& network = Network();
    if (network.UsesNameServer())
        engine::Debug::Log("Server connection established to: " + network.cloudRegion());
    else
        engine::Debug::Log("Server connection established to: the room server (" +
                           std::string(network.OfflineMode() ? "offline" : "master") + ")");
}

void kx_Lobby::OnConnectedToMaster() {
    if (Network().OfflineMode()) return;
    Network().JoinLobby();
    engine::Debug::Log("Connected to Master.");
}

void kx_Lobby::OnJoinedLobby() {
    auto& network = Network();
    kx_LobbyUI* ui = kx_LobbyUI::Instance();
    if (ui && !alreadyLoadHome) {
        alreadyLoadHome = true;
        ui->Home();
    }
    // An empty nickname here means that SetNickName held the name back for the session check. The
    // lookup asks whether a user with that id is online, and OnFriendListUpdate receives the
    // answer.
    if (network.NickName().empty()) {
        connectionState = LCS::Authenticating;
        engine::Debug::Log("Player has joined to the lobby, now verifying session...");
        network.FindFriends({CachePlayerName});
        ShowLoading(LobbyText(199, "VERIFYING PLAYER SESSION..."));
    } else {
        connectionState = LCS::Connected;
        engine::Debug::Log("Player <b>" + network.NickName() + "</b> joined to the lobby, UserId: " + network.UserId());
        ShowLoading(LobbyText(40, "CONNECTING TO THE SERVER..."));
        HideLoading(2.0f);
    }
    SetLobbyChat(true);
    ResetValues();
}

void kx_Lobby::OnFriendListUpdate(const std::vector<engine::net::FriendInfo>& friends) {
    auto& network = Network();
    // Once a nickname is set the check is over, so later friend lists are ignored.
    if (!network.NickName().empty()) return;
    for (const engine::net::FriendInfo& entry : friends) {
        // Both conditions are needed: the lookup may return the name as offline, which means that
        // no other session is open.
        if (entry.userId != CachePlayerName || !entry.isOnline) continue;
        engine::Debug::Log("This account has a session open.");
        // The dialog may be answered after this lobby is destroyed; the handle then tests false
        // and the callback does nothing.
        engine::Ref<kx_Lobby> self(this);
        ConnectionDialog(LobbyText(197, "Your account has been connected from another game session."), Upper("Ok"),
                         [self] {
                             if (!self) return;
                             // Set before disconnecting, because OnDisconnected would take a state
                             // of Authenticating for a passed check and reconnect.
                             self->connectionState = LCS::Disconnected;
                             self->Disconect();
                             self->HideLoading(0.2f);
                             self->SignOut();
                         });
        return;
    }
    // The check has passed. This state makes OnDisconnected reconnect after the Disconect below,
    // this time with the nickname as user id.
    connectionState = LCS::Authenticating;
    // Written to the network directly: this class's own SetNickName would only put the name back
    // into the cache while the network's nickname is empty.
    network.SetNickName(CachePlayerName);
    kx_EventHandler::DispatchCoinUpdate({});
    Disconect();
}

void kx_Lobby::OnDisconnected(DisconnectCause cause) {
    auto& network = Network();
    // Disconnects that this client asked for are handled in this block and return from it, so they
    // do not raise the retry dialog below.
    if (cause == DisconnectCause::DisconnectByClientLogic) {
        if (quittingApp) {
            engine::Debug::Log("Disconnect from Server!");
            return;
        }
        // With no region chosen, a wanted disconnect is final unless it belongs to the session
        // check, which has to reach the switch to reconnect.
        if (ServerRegionID == -1 && connectionState != LCS::Authenticating && network.UsesNameServer()) {
            engine::Debug::Log("Disconnect from cloud!");
            connectionState = LCS::Disconnected;
            return;
        }
        switch (connectionState) {
            case LCS::ChangingRegion:
                engine::Debug::Log(engine::Format("Changing server! region to: {0}", ServerRegionID));
                // ServerRegionID was set before the disconnect, so this second call connects to
                // the new region. The room list is emptied afterwards because its rooms belong to
                // the old one.
                ConnectToServerRegion(ServerRegionID, false);
                if (kx_LobbyRoomListBase* list = kx_LobbyRoomListBase::Instance()) list->ClearList();
                roomLists.clear();
                return;
            case LCS::Authenticating:
                engine::Debug::Log("Authentication complete, finishing connection...");
                ShowLoading(LobbyText(198, "FINISHING UP..."));
                // The reconnect keeps the account's credentials; the user id is now the nickname.
                BuildAuthValues();
                // Connects to the region directly when one is chosen, so the version that
                // ConnectRealtime would otherwise set is filled in here.
                if (ServerRegionID != -1 && network.UsesNameServer()) {
                    network.appVersion = kx_GameData::GameVersion();
                    ConnectToServerRegion(ServerRegionID, true);
                } else {
                    ConnectRealtime();
                }
                return;
            default:
                engine::Debug::Log("Disconnect from Server.");
                connectionState = LCS::Disconnected;
                return;
        }
    }
    // The connection was lost for another reason, perhaps while the screen was black for a join,
    // so the layer is cleared to let the player see the dialog.
    if (kx_LobbyUI* ui = kx_LobbyUI::Instance(); ui && ui->blackScreenFader) ui->blackScreenFader->FadeOut(1.0f);
    connectionState = LCS::Disconnected;
    if (cause == DisconnectCause::CustomAuthenticationFailed) return;  // its own dialog is shown
    const std::string causeName = engine::net::DisconnectCauseName(cause);
    engine::Ref<kx_Lobby> self(this);
    ConnectionDialog(engine::Format(LobbyText(41, "CAUSE: {0}"), causeName), Upper("Try again"), [self, causeName] {
        if (!self) return;
        self->ConnectRealtime();
        engine::Debug::LogWarning("Failed to connect to server, cause: " + causeName);
    });
}

void kx_Lobby::OnCustomAuthenticationFailed(const std::string& message) {
    authFailure_ = message;
    const std::string text = "Custom Authentication Failed: " + message;
    engine::Debug::LogWarning(text);
    engine::Ref<kx_Lobby> self(this);
    // The handle guards against a lobby that is gone by the time the player answers.
    // ConnectRealtime builds the authentication values anew, so the retry uses the current account
    // data.
    ConnectionDialog(text, Upper("Try again"), [self] {
        if (self) self->ConnectRealtime();
    });
}

void kx_Lobby::OnCustomAuthenticationResponse(const engine::net::NetHashtable& data) {
    engine::Debug::LogWarning("Custom authentication response");
    for (const auto& [key, value] : data) engine::Debug::Log(engine::Format("CA Pair: {0}: {1}", key.ToString(), value.ToString()));
}

void kx_Lobby::OnRoomListUpdate(const std::vector<engine::net::RoomInfo>& rooms) {
    engine::Debug::Log("Room list updated, total rooms: " + std::to_string(rooms.size()));
    ServerList(rooms);
}

void kx_Lobby::ServerList(const std::vector<engine::net::RoomInfo>& rooms) {
    // Only passes the rooms on to the list screen; without that screen the update is dropped.
    if (kx_LobbyRoomListBase* list = kx_LobbyRoomListBase::Instance()) list->SetRoomList(rooms);
}

void kx_Lobby::OnJoinedRoom() {
    // The creation request counts as answered once a room is joined, so a later failure is not
    // taken for its refusal.
    creating_ = false;
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    // With a waiting room the map is not loaded from here; only the chat is stopped.
    if (kx_Vantor::GameData::UsingWaitingRoom()) {
        SetLobbyChat(false);  // the waiting room takes over
        return;
    }
    engine::Debug::Log("Local client joined to the room '" + (room ? room->name() : std::string()) + "'");
    StartCoroutine(MoveToMap(), "MoveToMap");
}

engine::Routine kx_Lobby::MoveToMap() {
    SetLobbyChat(false);
    if (Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance()) audio->StopBackground();
    co_await engine::WaitUntil([] { return Network().InRoom(); });
    // Paused before the scene changes, so that room messages are not delivered to the lobby scene
    // while the map loads. The failure path below has to resume it, because the player then stays
    // here.
    Network().SetMessageQueueRunning(false);
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    // Three things can be absent: the room, its scene property, or a string inside that property.
    // Each leaves name null and ends in the one error branch.
    const engine::net::NetValue* scene = room ? room->customProperties().Find(engine::net::NetKey(std::string(PropertiesKeys::SceneName))) : nullptr;
    const std::string* name = scene ? scene->Get<std::string>() : nullptr;
    if (!name) {
        engine::Debug::LogError("The room names no map scene (\"rLn\"): staying in the lobby.");
        Network().SetMessageQueueRunning(true);
        co_return;
    }
    kx_UtilityHelper::LoadLevel(*name);
}

void kx_Lobby::OnJoinRoomFailed(int code, const std::string& message) {
    // SetRoomPassworld blackens the screen before the server answers, so a refusal has to bring
    // the lobby back into view.
    if (kx_LobbyUI* ui = kx_LobbyUI::Instance(); ui && ui->blackScreenFader) ui->blackScreenFader->FadeOut(0.3f);
    // A wrong password is reported through the password feedback; other failures use the general
    // lobby message.
    if (code == engine::net::ErrorCode::WrongPassword) {
        kx_LobbyUI::ShowPasswordFeedback("Wrong room password");
        return;
    }
    kx_LobbyUI::ShowMessage("Could not join the room: " + message);
}

// Joining a protected room ------------------------------------------------------------------------------

bool kx_Lobby::SetRoomPassworld(const std::string& password) {
    if (!checkingRoom) {
        engine::Debug::Log("Checking room is not assigned more!");
        return false;
    }
    const engine::net::RoomInfo room = *checkingRoom;
    // A maxPlayers of 0 means no limit: a room at 8 of 8 is refused, while one with 8 players and
    // a limit of 0 passes.
    if (password.empty() || (room.maxPlayers != 0 && room.playerCount >= room.maxPlayers)) return false;
    int maxPing = 0;
    if (const engine::net::NetValue* limit = room.customProperties.Find(engine::net::NetKey(std::string(PropertiesKeys::MaxPing))))
        if (const std::int32_t* value = limit->Get<std::int32_t>()) maxPing = *value;
    // The limit itself is already too slow: with a limit of 200, a ping of 200 opens the pop-up
    // and 199 goes on to join.
    if (Network().GetPing() >= maxPing) {
        if (kx_LobbyUI* ui = kx_LobbyUI::Instance()) ui->ShowPopUpWindow("max room ping");
        return true;
    }
    if (kx_LobbyUI* ui = kx_LobbyUI::Instance(); ui && ui->blackScreenFader) ui->blackScreenFader->FadeIn(1.0f);
    // An analytics event that cannot be sent is logged and must not stop the join.
    try {
        CustomAnalyticsEvents::SendJoinRoomEvent(room);
    } catch (const std::exception&) {
        engine::Debug::LogError("FAILED TO SEND " + std::string(CustomAnalyticsEvents::JOIN_ROOM) + " EVENT");
    }
    // The password itself never leaves this call: only its digest goes to the server, which decides.
    Network().JoinRoom(room.name, engine::net::RoomPasswordDigest(room.name, password));
    return true;
}

// Scenes --------------------------------------------------------------------------------------------------

void kx_Lobby::LoadLocalLevel(const std::string& scene) {
    kx_LobbyUI* ui = kx_LobbyUI::Instance();
    // Without a fader there is nothing to wait for, and the scene is loaded at once.
    if (!ui || !ui->blackScreenFader) {
        kx_UtilityHelper::LoadLevel(scene);
        return;
    }
    // The scene name is captured by value because the callback runs when the fade ends, long after
    // this call has returned.
    ui->blackScreenFader->FadeIn(0.75f, [scene] { kx_UtilityHelper::LoadLevel(scene); });
}

void kx_Lobby::OpenOfflineMode() {
    // The online connection is closed before the offline scene is loaded.
    Disconect();
    LoadLocalLevel("OfflineMode");
}

void kx_Lobby::RefreshRoomList() {
    Network().LeaveLobby();
    // Reloading the scene builds a new lobby controller, whose start-up connects or joins again as
    // needed.
    engine::SceneManager::LoadScene("MainMenu");
}

void kx_Lobby::RepairResources() {
    // The bundle list is emptied only when a downloader exists; the download scene is loaded in
    // either case.
    if (zt_AssetDownloader* downloader = zt_AssetDownloader::Instance()) downloader->mapBundles.clear();
    engine::SceneManager::LoadScene("AdditionalDownloader");
}

void kx_Lobby::SignOut() {
    // The remembered nickname is erased first. With it empty, GeneratePlayerName turns rememberMe
    // off instead of bringing the old name back.
    engine::PlayerPrefs::SetString(Key(kRememberNick), "");
    Disconect();
    if (kx_LobbyUI* ui = kx_LobbyUI::Instance()) ui->ChangeWindow("player name");
    // Goes to the network directly, since this class's SetNickName could divert the empty name to
    // the cache. An empty nickname also makes the next sign-in pass through the session check when
    // that is on.
    Network().SetNickName("");
    kx_SignwellDataBase::SignOut();
}

// Loading screen and dialogs ---------------------------------------------------------------------------------

void kx_Lobby::ShowLoading(const std::string& text) {
    if (auto* loading = Runtime::UI::kx_LobbyLoadingScreenBase::Instance()) loading->SetActive(true).SetText(text);
}

void kx_Lobby::HideLoading(float delay) {
    if (auto* loading = Runtime::UI::kx_LobbyLoadingScreenBase::Instance()) loading->HideIn(delay, true);
}

void kx_Lobby::ConnectionDialog(const std::string& text, const std::string& confirmLabel,
                                std::function<void()> onConfirm) {
    kx_LobbyUI* ui = kx_LobbyUI::Instance();
    Runtime::UI::kx_ConfirmationWindow* dialog = ui ? ui->connectionPopupMessage.get() : nullptr;
    // Without a dialog the text is only logged and onConfirm is dropped, so a retry or sign-out
    // that depends on the answer does not happen.
    if (!dialog) {
        engine::Debug::LogWarning("No connection dialog to show: " + text);
        return;
    }
    dialog->SetConfirmationText(confirmLabel);
    // The cancel callback is empty, so answering no runs no code of this class.
    dialog->AskConfirmation(text, std::move(onConfirm), {});
}

}  // namespace Vantor
