/*
 * Builds the lobby windows that surround the room list, and the overlays that lie above them. The
 * functions share one kx_LobbyUI: they store labels and fields in it, append windows and pop-ups
 * to its lists, and bind buttons to its methods or to the kx_Lobby controller. BuildLobbyWindows
 * runs first and needs the password window to be stored already, while BuildLobbyOverlays comes
 * after the other windows so that its parts lie on top. BuildRoomListRow stands apart as the
 * template for one row of the room list.
 */
#include "content/lobby/LobbyWindows.h"

#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyLoadingScreen.h"
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"
#include "accounts/lobby/kx_LobbyRoomList.h"
#include "accounts/lobby/kx_VantorRoomPreview.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "content/lobby/LobbyScene.h"
#include "content/ui/Widgets.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

namespace {

// Makes a text field at a given offset from the parent's centre. The input component shows its
// text through a label stretched over the field, so the label has to exist before SetTextComponent
// gets it.
ui::InputField* Field(GameObject* parent, const std::string& name, Vector2 pos) {
    GameObject* field = Place(Child(parent, name), Vector2(0.5f, 0.5f), pos, Vector2(320, 36));
    Fill(field, Color(1, 1, 1, 0.1f));
    auto* input = field->AddComponent<ui::InputField>();
    input->SetTextComponent(Stretch(Label(field, "Text")->gameObject())->GetComponent<ui::Text>());
    return input;
}

// Makes the common frame of the name prompts and pop-ups: a centred box with a title. It is
// returned visible, without a button and not listed anywhere, so the caller adds the rest, hides
// it and registers it.
GameObject* Prompt(GameObject* canvas, const std::string& name, const std::string& title) {
    GameObject* window = Place(Child(canvas, name), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(380, 200));
    Fill(window, Color(0.05f, 0.05f, 0.05f, 0.95f));
    Place(Label(window, "Title", title)->gameObject(), Vector2(0.5f, 1), Vector2(0, -18), Vector2(340, 30));
    return window;
}

// The prompt for a name and the staff password of a staff name.
void BuildNamePrompts(GameObject* canvas, Vantor::kx_LobbyUI* screens) {
    Ref<Vantor::kx_LobbyUI> self(screens);
    GameObject* name = Prompt(canvas, "Player Name", "PLAYER NAME");
    ui::InputField* nameField = Field(name, "Name", Vector2(0, 10));
    screens->PlayerNameField = nameField;
    Ref<ui::InputField> nameRef(nameField);
    // The text is read when the button is pressed, not when it is built. The handler needs both
    // the screen and the field, so it tests both Refs.
    Place(MakeButton(name, "Ok", "OK", [self, nameRef] {
              if (self && nameRef) self->EnterName(nameRef->text());
          })->gameObject(),
          Vector2(0.5f, 0), Vector2(0, 20), Vector2(140, 40));
    // Hidden runs while the entry is being made, so the window is already inactive when it enters
    // the list.
    screens->windows.push_back({"player name", Hidden(name), {}});

    GameObject* staff = Prompt(canvas, "User Password", "STAFF PASSWORD");
    // Unlike the name field, this one is not stored in the screen manager; the OK handler holds
    // the Ref to it.
    Ref<ui::InputField> staffRef(Field(staff, "Password", Vector2(0, 10)));
    Place(MakeButton(staff, "Ok", "OK", [self, staffRef] {
              if (self && staffRef) self->EnterPassword(staffRef->text());
          })->gameObject(),
          Vector2(0.5f, 0), Vector2(0, 20), Vector2(140, 40));
    screens->windows.push_back({"user password", Hidden(staff), {}});
}

// The room password window's answer: the join button and the feedback line.
void CompletePasswordWindow(Vantor::kx_LobbyUI* screens) {
    // The window is built elsewhere, so both it and its "Password" child may be absent. In that
    // case nothing is added and the screen's password fields stay unset.
    GameObject* window = screens->EnterPasswordUI.get();
    Transform* found = window ? window->transform()->Find("Password") : nullptr;
    if (!found) return;
    screens->RoomPasswordField = found->gameObject()->GetComponent<ui::InputField>();
    screens->PasswordLogText = Label(window, "Feedback");
    Place(screens->PasswordLogText->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, -30), Vector2(320, 24));
    Ref<Vantor::kx_LobbyUI> self(screens);
    // The handler goes through the screen to the field at the time of the press, so it uses
    // whichever field is stored there then and does nothing if there is none.
    Place(MakeButton(window, "Join", "JOIN", [self] {
              if (self && self->RoomPasswordField) self->OnEnterPassworld(self->RoomPasswordField->text());
          })->gameObject(),
          Vector2(0.3f, 0), Vector2(0, 14), Vector2(120, 36));
    // Cancel only deactivates the window. The typed text is not cleared here.
    Place(MakeButton(window, "Cancel", "CANCEL", [self] {
              if (self && self->EnterPasswordUI) self->EnterPasswordUI->SetActive(false);
          })->gameObject(),
          Vector2(0.7f, 0), Vector2(0, 14), Vector2(120, 36));
}

