/*
 * Puts the lobby scene together as a tree of objects, components and button callbacks. BuildLobby
 * makes the services and the lobby controller, then a canvas that BuildLobbyUI fills window by
 * window. The builders keep their widgets in the fields of a screen component, and the button
 * callbacks reach that component again through a Ref tested at each click. The order of calls
 * matters twice over: later siblings cover earlier ones, and some builders use what earlier ones
 * stored. RegisterScenes has to run before the scene or its row templates are asked for by name.
 */
#include "content/lobby/LobbyScene.h"
#include "content/lobby/LobbyWindows.h"
#include "content/lobby/EmailVerificationPanel.h"
#include "content/lobby/FormRows.h"
#include "content/lobby/LobbyChatPanel.h"
#include "content/lobby/MatchmakingWindow.h"
#include "content/lobby/RegionDropdowns.h"
#include "content/net/SceneServices.h"
#include "content/lobby/TrainingButton.h"
#include "content/lobby/OperatorWindow.h"
#include "content/lobby/LobbyExtras.h"
#include "content/lobby/ProfileWindow.h"
#include "content/lobby/TutorialButton.h"

#include "accounts/lobby/kx_CanvasGroupFader.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyRoomCreator.h"
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "community/friends/kx_FriendListBase.h"
#include "content/ui/Widgets.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "match/waitingroom/kx_WaitingPlayerUI.h"
#include "match/waitingroom/kx_WaitingRoom.h"
#include "match/waitingroom/kx_WaitingRoomChat.h"
#include "match/waitingroom/kx_WaitingRoomPro.h"
#include "match/waitingroom/kx_WaitingRoomUI.h"
#include "platform/core/Templates.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "foundation/update/kx_UpdateManager.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

