// The staff scene "AdminPanel". Its canvas holds the window bar (profile, support, stats,
// setup, back to "Login"), the log line, the loading overlay, the two dialogs and the windows.
#include "content/admin/AdminScene.h"

#include "accounts/admin/kx_AdminOperations.h"
#include "accounts/admin/kx_AdminRoleListUI.h"
#include "accounts/admin/kx_AdminUserPanel.h"
#include "accounts/admin/kx_AdminWindowManager.h"
#include "accounts/admin/kx_ConfirmationWindowWithInput.h"
#include "accounts/admin/kx_DataBaseCreator.h"
#include "accounts/admin/kx_DataBaseStatictics.h"
#include "accounts/admin/kx_SupportTicketManager.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "content/ui/FormWidgets.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/text/TextCase.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace content::admin {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using widgets::Child;
using widgets::Label;
using widgets::Place;
using widgets::Rect;
using widgets::Stretch;

namespace {

// These names are keys: RegisterTemplates stores a builder under each, and List or
// Templates::Instantiate later names it, so both sides must go through the same constant.
constexpr const char* kRoleButton = "Admin Role Button";
constexpr const char* kTicketRow = "Admin Ticket Row";
constexpr const char* kDiagnosticRow = "Admin Diagnostic Row";
// Used as the anchor for most Place calls here, so the position after it is an offset from the
// middle of the parent, with positive y upwards.
const Vector2 kCentre(0.5f, 0.5f);
const Color kPanel(0.06f, 0.07f, 0.09f, 0.94f);

// A label centred on `pos` within its parent. Rich text is switched on, so style tags in a string
// set later are applied instead of shown as typed.
engine::ui::Text* Caption(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                          Vector2 size = Vector2(420, 28)) {
    engine::ui::Text* label = Label(parent, name, Rect::UI, text);
    Place(label->gameObject(), kCentre, pos, size);
    label->supportRichText = true;
    return label;
}

// The size comes after the action so that callers content with 160 by 36 can leave it out.
engine::ui::Button* Press(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                          std::function<void()> action, Vector2 size = Vector2(160, 36)) {
    return widgets::FormButton(parent, name, text, pos, std::move(action), size);
}

// An input box is three parts: a faint background, the input component and a stretched text child
// in which the typed characters appear. The input has to be handed that child, or it has no text
// to write to.
engine::ui::InputField* Field(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size = Vector2(300, 36)) {
    GameObject* field = Place(Child(parent, name, Rect::UI), kCentre, pos, size);
    widgets::Fill(field, Color(1, 1, 1, 0.12f));
    auto* input = field->AddComponent<engine::ui::InputField>();
    input->SetTextComponent(Stretch(Label(field, "Text", Rect::UI)->gameObject())->GetComponent<engine::ui::Text>());
    return input;
}

// A call of a component through its weak handle.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    // The closure keeps the weak handle and not the raw pointer, so a press that comes after the
    // component is destroyed finds null and does nothing.
    Ref<T> self(component);
    return [self, method] {
        if (T* live = self.get()) (live->*method)();
    };
}