// The main window's room list, header and buttons.
void BuildRoomListWindow(GameObject* home, Vantor::kx_LobbyUI* screens, Vantor::kx_Lobby* lobby) {
    // Fills the existing home object instead of making a window of its own. The name and wallet
    // lines are anchored to the top left, 30 apart at y -30 and -60, and the version line to the
    // bottom right.
    screens->PlayerNameText = Label(home, "Player Name");
    Place(screens->PlayerNameText->gameObject(), Vector2(0, 1), Vector2(160, -30), Vector2(300, 30));
    screens->WalletInfo = Label(home, "Wallet Info");
    Place(screens->WalletInfo->gameObject(), Vector2(0, 1), Vector2(160, -60), Vector2(300, 24));
    screens->gameVersionText = Label(home, "Version");
    Place(screens->gameVersionText->gameObject(), Vector2(1, 0), Vector2(-120, 16), Vector2(220, 24));

    GameObject* rooms = Place(Child(home, "Rooms"), Vector2(0.5f, 0.5f), Vector2(0, 10), Vector2(720, 420));
    Fill(rooms, Color(1, 1, 1, 0.04f));
    rooms->AddComponent<ui::VerticalLayoutGroup>();
    // The list component sits on the home object, while the rows go under the separate "Rows"
    // panel given to its handler below.
    auto* list = home->AddComponent<Vantor::kx_LobbyRoomList>();
    // A template name, resolved to BuildRoomListRow through the registration in RegisterScenes.
    list->roomListHandler.Prefab = kRoomListRow;
    list->roomListHandler.PoolList = false;
    list->roomListHandler.Panel = rooms->transform();
    // The notice is a sibling of the rows panel, so it can be switched without touching the rows.
    // It is left active here.
    GameObject* empty = Stretch(Child(home, "No Rooms"));
    list->NoRoomContainer = empty;
    list->NoRoomText = Label(empty, "Text");
    Place(list->NoRoomText->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(700, 40));

    // Above the training button at the bottom.
    GameObject* buttons = Place(Child(home, "Buttons"), Vector2(0.5f, 0), Vector2(0, 100), Vector2(900, 44));
    buttons->AddComponent<ui::HorizontalLayoutGroup>();
    // The buttons below have two targets: window changes, quick match, sign out and quit go to the
    // screen manager, refresh and offline mode to the controller. Each handler captures just the
    // Ref it needs.
    Ref<Vantor::kx_LobbyUI> self(screens);
    Ref<Vantor::kx_Lobby> controller(lobby);
    MakeButton(buttons, "Create Room", "CREATE ROOM", [self] {
        if (self) self->ChangeWindow(kCreateRoomWindow);
    });
    MakeButton(buttons, "Quick Match", "QUICK MATCH", [self] {
        if (self) self->AutoMatch();
    });
    MakeButton(buttons, "Refresh", "REFRESH", [controller] {
        if (controller) controller->RefreshRoomList();
    });
    MakeButton(buttons, "Offline", "OFFLINE", [controller] {
        if (controller) controller->OpenOfflineMode();
    });
    MakeButton(buttons, "Sign Out", "SIGN OUT", [self] {
        if (self) self->SignOut();
    });
    MakeButton(buttons, "Quit", "QUIT", [self] {
        if (self) self->Quit();
    });
}