namespace {

using Vantor::Runtime::UI::kx_ConfirmationWindow;

// Builds the yes/no dialog, wires it and hides it last. The dialog component holds no text widget;
// it gets a function that writes the description, while YES and NO lead to its Accept and Cancel.
// The caller keeps the returned component in `confirmationWindow`, from where the e-mail panel
// gets it.
kx_ConfirmationWindow* BuildConfirmation(GameObject* canvas) {
    GameObject* window = Place(Child(canvas, "Confirmation Window"), Vector2(0.5f, 0.5f), Vector2(0, 0),
                               Vector2(420, 180));
    widgets::Fill(window, Color(0.05f, 0.05f, 0.05f, 0.92f));
    auto* dialog = window->AddComponent<kx_ConfirmationWindow>();
    ui::Text* text = Label(window, "Description");
    Place(text->gameObject(), Vector2(0.5f, 1), Vector2(0, -20), Vector2(380, 90));
    Ref<ui::Text> label(text);
    dialog->setLabels = [label](const std::string& description) {
        // The label is fetched at each call, so a description that arrives after the label is gone
        // is dropped.
        if (ui::Text* live = label.get()) live->SetText(description);
    };
    Ref<kx_ConfirmationWindow> self(dialog);
    Place(MakeButton(window, "Yes", "YES", [self] {
              if (self) self.get()->Accept();
          })->gameObject(),
          Vector2(0.25f, 0), Vector2(0, 20), Vector2(140, 40));
    Place(MakeButton(window, "No", "NO", [self] {
              if (self) self.get()->Cancel();
          })->gameObject(),
          Vector2(0.75f, 0), Vector2(0, 20), Vector2(140, 40));
    Hidden(window);
    return dialog;
}

// Returns the window's object rather than a component, because the screen manager keeps it as a
// plain object to show and hide. Just the title and the field are made here; the prompt's answer
// belongs to BuildLobbyWindows, which runs right after this one.
GameObject* BuildPasswordWindow(GameObject* canvas) {
    GameObject* window = Place(Child(canvas, "Enter Password"), Vector2(0.5f, 0.5f), Vector2(0, 0),
                               Vector2(360, 160));
    widgets::Fill(window, Color(0.05f, 0.05f, 0.05f, 0.92f));
    Place(Label(window, "Title", "ROOM PASSWORD")->gameObject(), Vector2(0.5f, 1), Vector2(0, -16),
          Vector2(320, 30));
    GameObject* field = Place(Child(window, "Password"), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(320, 36));
    auto* input = field->AddComponent<ui::InputField>();
    // The label is made first and stretched over the field, then handed to the input as the text
    // it writes into.
    input->SetTextComponent(Stretch(Label(field, "Text")->gameObject())->GetComponent<ui::Text>());
    return Hidden(window);
}

// Returns nothing: the text and the window go straight into two fields of the screen manager, and
// OK closes the window through that same manager. Both fields are set by the time this returns, so
// messages can be shown only after it has run.
void BuildMessageWindow(GameObject* canvas, Vantor::kx_LobbyUI* screens) {
    GameObject* window = Place(Child(canvas, "Message Window"), Vector2(0.5f, 0.5f), Vector2(0, 0),
                               Vector2(420, 160));
    widgets::Fill(window, Color(0.05f, 0.05f, 0.05f, 0.92f));
    screens->messageText = Label(window, "Message");
    Place(screens->messageText.get()->gameObject(), Vector2(0.5f, 1), Vector2(0, -20), Vector2(380, 80));
    Ref<Vantor::kx_LobbyUI> self(screens);
    Place(MakeButton(window, "Ok", "OK", [self] {
              if (self) self.get()->CloseMessage();
          })->gameObject(),
          Vector2(0.5f, 0), Vector2(0, 16), Vector2(140, 40));
    screens->messageWindow = Hidden(window);
}

// The room creation form (hidden until the lobby opens it).
void BuildRoomCreator(GameObject* canvas, Vantor::kx_LobbyUI* screens, Vantor::kx_Lobby* lobby) {
    GameObject* window = Stretch(Child(canvas, "Create Room"));
    widgets::Fill(window, Color(0.04f, 0.05f, 0.08f, 0.95f));
    window->AddComponent<ui::VerticalLayoutGroup>();
    auto* form = window->AddComponent<Vantor::kx_LobbyRoomCreatorUI>();
    Ref<Vantor::kx_LobbyRoomCreatorUI> self(form);
    form->roomInputField = TextField(window, "Room Name");
    form->roomPasswordInputField = TextField(window, "Room Password");
    // Map and game mode tell the form about each new choice at once. The rows after them are built
    // without a callback, so a change there calls nothing that is set up here.
    form->MapSettingsSelector = OptionRow(window, "Map", [self](int option) {
        if (self) self.get()->OnChangeMap(option);
    });
    form->GameModeSelector = OptionRow(window, "Game Mode", [self](int option) {
        if (self) self.get()->OnChangeGameMode(option);
    });
    form->MaxPlayersSelector = OptionRow(window, "Max Players");
    form->MaxPingSelector = OptionRow(window, "Max Ping");
    form->TimeLimitSelector = OptionRow(window, "Time Limit");
    form->GameGoalSelector = OptionRow(window, "Goal");
    form->FriendlyFireSelector = OptionRow(window, "Friendly Fire");
    form->BotsActiveSelector = OptionRow(window, "Bots");
    form->PerRoundSelector = OptionRow(window, "Rounds");
    form->TeamSelectionSelector = OptionRow(window, "Team Selection");
    form->SpectatorActiveSelector = OptionRow(window, "Spectators");
    form->VehiclesActiveSelector = OptionRow(window, "Vehicles");
    form->CameraViewTypeSelector = OptionRow(window, "Camera View");
    // CREATE goes to the lobby controller and not to the form component, so it needs a Ref of its
    // own.
    Ref<Vantor::kx_Lobby> lobbyRef(lobby);
    MakeButton(window, "Create", "CREATE", [lobbyRef] {
        if (lobbyRef) lobbyRef.get()->CreateRoom();
    });
    // The window enters the list already hidden, under the name constant from the header, so code
    // that opens it can use the same constant. BuildLobbyUI has pushed the home window before
    // this, so this entry comes after it.
    screens->windows.push_back({kCreateRoomWindow, Hidden(window), {}});
}

// The master's room settings window of the waiting room.
void BuildRoomSettings(Vantor::kx_WaitingRoomPro* pro, GameObject* panel) {
    widgets::Fill(panel, Color(0.06f, 0.07f, 0.1f, 0.97f));
    panel->AddComponent<ui::VerticalLayoutGroup>();
    // The component sits on the waiting room's root and not on this panel, so hiding the panel
    // leaves it active. One Ref serves the map, mode and confirm callbacks.
    Ref<Vantor::kx_WaitingRoomPro> self(pro);
    pro->mapSelector = OptionRow(panel, "Map", [self](int option) {
        if (self) self.get()->OnMapChange(option);
    });
    pro->gameModeSelector = OptionRow(panel, "Game Mode", [self](int option) {
        if (self) self.get()->OnGameModeChange(option);
    });
    // These rows call nothing on a change; of the callbacks set here, CONFIRM is the one that
    // comes after they have been chosen.
    pro->maxPlayersSelector = OptionRow(panel, "Max Players");
    pro->pingSelector = OptionRow(panel, "Max Ping");
    pro->timeLimitSelector = OptionRow(panel, "Time Limit");
    pro->goalSelector = OptionRow(panel, "Goal");
    pro->friendlyFireSelector = OptionRow(panel, "Friendly Fire");
    pro->botsActiveSelector = OptionRow(panel, "Bots");
    pro->spectatorActiveSelector = OptionRow(panel, "Spectators");
    pro->vehiclesActiveSelector = OptionRow(panel, "Vehicles");
    pro->cameraViewSelector = OptionRow(panel, "Camera View");
    MakeButton(panel, "Confirm", "CONFIRM", [self] {
        if (self) self.get()->ConfirmRoomSettings();
    });
}

// Builder of the waiting player template: it gets a ready object and adds the parts to it, so it
// takes a reference and creates no root of its own. The ready mark, the host mark and the kick and
// add-friend buttons start hidden, so a fresh row shows none of them until they are turned on.
// Names and images are empty here too and have to be filled for each player.
void BuildPlayerRow(GameObject& row) {
    ui::RectTransform::Of(&row)->SetSizeDelta(Vector2(360, 32));
    auto* player = row.AddComponent<Vantor::kx_WaitingPlayerUI>();
    player->TeamColorImg = widgets::Shape(&row, ui::BuiltinSprites::kRoundedRect, Color::white());
    player->NameText = Label(&row, "Name");
    player->LevelImg = Place(Child(&row, "Level"), Vector2(0, 0.5f), Vector2(4, 0), Vector2(24, 24))
                           ->AddComponent<ui::Image>();
    player->ReadyUI = Hidden(Label(&row, "Ready", "READY")->gameObject());
    player->MasterClientUI = Hidden(Label(&row, "Master", "HOST")->gameObject());
    Ref<Vantor::kx_WaitingPlayerUI> self(player);
    player->KickButton = Hidden(MakeButton(&row, "Kick", "KICK", [self] {
                                    if (self) self.get()->KickThis();
                                })->gameObject());
    // A second component on the same row owns the add-friend button. Its callback needs a separate
    // Ref, since AddFriend belongs to this component and KickThis to the other.
    auto* pro = row.AddComponent<Vantor::kx_WaitingPlayerUIPro>();
    Ref<Vantor::kx_WaitingPlayerUIPro> proRef(pro);
    pro->AddFriendButton = Hidden(MakeButton(&row, "Add Friend", "+", [proRef] {
                                      if (proRef) proRef.get()->AddFriend();
                                  })->gameObject());
}

// Builds the chat as a child of the room's content, so it is shown and hidden together with it.
// The line view and the input are stored in the chat component; no send button is made, so nothing
// here submits a line.
void BuildChat(GameObject* content) {
    GameObject* chatRoot = Place(Child(content, "Chat"), Vector2(1, 0), Vector2(-20, 80), Vector2(320, 220));
    auto* chat = chatRoot->AddComponent<Vantor::kx_WaitingRoomChat>();
    chat->ChatText = Label(chatRoot, "Lines");
    Place(chat->ChatText.get()->gameObject(), Vector2(0.5f, 1), Vector2(0, 0), Vector2(320, 180));
    GameObject* field = Place(Child(chatRoot, "Input"), Vector2(0.5f, 0), Vector2(0, 0), Vector2(320, 34));
    widgets::Fill(field, Color(1, 1, 1, 0.1f));
    auto* input = field->AddComponent<ui::InputField>();
    input->SetTextComponent(Stretch(Label(field, "Text")->gameObject())->GetComponent<ui::Text>());
    chat->chatInput = input;
}

// Builds three levels. The room itself is an object outside the canvas; the screen components sit
// on a root under the canvas; all that the player sees lies under `content`. Only `content` is
// hidden at the end, so the root and its components stay active and can react when a room is
// entered. Attaching the components to `content` instead would switch them off with it.
void BuildWaitingRoom(GameObject* canvas) {
    GameObject::Create("Waiting Room")->AddComponent<Vantor::kx_WaitingRoom>();
    GameObject* root = Stretch(Child(canvas, "Waiting Room UI"));
    auto* screen = root->AddComponent<Vantor::kx_WaitingRoomUI>();
    Ref<Vantor::kx_WaitingRoomUI> self(screen);
    // Only the template's name is stored. RegisterScenes ties it to BuildPlayerRow, so both have
    // to use the same constant.
    screen->WaitingPlayerPrefab = kWaitingPlayerRow;
    GameObject* content = Stretch(Child(root, "Content"));
    widgets::Fill(content, Color(0.04f, 0.05f, 0.08f, 0.95f));
    screen->Content = content;
    // The start screen is a sibling of the settings panel, the chat and the loading cover, so it
    // can be switched off without taking them along.
    GameObject* start = Stretch(Child(content, "Start Screen"));
    screen->StartScreen = start;

    GameObject* info = Place(Child(start, "Room Info"), Vector2(0, 1), Vector2(20, -20), Vector2(300, 260));
    info->AddComponent<ui::VerticalLayoutGroup>();
    screen->RoomNameText = Label(info, "Room Name");
    screen->MapNameText = Label(info, "Map Name");
    screen->MapPreview = Child(info, "Map Preview")->AddComponent<ui::Image>();
    screen->GameModeText = Label(info, "Game Mode");
    screen->TimeText = Label(info, "Time");
    screen->GoalText = Label(info, "Goal");
    screen->BotsText = Label(info, "Bots");
    screen->FriendlyFireText = Label(info, "Friendly Fire");
    screen->PlayerCountText = Label(info, "Player Count");
    screen->waitingRequiredPlayersUI = Hidden(Label(info, "Waiting Players", "WAITING FOR PLAYERS")->gameObject());

    GameObject* list = Place(Child(start, "Player List"), Vector2(0.5f, 1), Vector2(0, -20), Vector2(380, 420));
    list->AddComponent<ui::VerticalLayoutGroup>();
    screen->PlayerListPanel = list;
    // The order is the team order: entry 0 is the header of team 1, entry 1 that of team 2. They
    // are also the first children of the list, ahead of rows appended later.
    screen->PlayerListHeaders.emplace_back(Label(list, "Team1 Header", "TEAM 1")->gameObject());
    screen->PlayerListHeaders.emplace_back(Label(list, "Team2 Header", "TEAM 2")->gameObject());

    GameObject* spectators = Place(Child(start, "Spectators"), Vector2(1, 1), Vector2(-20, -20), Vector2(300, 200));
    // The panel is hidden at once and still filled below, as children can be added to a hidden
    // object.
    screen->spectatorPanel = Hidden(spectators);
    screen->SpectatorCountText = Label(spectators, "Spectator Count");
    GameObject* spectatorList = Child(spectators, "Spectator List");
    spectatorList->AddComponent<ui::VerticalLayoutGroup>();
    Label(spectatorList, "Header", "SPECTATORS");
    screen->spectatorListPanel = spectatorList;
    screen->joinBtn = MakeButton(spectators, "Join", "JOIN", [self] {
                          if (self) self.get()->EnterAsSpectator();
                      })->gameObject();
    // MakeButton returns the button and not its caption, so the caption is searched for below it.
    // `joinBtn` has to be set before this line.
    screen->joinBtnText = screen->joinBtn.get()->GetComponentInChildren<ui::Text>();

    GameObject* buttons = Place(Child(start, "Buttons"), Vector2(0.5f, 0), Vector2(0, 20), Vector2(600, 44));
    buttons->AddComponent<ui::HorizontalLayoutGroup>();
    // Entry 0 starts the game and entry 1 marks the player ready. Code that picks from
    // `readyButtons` by index depends on this order.
    screen->readyButtons.emplace_back(MakeButton(buttons, "Start", "START", [self] {
        if (self) self.get()->MasterStartTheGame();
    }));
    screen->readyButtons.emplace_back(MakeButton(buttons, "Ready", "READY", [self] {
        if (self) self.get()->SetLocalReady();
    }));
    screen->leaveRoomButton = MakeButton(buttons, "Leave", "LEAVE", [self] {
        if (self) self.get()->LeaveRoom(false);
    });
    MakeButton(buttons, "Spectate", "SPECTATE", [self] {
        if (self) self.get()->BecomeSpectator();
    });

    // Added to the root beside the screen component, so it too stays active while the content is
    // hidden. Its buttons go into the row made above and therefore follow START, READY, LEAVE and
    // SPECTATE in the layout.
    auto* pro = root->AddComponent<Vantor::kx_WaitingRoomPro>();
    Ref<Vantor::kx_WaitingRoomPro> proRef(pro);
    pro->RoomSettingsButton = Hidden(MakeButton(buttons, "Room Settings", "SETTINGS", [proRef] {
                                          if (proRef) proRef.get()->OpenRoomSettings();
                                      })->gameObject());
    GameObject* settingsPanel = Stretch(Child(content, "Room Settings"));
    // The rows are added before the panel is hidden and stored. As a later sibling of the start
    // screen, the panel covers it when opened.
    BuildRoomSettings(pro, settingsPanel);
    pro->RoomSettingsPanel = Hidden(settingsPanel);
    // Hidden hands back the object, so the Button is fetched from it again for the list. The team
    // number is the list index plus one: entry 0 calls ChangeTeam(1), entry 1 calls ChangeTeam(2).
    pro->changeTeamButtons.emplace_back(Hidden(MakeButton(buttons, "To Team1", "TEAM 1", [proRef] {
                                                   if (proRef) proRef.get()->ChangeTeam(1);
                                               })->gameObject())->GetComponent<ui::Button>());
    pro->changeTeamButtons.emplace_back(Hidden(MakeButton(buttons, "To Team2", "TEAM 2", [proRef] {
                                                   if (proRef) proRef.get()->ChangeTeam(2);
                                               })->gameObject())->GetComponent<ui::Button>());

    // The chat comes after the settings panel and before the loading cover, so it lies over the
    // first and under the second.
    BuildChat(content);
    GameObject* loading = Stretch(Child(content, "Loading Map"));
    widgets::Fill(loading, Color(0, 0, 0, 0.8f));
    Label(loading, "Text", "LOADING MAP...");
    screen->LoadingMapUI = Hidden(loading);
    // Shown when the player enters a room.
    Hidden(content);
}

// Calls the builders in drawing order and hands results from one to the next. The home window
// comes first because many of the later builders put buttons or panels on it. The overlays follow
// the black screen, and the extras come at the very end, since they look for the loading screen's
// content under the canvas and leave out the background if it is not there yet.
void BuildLobbyUI(GameObject* canvas, Vantor::kx_Lobby* lobby) {
    auto* screens = canvas->AddComponent<Vantor::kx_LobbyUI>();
    GameObject* home = Stretch(Child(canvas, "Home"));
    Place(Label(home, "Title", "VANTOR")->gameObject(), Vector2(0.5f, 1), Vector2(0, -30), Vector2(300, 50));
    // Pushed first and left visible, unlike the room creation form, which is pushed hidden. The
    // header of the lobby windows refers to this window by the same name.
    screens->windows.push_back({"room list", home, {}});
    AddTrainingButton(home, lobby);
    AddTutorialButton(home);
    screens->EnterPasswordUI = BuildPasswordWindow(canvas);
    BuildLobbyWindows(canvas, home, screens, lobby);
    BuildRoomCreator(canvas, screens, lobby);
    BuildWaitingRoom(canvas);
    screens->confirmationWindow = BuildConfirmation(canvas);
    BuildMessageWindow(canvas, screens);
    BuildLobbyChatPanel(canvas);
    BuildMatchmakingWindow(canvas, home, screens);
    BuildRegionDropdowns(canvas, screens);
    BuildProfileWindow(canvas, home);
    // Uses the dialog stored by BuildConfirmation a few lines up; called earlier, it would be
    // given a field that is not set yet.
    BuildEmailVerificationPanel(home, screens->confirmationWindow.get());
    BuildOperatorWindow(canvas, home, screens);
    // Last, so it covers every other window.
    GameObject* black = Stretch(Child(canvas, "Black Screen"));
    widgets::Fill(black, Color::black());
    // Hidden and fully clear at once: turning the object on shows nothing by itself until the
    // alpha rises above 0.
    black->AddComponent<ui::CanvasGroup>()->alpha = 0;
    screens->blackScreenFader = black->AddComponent<Vantor::kx_CanvasGroupFader>();
    Hidden(black);
    BuildLobbyOverlays(canvas, screens);
    AddLobbyExtras(canvas, home);
}

}  // namespace