void RegisterTemplates() {
    // BuildAdminPanel calls this on every build of the scene, so a second visit must not register
    // again. The role button's key stands for all three, because they are registered together.
    if (engine::Templates::Has(kRoleButton)) return;
    engine::Templates::Register(kRoleButton, [](GameObject& root) {
        root.SetName("Role");
        widgets::Fill(&root, Color(0.2f, 0.3f, 0.5f, 1));
        root.AddComponent<engine::ui::Button>();
        Stretch(Label(&root, "Text", Rect::UI)->gameObject());
    });
    engine::Templates::Register(kTicketRow, [](GameObject& root) {
        root.SetName("Ticket");
        widgets::Fill(&root, Color(1, 1, 1, 0.08f));
        auto* row = root.AddComponent<Vantor::kx_SupportTicket>();
        row->TitleText = Label(&root, "Title", Rect::UI);
        Stretch(row->TitleText->gameObject());
        // The listener outlives this builder, so it captures a handle to the row and tests it
        // before selecting.
        Ref<Vantor::kx_SupportTicket> self(row);
        root.AddComponent<engine::ui::Button>()->onClick.AddListener([self] {
            if (self) self->Select();
        });
    });
    engine::Templates::Register(kDiagnosticRow, [](GameObject& root) {
        root.SetName("Check");
        // The title's middle sits 110 units in from the left edge, so with a width of 220 it
        // begins exactly at that edge. The value mirrors it from the right edge, and both keep to
        // their edges whatever the row's width.
        Place(Label(&root, "Title", Rect::UI)->gameObject(), Vector2(0, 0.5f), Vector2(110, 0), Vector2(220, 24));
        Place(Label(&root, "Value", Rect::UI)->gameObject(), Vector2(1, 0.5f), Vector2(-110, 0), Vector2(220, 24));
    });
}

// `prefab` is the name of a template, not an object, so it has to be one that RegisterTemplates
// has stored. Rows go under the panel's own transform.
Vantor::Internal::UIListHandler List(GameObject* panel, const char* prefab) {
    Vantor::Internal::UIListHandler list;
    list.PoolList = false;
    list.Prefab = prefab;
    list.Panel = panel->transform();
    return list;
}

// The component sits on the window that is hidden, unlike the input dialog below, whose component
// sits on a holder that stays active.
Vantor::Runtime::UI::kx_ConfirmationWindow* BuildConfirmation(GameObject* canvas) {
    GameObject* window = Place(Child(canvas, "Confirmation Window", Rect::UI), kCentre, Vector2(0, 0), Vector2(420, 180));
    widgets::Fill(window, Color(0.05f, 0.05f, 0.05f, 0.96f));
    auto* dialog = window->AddComponent<Vantor::Runtime::UI::kx_ConfirmationWindow>();
    Ref<engine::ui::Text> label(Caption(window, "Description", "", Vector2(0, 40), Vector2(380, 60)));
    // The dialog gets a callback for its wording instead of the label itself; the callback drops
    // the text if the label is already gone.
    dialog->setLabels = [label](const std::string& description) {
        if (engine::ui::Text* live = label.get()) live->SetText(description);
    };
    Ref<Vantor::Runtime::UI::kx_ConfirmationWindow> self(dialog);
    Press(window, "Yes", "YES", Vector2(-90, -50), [self] {
        if (self) self->Accept();
    });
    Press(window, "No", "NO", Vector2(90, -50), [self] {
        if (self) self->Cancel();
    });
    widgets::Hidden(window);
    return dialog;
}

// The dialog component lives on a full-size holder that stays active, while the visible part is
// the separate, hidden "Content" object given to it. Adding buttons or labels to the holder
// instead would leave them showing while the dialog is closed.
Vantor::kx_ConfirmationWindowWithInput* BuildInputDialog(GameObject* canvas) {
    GameObject* holder = Stretch(Child(canvas, "Input Window", Rect::UI));
    auto* dialog = holder->AddComponent<Vantor::kx_ConfirmationWindowWithInput>();
    GameObject* content = Place(widgets::Hidden(Child(holder, "Content", Rect::UI)), kCentre, Vector2(0, 0), Vector2(420, 200));
    widgets::Fill(content, Color(0.05f, 0.05f, 0.05f, 0.96f));
    dialog->content = content;
    dialog->descriptionText = Caption(content, "Description", "", Vector2(0, 60));
    dialog->inputField = Field(content, "Input", Vector2(0, 10));
    // The placeholder is a child of the input box with the box's own 300 by 36 size, so it covers
    // the box exactly and moves with it.
    dialog->placeholderText = Caption(dialog->inputField->gameObject(), "Placeholder", "", Vector2(0, 0), Vector2(300, 36));
    Press(content, "Yes", "YES", Vector2(-90, -60), Call(dialog, &Vantor::kx_ConfirmationWindowWithInput::Confirm));
    Press(content, "No", "NO", Vector2(90, -60), Call(dialog, &Vantor::kx_ConfirmationWindowWithInput::Cancel));
    return dialog;
}