// Builds the connection message with a single button. It uses the same component as the yes/no
// confirmation, but the button calls Confirm, and its caption can be replaced through
// setConfirmLabel, which the yes/no dialog does not set.
Vantor::Runtime::UI::kx_ConfirmationWindow* BuildConnectionDialog(GameObject* canvas) {
    GameObject* window = Place(Child(canvas, "Connection Dialog"), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(460, 180));
    Fill(window, Color(0.08f, 0.04f, 0.04f, 0.95f));
    auto* dialog = window->AddComponent<Vantor::Runtime::UI::kx_ConfirmationWindow>();
    Ref<ui::Text> text(Label(window, "Description"));
    Place(text->gameObject(), Vector2(0.5f, 1), Vector2(0, -20), Vector2(420, 90));
    dialog->setLabels = [text](const std::string& description) {
        if (text) text->SetText(description);
    };
    Ref<Vantor::Runtime::UI::kx_ConfirmationWindow> self(dialog);
    ui::Button* confirm = MakeButton(window, "Confirm", "OK", [self] {
        if (self) self->Confirm();
    });
    Place(confirm->gameObject(), Vector2(0.5f, 0), Vector2(0, 20), Vector2(180, 40));
    // The caption label is a child that MakeButton created, so it is looked up once here and kept
    // by Ref for the callback.
    Ref<ui::Text> label(confirm->GetComponentInChildren<ui::Text>());
    dialog->setConfirmLabel = [label](const std::string& caption) {
        if (label) label->SetText(caption);
    };
    Hidden(window);
    return dialog;
}

}  // namespace

// Called by BuildLobbyUI once the home object and the password window exist. All results are left
// in the screen manager or on the objects; nothing is returned.
void BuildLobbyWindows(GameObject* canvas, GameObject* home, Vantor::kx_LobbyUI* screens, Vantor::kx_Lobby* lobby) {
    BuildRoomListWindow(home, screens, lobby);
    BuildNamePrompts(canvas, screens);
    CompletePasswordWindow(screens);
    // The creation form goes back to the room list.
    for (const Vantor::kx_LobbyUI::WindowUI& window : screens->windows)
        if (window.Name == kCreateRoomWindow && window.UIRoot) {
            if (auto* form = window.UIRoot->GetComponent<Vantor::kx_LobbyRoomCreatorUI>()) {
                GameObject* previewRoot = Child(window.UIRoot.get(), "Map Preview");
                ui::RectTransform::Of(previewRoot)->SetSizeDelta(Vector2(420, 34));
                auto* preview = previewRoot->AddComponent<Vantor::kx_VantorRoomPreview>();
                preview->MapNameText = Label(previewRoot, "Map Name");
                preview->MapPreview = Hidden(Picture(previewRoot, "Picture")->gameObject())->GetComponent<ui::Image>();
                form->roomPreview = preview;
            }
            Ref<Vantor::kx_LobbyUI> self(screens);
            MakeButton(window.UIRoot.get(), "Back", "BACK", [self] {
                if (self) self->Home();
            });
        }
}