// Runs when the scene is built and needs nothing from the context. The controller is created
// before the canvas because its pointer is passed down to the callbacks of the windows, CREATE for
// one.
void BuildLobby(SceneBuildContext&) {
    GameObject::Create("Update Manager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
    GameObject::Create("Friend List")->AddComponent<Vantor::kx_FriendListBase>();
    GameObject* lobbyObject = GameObject::Create("Lobby");
    auto* lobby = lobbyObject->AddComponent<Vantor::kx_Lobby>();
    // Shares the controller's object, so the two exist for the same span.
    lobbyObject->AddComponent<Vantor::kx_LobbyRoomCreator>();

    GameObject* canvas = GameObject::Create("Lobby UI");
    ClickableCanvas(canvas);
    BuildLobbyUI(canvas, lobby);
    content::net::PlaceLoadingScreen();
}

// Records names and builders without building anything. The row templates have to be known before
// a screen asks for a row by the name it stored, and the matchmaking window's card template is
// added through its own function because its builder is private to that file.
void RegisterScenes() {
    Templates::Register(kWaitingPlayerRow, BuildPlayerRow);
    Templates::Register(kRoomListRow, BuildRoomListRow);
    RegisterMatchmakingTemplates();
    SceneManager::AddSceneToBuild(kLobbyScene, BuildLobby);
}

}  // namespace content::lobby