// Fills the slots of a panel the caller has already added to the window. The search row stays
// outside the hidden "Info" object, so a search can be made while no player's details are showing.
void BuildProfile(GameObject* window, Vantor::kx_AdminUserPanel* panel) {
    panel->SearchInput = Field(window, "Search", Vector2(-90, 200));
    Press(window, "Search Button", "SEARCH", Vector2(160, 200), Call(panel, &Vantor::kx_AdminUserPanel::Search));

    GameObject* info = widgets::Hidden(Stretch(Child(window, "Info", Rect::UI)));
    panel->infoPanel = info;
    float y = 150;
    // The list holds addresses of the panel's own fields, so each assignment below lands in the
    // panel. All entries must have one pointer type for the braces to compile.
    for (auto* label : {&panel->UserNameText, &panel->KillsText, &panel->DeathsText, &panel->ScoreText, &panel->PlayTimeText,
                        &panel->IPText, &panel->StatusText, &panel->coinsText, &panel->dateText}) {
        *label = Caption(info, "Line " + std::to_string(static_cast<int>((150 - y) / 26)), "", Vector2(-120, y), Vector2(460, 24));
        y -= 26;
    }
    // Ban and Restore share one position, so with both active the later one covers the other.
    // BanUI holds Ban first and Restore second.
    panel->BanUI.push_back(Press(info, "Ban", "BAN", Vector2(-200, -110), Call(panel, &Vantor::kx_AdminUserPanel::IntentBan))->gameObject());
    panel->BanUI.push_back(Press(info, "Restore", "RESTORE", Vector2(-200, -110), Call(panel, &Vantor::kx_AdminUserPanel::UnBan))->gameObject());

    GameObject* roles = Place(Child(info, "Roles", Rect::UI), kCentre, Vector2(240, 60), Vector2(180, 200));
    auto* roleList = roles->AddComponent<Vantor::kx_AdminRoleListUI>();
    // The list component and its handler both use this object's transform, so the role buttons are
    // made directly inside it.
    roleList->content = roles->transform();
    roleList->listHandler = List(roles, kRoleButton);
    panel->roleList = roleList;

    panel->opButtons.push_back(
        Press(info, "Reset Stats", "RESET STATS", Vector2(-20, -110), Call(panel, &Vantor::kx_AdminUserPanel::ResetStatsOfCurrentUser))
            ->gameObject());
    // The coin window, opened by its button.
    GameObject* coins = Place(widgets::Hidden(Child(info, "Coin Window", Rect::UI)), kCentre, Vector2(0, -40), Vector2(460, 120));
    widgets::Fill(coins, kPanel);
    auto* operations = coins->AddComponent<Vantor::kx_AdminOperations>();
    // The amount field has a holder of its own so it can be shown or hidden apart from the rest of
    // the coin window; the COINS button turns it back on at each opening.
    GameObject* holder = Place(Child(coins, "Amount Holder", Rect::UI), kCentre, Vector2(-120, 20), Vector2(180, 36));
    operations->coinsInputField = Field(holder, "Amount", Vector2(0, 0), Vector2(180, 36));
    // The field begins with a number, so pressing ADD or SUBTRACT before typing does not start
    // from blank text.
    operations->coinsInputField->SetText("0");
    GameObject* dropdownObject = Place(engine::ui::CreateUIObject("Coin", coins), kCentre, Vector2(90, 20), Vector2(180, 36));
    dropdownObject->AddComponent<engine::ui::Image>();
    operations->coinDropdown = dropdownObject->AddComponent<engine::ui::Dropdown>();
    operations->coinDropdown->SetCaptionText(Label(dropdownObject, "Caption", Rect::UI));
    Ref<Vantor::kx_AdminOperations> ops(operations);
    // Call accepts methods without parameters, so the two directions of UpdateCoins need lambdas
    // of their own.
    Press(coins, "Add", "ADD", Vector2(-90, -30), [ops] {
        if (ops) ops->UpdateCoins(true);
    });
    Press(coins, "Subtract", "SUBTRACT", Vector2(90, -30), [ops] {
        if (ops) ops->UpdateCoins(false);
    });
    Ref<GameObject> coinWindow(coins);
    Ref<GameObject> amountHolder(holder);
    panel->opButtons.push_back(Press(info, "Coins", "COINS", Vector2(160, -110), [coinWindow, amountHolder, ops] {
                                   // The window and its operations are both required; the holder
                                   // is optional and tested separately.
                                   if (!coinWindow || !ops) return;
                                   coinWindow->SetActive(true);
                                   if (amountHolder) amountHolder->SetActive(true);
                                   // Runs after the window is activated, so the component, which
                                   // sits on that window, is set up while its object is active.
                                   ops->SetupCoinWindow();
                               })->gameObject());
}