// Builds the parts that lie over the windows: the match search notice, the pop-ups, the input
// blocker, the connection dialog and the loading screen. Each later one covers those before it, so
// a new overlay has to be inserted at the height where it should appear.
void BuildLobbyOverlays(GameObject* canvas, Vantor::kx_LobbyUI* screens) {
    GameObject* seeking = Stretch(Child(canvas, "Seeking Match"));
    Fill(seeking, Color(0, 0, 0, 0.7f));
    Label(seeking, "Text", "SEEKING MATCH...");
    screens->SeekingMatchUI = Hidden(seeking);

    // Each pair holds the key by which the pop-up is listed and the message shown to the player.
    // For example, the pair "afk kick" makes an object named "Pop-up afk kick" that is listed as
    // "afk kick".
    static const char* const kPopUps[][2] = {{"kicked", "You were kicked from the room."},
                                             {"ping kick", "You were removed for your high ping."},
                                             {"afk kick", "You were removed for being idle."},
                                             {"max suicide", "You were removed for too many suicides."},
                                             {"max room ping", "Your ping is too high for this room."}};
    for (const auto& popUp : kPopUps) {
        // The message is passed as the prompt's title, so it has to fit the title line of 340 by
        // 30.
        GameObject* window = Prompt(canvas, std::string("Pop-up ") + popUp[0], popUp[1]);
        Ref<GameObject> windowRef(window);
        // The Ref is made anew in each pass of the loop, so every OK button closes its own window.
        Place(MakeButton(window, "Ok", "OK", [windowRef] {
                  if (windowRef) windowRef->SetActive(false);
              })->gameObject(),
              Vector2(0.5f, 0), Vector2(0, 20), Vector2(140, 40));
        screens->popUpWindows.push_back({popUp[0], Hidden(window)});
    }

    // A full-size, mostly transparent layer, which dims what is below it without hiding it as the
    // opaque loading screen does.
    GameObject* blocker = Stretch(Child(canvas, "Empty Loading"));
    Fill(blocker, Color(0, 0, 0, 0.3f));
    screens->overAllEmptyLoading = Hidden(blocker);

    screens->connectionPopupMessage = BuildConnectionDialog(canvas);

    // The loading screen covers the lobby while it connects; last, so it is on top.
    GameObject* loadingRoot = Stretch(Child(canvas, "Lobby Loading"));
    // The component stays on the active root and only the content below it is hidden, so the
    // component itself is not deactivated along with what it shows.
    auto* loading = loadingRoot->AddComponent<Vantor::Runtime::UI::kx_LobbyLoadingScreen>();
    GameObject* content = Stretch(Child(loadingRoot, "Content"));
    // Alpha 1 makes the background opaque. Fading is left to the canvas group on the same object,
    // which acts on the background and the text together.
    Fill(content, Color(0.03f, 0.04f, 0.06f, 1));
    loading->canvasGroup = content->AddComponent<ui::CanvasGroup>();
    loading->loadingText = Label(content, "Text");
    Place(loading->loadingText->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(700, 40));
    loading->content = Hidden(content);
}

// Template builder for one room in the list. It creates the cells and stores them in the row's
// kx_RoomListItemUI, without any room data. The horizontal layout group places the cells, so the
// order in which they are created is their order from left to right.
void BuildRoomListRow(GameObject& row) {
    ui::RectTransform::Of(&row)->SetSizeDelta(Vector2(700, 40));
    Fill(&row, Color(1, 1, 1, 0.06f));
    row.AddComponent<ui::HorizontalLayoutGroup>();
    auto* item = row.AddComponent<Vantor::kx_RoomListItemUI>();
    item->RoomNameText = Label(&row, "Room Name");
    item->MapNameText = Label(&row, "Map");
    item->MapImage = Picture(&row, "Map Image");
    item->GameModeText = Label(&row, "Mode");
    item->PlayersText = Label(&row, "Players");
    item->MaxKillText = Label(&row, "Goal");
    item->PingText = Label(&row, "Ping");
    // The lock mark starts hidden, so a row shows it only after a component has activated it.
    item->PrivateUI = Hidden(Label(&row, "Private", "LOCKED")->gameObject());
    Ref<Vantor::kx_RoomListItemUI> self(item);
    // The join button starts visible and the "FULL" mark hidden. Both are stored as objects, so
    // either can be switched on or off as a whole.
    item->JoinButton = MakeButton(&row, "Join", "JOIN", [self] {
                           if (self) self->JoinRoom();
                       })->gameObject();
    item->FullText = Hidden(Label(&row, "Full", "FULL")->gameObject());
}

}  // namespace content::lobby
