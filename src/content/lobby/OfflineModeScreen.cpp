/*
 * Builds the offline match scene as a single form whose widgets are stored in, and whose callbacks
 * lead to, one manager component on the form itself. The vertical layout places the children in
 * the order they are created, so the order of calls is the order on screen. A last pass gives each
 * child its height and therefore has to follow the last row. The registration function ties this
 * builder to the scene name and also registers the offline room's network template.
 */
#include "content/lobby/OfflineModeScreen.h"

#include "accounts/lobby/kx_OfflineRoom.h"
#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/lobby/FormRows.h"
#include "content/net/SceneServices.h"
#include "content/ui/Widgets.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "platform/core/Templates.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

namespace {

using Vantor::zt_OfflineModeManager;

// The preview is a row of the form, placed right after the map row by the order of calls. Its
// component sits on the row, so hiding the picture leaves both the component and the map's name
// active.
void BuildPreview(GameObject* form, zt_OfflineModeManager* screen) {
    GameObject* root = Child(form, "Map Preview");
    ui::RectTransform::Of(root)->SetSizeDelta(Vector2(420, 34));
    auto* preview = root->AddComponent<Vantor::kx_VantorRoomPreview>();
    preview->MapNameText = Label(root, "Map Name");
    // Hidden works on the object and returns it, so the Image has to be fetched from it again.
    preview->MapPreview = Hidden(Picture(root, "Picture")->gameObject())->GetComponent<ui::Image>();
    screen->roomPreview = preview;
}

// A row put together by hand, since OptionRow offers just arrows. The label takes the same place
// as in OptionRow, and the box is anchored at 0.7 of the width like the option values there, so
// the toggle lines up with them.
void BuildPrivateRow(GameObject* form, zt_OfflineModeManager* screen) {
    GameObject* row = Child(form, "Private");
    ui::RectTransform::Of(row)->SetSizeDelta(Vector2(420, 34));
    Place(Label(row, "Name", "Private")->gameObject(), Vector2(0, 0.5f), Vector2(80, 0), Vector2(160, 30));
    GameObject* box = Place(Child(row, "Toggle"), Vector2(0.7f, 0.5f), Vector2(0, 0), Vector2(30, 30));
    widgets::Fill(box, Color(1, 1, 1, 0.2f));
    auto* toggle = box->AddComponent<ui::Toggle>();
    toggle->SetGraphic(widgets::Fill(Stretch(Child(box, "Checkmark")), Color(0.3f, 0.8f, 0.4f, 1)));
    Ref<zt_OfflineModeManager> self(screen);
    toggle->onValueChanged.AddListener([self](bool on) {
        if (self) self->OnChangeRoomPrivate(on);
    });
}

}  // namespace

void BuildOfflineMode(SceneBuildContext&) {
    GameObject::Create("Update Manager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
    GameObject* canvas = GameObject::Create("Offline Mode UI");
    canvas->AddComponent<ui::Canvas>();
    GameObject* form = Stretch(Child(canvas, "Offline Match"));
    widgets::Fill(form, Color(0.04f, 0.05f, 0.08f, 0.95f));
    auto* layout = form->AddComponent<ui::VerticalLayoutGroup>();
    // Without this the layout would share the form's spare height among the rows, and the heights
    // set at the end would not hold.
    layout->childForceExpandHeight = false;
    layout->spacing = 4;
    Place(Label(form, "Title", "OFFLINE MATCH")->gameObject(), Vector2(0.5f, 1), Vector2(0, -30), Vector2(300, 40));

    auto* screen = form->AddComponent<zt_OfflineModeManager>();
    // Shared by the map, mode and button callbacks, which test it before they call the manager.
    Ref<zt_OfflineModeManager> self(screen);
    screen->roomInputField = TextField(form, "Room Name");
    BuildPrivateRow(form, screen);
    screen->roomPasswordInputField = TextField(form, "Room Password");
    screen->MapSettingsSelector = OptionRow(form, "Map", [self](int option) {
        if (self) self->OnChangeMap(option);
    });
    BuildPreview(form, screen);
    screen->GameModeSelector = OptionRow(form, "Game Mode", [self](int option) {
        if (self) self->OnChangeGameMode(option);
    });
    screen->MaxPlayersSelector = OptionRow(form, "Max Players");
    screen->TimeLimitSelector = OptionRow(form, "Time Limit");
    screen->GameGoalSelector = OptionRow(form, "Goal");
    screen->BotsActiveSelector = OptionRow(form, "Bots");
    screen->VehiclesActiveSelector = OptionRow(form, "Vehicles");
    screen->CameraViewTypeSelector = OptionRow(form, "Camera View");
    // The room-only rows: an offline match takes none of them (pings have no options offline).
    screen->MaxPingSelector = OptionRow(form, "Max Ping");
    // Only the row is switched off; the selector remains stored in the manager and can still be
    // used by code.
    Hidden(screen->MaxPingSelector->gameObject());
    screen->FriendlyFireSelector = OptionRow(form, "Friendly Fire");
    screen->PerRoundSelector = OptionRow(form, "Rounds");
    screen->TeamSelectionSelector = OptionRow(form, "Team Selection");
    screen->SpectatorActiveSelector = OptionRow(form, "Spectators");
    MakeButton(form, "Play", "PLAY", [self] {
        if (self) self->OpenOfflineRoom();
    });
    MakeButton(form, "Online", "PLAY ONLINE", [self] {
        if (self) self->SwitchToOnlineMode();
    });
    // Each row as tall as its content, the buttons a little taller.
    Transform* rows = form->transform();
    // The walk takes in the title and the hidden row as well. GetComponent looks at the child
    // itself and not below it, so PLAY and PLAY ONLINE get 44, while an option row, whose arrow
    // buttons are its children, gets 30. Adding a component does not change the child count, so
    // the loop's bound holds.
    for (int i = 0; i < rows->childCount(); ++i) {
        GameObject* row = rows->GetChild(i)->gameObject();
        row->AddComponent<ui::LayoutElement>()->preferredHeightValue = row->GetComponent<ui::Button>() ? 44.0f : 30.0f;
    }
    content::net::PlaceLoadingScreen();
}

// The network template is a bare object with one kx_RoomNetwork, under the name kx_OfflineRoom
// declares. Both entries take their names from the classes that own them, so a renamed constant
// stays in step here.
void RegisterOfflineMode() {
    Templates::Register(Vantor::kx_OfflineRoom::kNetworkTemplate,
                        [](GameObject& object) { object.AddComponent<Vantor::kx_RoomNetwork>(); });
    SceneManager::AddSceneToBuild(zt_OfflineModeManager::kSceneName, BuildOfflineMode);
}

}  // namespace content::lobby