// The manager sits on the window and is given the list on the left and the ticket view on the
// right. REPLY lies inside the view and RELOAD outside it, so reloading does not depend on the
// view being shown.
void BuildSupport(GameObject* window) {
    auto* tickets = window->AddComponent<Vantor::kx_SupportTicketManager>();
    GameObject* list = Place(Child(window, "Tickets", Rect::UI), kCentre, Vector2(-160, 0), Vector2(220, 360));
    tickets->TicketsPanel = list->transform();
    tickets->ticketTemplateName = kTicketRow;
    // One hidden row is made in the list straight away, so the list's first child is this template
    // row and not a ticket. Code that walks or clears the children must allow for it.
    tickets->TicketTemplate = widgets::Hidden(engine::Templates::Instantiate(kTicketRow, list->transform()));
    GameObject* view = Place(Child(window, "Ticket View", Rect::UI), kCentre, Vector2(120, 0), Vector2(320, 360));
    widgets::Fill(view, kPanel);
    tickets->TicketViewUI = view;
    tickets->TitleText = Caption(view, "Title", "", Vector2(0, 150), Vector2(300, 28));
    tickets->NameText = Caption(view, "User", "", Vector2(0, 120), Vector2(300, 24));
    tickets->MessageText = Caption(view, "Message", "", Vector2(0, 50), Vector2(300, 100));
    tickets->ReplyInput = Field(view, "Reply Input", Vector2(0, -60));
    Press(view, "Reply", "REPLY", Vector2(0, -120), Call(tickets, &Vantor::kx_SupportTicketManager::Reply));
    Press(window, "Reload", "RELOAD", Vector2(-160, -200), Call(tickets, &Vantor::kx_SupportTicketManager::LoadTickets));
}

void BuildStats(GameObject* window) {
    auto* stats = window->AddComponent<Vantor::kx_DataBaseStatictics>();
    const char* titles[] = {"PLAYERS", "LAST PLAYERS", "BANNED", "PLAY TIME"};
    // Pointers to the fields, in the same order as the titles: entry i of one belongs to entry i
    // of the other, so a new figure goes into both arrays and raises the loop's count of 4.
    Ref<engine::ui::Text>* labels[] = {&stats->PlayersCountText, &stats->LastPlayersCountText, &stats->BanPlayersCountText,
                                       &stats->GamePlayTimeText};
    for (int i = 0; i < 4; ++i) {
        // The rows come out at y = 120, 70, 20 and -30.
        const float y = 120.0f - 50.0f * static_cast<float>(i);
        // The fixed title gets the suffix " Title" so that its name differs from the value's,
        // which is the bare title. The value reads "-" until a figure is written.
        Caption(window, std::string(titles[i]) + " Title", titles[i], Vector2(-110, y), Vector2(200, 30));
        *labels[i] = Caption(window, titles[i], "-", Vector2(110, y), Vector2(200, 30));
    }
}

// Puts the diagnostic rows on the left and the advice text on the right, both filled by the
// creator component, which RUN AGAIN calls.
void BuildSetup(GameObject* window) {
    auto* creator = window->AddComponent<Vantor::kx_DataBaseCreator>();
    GameObject* rows = Place(Child(window, "Rows", Rect::UI), kCentre, Vector2(-120, 20), Vector2(460, 320));
    creator->listHandler = List(rows, kDiagnosticRow);
    creator->LogText = Caption(window, "Advice", "", Vector2(240, 20), Vector2(300, 320));
    Press(window, "Run", "RUN AGAIN", Vector2(0, -190), Call(creator, &Vantor::kx_DataBaseCreator::RunDiagnostic));
}

}  // namespace

// The order matters: templates come before the lists that name them, the manager before the
// buttons that hold a handle to it, and the overlay and dialogs after the windows so they are
// drawn above them.
void BuildAdminPanel(engine::SceneBuildContext&) {
    RegisterTemplates();
    GameObject* root = GameObject::Create("Admin Panel");
    auto* manager = root->AddComponent<Vantor::kx_AdminWindowManager>();
    GameObject* canvas = Child(root, "Admin Canvas");
    widgets::ClickableCanvas(canvas);
    GameObject* body = Place(Child(canvas, "Windows", Rect::UI), kCentre, Vector2(0, -20), Vector2(900, 480));
    widgets::Fill(body, kPanel);

    // Each name serves as the window object's name, the key given to OpenWindow, the key in the
    // manager's list and, in capitals, the button's text. The index picks the builder below.
    const char* names[] = {"profile", "support", "stats", "setup"};
    for (int i = 0; i < 4; ++i) {
        GameObject* window = widgets::Hidden(Stretch(Child(body, names[i], Rect::UI)));
        Ref<Vantor::kx_AdminWindowManager> self(manager);
        const std::string name = names[i];
        // The open buttons hang on the canvas, not on the hidden windows. Their centres are x =
        // -300, -130, 40 and 210, so 160-wide buttons leave gaps of 10 and the last ends at 290,
        // short of BACK, which begins at 330.
        engine::ui::Button* open = Press(canvas, std::string("Open ") + names[i], engine::ToUpper(name),
                                         Vector2(-300.0f + 170.0f * static_cast<float>(i), 260), [self, name] {
                                             if (self) self->OpenWindow(name);
                                         });
        // The key here must equal the one the button's listener passes. The entry holds a pointer
        // to the window, so the contents added to it afterwards belong to the same window.
        manager->windows.push_back({name, window, open, true, Vantor::kx_EventHandler::UEvent{"onOpen"}});
        if (i == 0) BuildProfile(window, window->AddComponent<Vantor::kx_AdminUserPanel>());
        if (i == 1) BuildSupport(window);
        if (i == 2) BuildStats(window);
        if (i == 3) BuildSetup(window);
    }
    Press(canvas, "Back", "BACK", Vector2(380, 260), [] { engine::SceneManager::LoadScene("Login"); }, Vector2(100, 36));
    // The body spans y from -260 to 220, so the log line at -280, 28 high, fits just below it and
    // the button bar at 260 just above.
    manager->logText = Caption(canvas, "Log", "", Vector2(0, -280), Vector2(800, 28));
    GameObject* loading = widgets::Hidden(Stretch(Child(canvas, "Loading", Rect::UI)));
    widgets::Fill(loading, Color(0, 0, 0, 0.4f));
    manager->LoadingUI = loading;
    // Both dialogs are added after the loading overlay, so a dialog shown while loading is drawn
    // over the dimming.
    manager->confirmationWindow = BuildConfirmation(canvas);
    manager->confirmationWindowWithInput = BuildInputDialog(canvas);
}

// Ties the scene's name to its builder. The row templates are not registered here but at the start
// of the build.
void RegisterScenes() { engine::SceneManager::AddSceneToBuild(kAdminScene, BuildAdminPanel); }

}  // namespace content::admin
