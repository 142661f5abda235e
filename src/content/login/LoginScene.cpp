// The sign-in scene "Login": the controller with its stop screens, status line and fade; the
// window switcher with the sign-in form (0), the account summary (3), the lock-out screen (9)
// and the panels the registration, verification and password windows fill; the loading window,
// the guest button, the language and region selectors and, as the canvas's last child, the
// banned screen of the ban system.
#include "content/login/LoginScene.h"

#include "accounts/auth/kx_AccountDelectionWindow.h"
#include "accounts/auth/kx_BanSystem.h"
#include "accounts/auth/kx_LoginBlockScreen.h"
#include "accounts/auth/kx_PasswordField.h"
#include "accounts/auth/kx_SignIn.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "accounts/auth/kx_SignwellUI.h"
#include "accounts/auth/kx_SuccedLoginWindow.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_SignwellSecurity.h"
#include "content/login/AccountMailWindows.h"
#include "content/login/SupportWindow.h"
#include "content/login/RegisterWindows.h"
#include "content/login/LoginWindowCalls.h"
#include "content/ui/FormWidgets.h"
#include "content/ui/Widgets.h"
#include "foundation/localization/kx_LanguageSelector.h"
#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace content::login {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using widgets::Child;
using widgets::FormCaption;
using widgets::Label;
using widgets::Place;
using widgets::Rect;
using widgets::Stretch;
using Vantor::kx_Signwell;

namespace {

// Used as the anchor, so offsets count from the middle of the parent, with positive y upwards.
const Vector2 kCentre(0.5f, 0.5f);
const Color kPanel(0.06f, 0.07f, 0.09f, 0.94f);

// A full-screen panel under `parent`, hidden.
GameObject* Screen(GameObject* parent, const std::string& name, const Color& colour) {
    // Stretched and hidden before it is returned, so callers can fill it without it showing. The
    // fill covers the whole area; with an alpha of 1 it conceals everything drawn before it.
    GameObject* screen = widgets::Hidden(Stretch(Child(parent, name, Rect::UI)));
    widgets::Fill(screen, colour);
    return screen;
}

engine::ui::Button* Press(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                          std::function<void()> action, Vector2 size = Vector2(220, 44)) {
    // The action is moved on, not copied. The default of 220 by 44 serves the main buttons; the
    // secondary ones pass a smaller size.
    return widgets::FormButton(parent, name, text, pos, std::move(action), size);
}

engine::ui::InputField* Field(GameObject* parent, const std::string& name, Vector2 pos) {
    // Always makes a readable field, since the masking argument is false; the sign-in form turns
    // its password field into a masked one itself.
    return widgets::FormInput(parent, name, pos, false, Vector2(320, 40));
}

// Builds window 0 and returns its form component, because the account summary has to be linked to
// it.
Vantor::kx_SignIn* BuildSignInWindow(GameObject* window, kx_Signwell* controller) {
    auto* form = window->AddComponent<Vantor::kx_SignIn>();
    form->Login = controller;
    FormCaption(window, "Title", "SIGN IN", Vector2(0, 150), Vector2(400, 40));
    form->UserNameInput = Field(window, "User Name", Vector2(0, 90));
    engine::ui::InputField* password = Field(window, "Password", Vector2(0, 40));
    password->SetContentType(engine::ui::InputField::ContentType::Password);
    form->PasswordInput = password;

    // The show and hide logic sits on the password field's own object and works on that same
    // field.
    auto* eye = password->gameObject()->AddComponent<Vantor::kx_PasswordField>();
    eye->inputField = password;
    eye->HideIcon = engine::ui::BuiltinSprites::Get(engine::ui::BuiltinSprites::kCircle);
    eye->VisibleIcon = engine::ui::BuiltinSprites::Get(engine::ui::BuiltinSprites::kSquare);
    Ref<Vantor::kx_PasswordField> eyeRef(eye);
    // A child of the field, anchored to the middle of its right edge, so it moves along with the
    // field. The text is empty because an icon takes its place.
    engine::ui::Button* show = widgets::MakeButton(password->gameObject(), "Show Password", "", [eyeRef] {
        if (eyeRef) eyeRef->Switch();
    });
    Place(show->gameObject(), Vector2(1, 0.5f), Vector2(24, 0), Vector2(36, 36));
    // Points at the button's own image, so the button has to exist first; a change of icon then
    // shows on the button itself.
    eye->iconImg = show->gameObject()->GetComponent<engine::ui::Image>();

    GameObject* remember = Place(Child(window, "Remember", Rect::UI), kCentre, Vector2(-90, -5), Vector2(30, 30));
    widgets::Fill(remember, Color(1, 1, 1, 0.2f));
    auto* toggle = remember->AddComponent<engine::ui::Toggle>();
    GameObject* check = Stretch(Child(remember, "Checkmark", Rect::UI));
    // As the toggle's graphic, the check mark is visible only while the toggle is on.
    toggle->SetGraphic(widgets::Fill(check, Color(0.3f, 0.8f, 0.4f, 1)));
    form->RememberToggle = toggle;
    Place(Label(window, "Remember Label", Rect::UI, "Remember me")->gameObject(), kCentre, Vector2(40, -5),
          Vector2(200, 30));

    Ref<Vantor::kx_SignIn> formRef(form);
    Press(window, "Sign In", "SIGN IN", Vector2(0, -60), [formRef] {
        if (formRef) formRef->DoSignIn();
    });
    return form;
}

// Builds window 3 and links it into the sign-in form, which is written to without a test, so the
// form must already exist.
void BuildSummaryWindow(GameObject* window, kx_Signwell* controller, Vantor::kx_SignIn* form) {
    auto* summary = window->AddComponent<Vantor::kx_SuccedLoginWindow>();
    form->succedWindow = summary;
    FormCaption(window, "Title", "SIGNED IN", Vector2(0, 170), Vector2(400, 40));
    // Each name is both the object's name and the key under which its label is stored, so the
    // component can find a label by key; renaming one breaks that match.
    const char* names[] = {"username", "kills", "deaths", "score", "playtime", "clan"};
    // The rows run 125, 93, 61, 29, -3 and -35. They are 30 high at a step of 32, and the last one
    // ends above the buttons at -80.
    float y = 125;
    for (const char* name : names) {
        engine::ui::Text* label = FormCaption(window, name, "", Vector2(0, y), Vector2(420, 30));
        summary->Texts.push_back({name, label});
        y -= 32;
    }
    engine::ui::Button* admin = Press(window, "Admin Panel", "ADMIN PANEL", Vector2(-120, -80),
                                      CallOn(controller, &kx_Signwell::LoadAdminPanel), Vector2(200, 40));
    summary->adminObjects.push_back(admin->gameObject());
    // The game object is stored instead of the button component, so the whole button can be
    // switched on or off. It opens window 5, "change-password" in the list of BuildWindows.
    summary->changePass = Press(window, "Change Password", "CHANGE PASSWORD", Vector2(120, -80), OpenWindow(controller, 5),
                                Vector2(200, 40))
                              ->gameObject();
    Press(window, "Continue", "CONTINUE", Vector2(0, -130), CallOn(controller, &kx_Signwell::Continue));
    Press(window, "Sign Out", "SIGN OUT", Vector2(-120, -180), CallOn(controller, &kx_Signwell::SignOut),
          Vector2(200, 40));

    // The deletion window, opened from the summary.
    GameObject* deletion = Place(widgets::Hidden(Child(window, "Delete Account Window", Rect::UI)), kCentre,
                                 Vector2(0, 0), Vector2(460, 260));
    // The box is centred and reaches from y 130 down to -130. Created after the admin and password
    // buttons, it draws over them while it is open, and its almost opaque fill hides them.
    widgets::Fill(deletion, Color(0.15f, 0.03f, 0.03f, 0.97f));
    FormCaption(deletion, "Title", "Type this to delete your account:", Vector2(0, 90), Vector2(420, 30));
    auto* confirm = deletion->AddComponent<Vantor::kx_AccountDelectionWindow>();
    // Created empty: the text to be typed is supplied at run time, not by this builder.
    confirm->verificationText = FormCaption(deletion, "Key", "", Vector2(0, 50), Vector2(420, 34));
    confirm->verificationInput = Field(deletion, "Confirmation", Vector2(0, 0));
    Ref<Vantor::kx_AccountDelectionWindow> confirmRef(confirm);
    confirm->deleteButton = Press(deletion, "Delete", "DELETE", Vector2(-100, -70), [confirmRef] {
        if (confirmRef) confirmRef->ConfirmDeletion();
    }, Vector2(160, 40));
    Ref<GameObject> deletionRef(deletion);
    // Cancel only hides the box and calls nothing on the confirmation component.
    Press(deletion, "Cancel", "CANCEL", Vector2(100, -70), [deletionRef] {
        if (deletionRef) deletionRef->SetActive(false);
    }, Vector2(160, 40));
    Ref<kx_Signwell> self(controller);
    // The box is closed before signing out. Its own active flag would otherwise stay set, and it
    // would be open again the next time the summary is shown.
    confirm->onAccountDelete.Add(controller, [self, deletionRef] {
        if (deletionRef) deletionRef->SetActive(false);
        if (self) self->SignOut();
    });
    Press(window, "Delete Account", "DELETE ACCOUNT", Vector2(120, -180), [deletionRef] {
        if (deletionRef) deletionRef->SetActive(true);
    }, Vector2(200, 40));
}

// Builds window 9. The counter and the Continue button are handed to the blocking component, and
// Continue leads back to the sign-in form, window 0.
void BuildLockoutWindow(GameObject* window, kx_Signwell* controller) {
    FormCaption(window, "Title", "TOO MANY ATTEMPTS", Vector2(0, 80), Vector2(420, 40));
    FormCaption(window, "Message", "Sign-in is locked for a while.", Vector2(0, 40), Vector2(420, 30));
    auto* block = window->AddComponent<Vantor::kx_LoginBlockScreen>();
    block->countText = FormCaption(window, "Count", "", Vector2(0, 0), Vector2(200, 40));
    block->continueButton = Press(window, "Continue", "CONTINUE", Vector2(0, -60), OpenWindow(controller, 0));
}

// Creates the switcher with its ten windows inside one shared panel. Only three are filled here;
// the others are stored empty for the builders that BuildLogin runs afterwards.
void BuildWindows(GameObject* canvas, kx_Signwell* controller) {
    GameObject* auth = widgets::Hidden(Stretch(Child(canvas, "Auth UI", Rect::UI)));
    // The switcher sits on the object it also holds as authUI, which starts hidden. Searches for
    // it must therefore include inactive objects.
    auto* switcher = auth->AddComponent<Vantor::kx_SignwellUI>();
    switcher->authUI = auth;
    GameObject* panel = Place(Child(auth, "Window Panel", Rect::UI), kCentre, Vector2(0, 0), Vector2(520, 420));
    widgets::Fill(panel, kPanel);
    // The animator is on the panel around all windows, so one animation serves whichever window is
    // open.
    auto* animator = panel->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::Load(Vantor::kx_SignwellUI::kPanelAnimator));
    switcher->PanelAnim = animator;

    // The order is a contract: the position is the number that OpenWindow takes, and the name is
    // the key for GetWindowObject. For example, "reset-request" at position 6 is what the
    // forgot-password button opens with 6. New names belong at the end, and the loop bound has to
    // follow.
    const char* names[] = {"signin", "signup", "verify", "account", "signup-done", "change-password",
                           "reset-request", "reset-key", "nick-input", "lockout"};
    // Set in the pass for window 0 and used in the pass for window 3, so the sign-in form must
    // come before the summary in the list.
    Vantor::kx_SignIn* form = nullptr;
    for (int i = 0; i < 10; ++i) {
        GameObject* window = widgets::Hidden(Stretch(Child(panel, names[i], Rect::UI)));
        switcher->windows.push_back({names[i], window, Vantor::kx_EventHandler::UEvent{"onOpen"}});
        if (i == 0) form = BuildSignInWindow(window, controller);
        if (i == 3) BuildSummaryWindow(window, controller, form);
        if (i == 9) BuildLockoutWindow(window, controller);
    }

    // A child of the auth root and not of the panel, so it stays in place when windows switch and
    // disappears together with the whole sign-in interface.
    GameObject* language = Place(engine::ui::CreateUIObject("Language", auth), Vector2(1, 1), Vector2(-120, -30),
                                 Vector2(200, 40));
    // The dropdown object needs a graphic of its own to be drawn and to receive presses.
    language->AddComponent<engine::ui::Image>();
    auto* dropdown = language->AddComponent<engine::ui::Dropdown>();
    dropdown->SetCaptionText(Label(language, "Caption", Rect::UI));
    language->AddComponent<Vantor::kx_LanguageSelector>()->dropdown = dropdown;
    switcher->language = language;
}

// The component sits on the holder, which stays active, while only the inner panel is hidden. On
// the panel itself it would be inactive along with it.
void BuildLoadingWindow(GameObject* canvas) {
    GameObject* holder = Stretch(Child(canvas, "Loading Window", Rect::UI));
    auto* loading = holder->AddComponent<Vantor::kx_SignwellLoadingWindow>();
    GameObject* content = widgets::Hidden(Stretch(Child(holder, "Panel", Rect::UI)));
    widgets::Fill(content, Color(0, 0, 0, 0.6f));
    content->AddComponent<engine::Animator>()->SetController(
        engine::AnimatorController::Load(Vantor::kx_SignwellUI::kPanelAnimator));
    // The hiding is animated, which is why the panel received an animator of its own above.
    loading->animatedHide = true;
    loading->content = content;
    loading->middleText = Label(content, "Text", Rect::UI);
    Stretch(loading->middleText->gameObject());
    loading->middleText->alignment = engine::ui::TextAnchor::MiddleCenter;
    loading->middleText->supportRichText = true;
}

// Builds the three full-screen stops and hands each root to the controller. All start hidden, and
// with opaque fills they conceal the windows created before them.
void BuildStopScreens(GameObject* canvas, kx_Signwell* controller, Vantor::kx_SignIn* form) {
    GameObject* outdated = Screen(canvas, "Outdated UI", Color(0.05f, 0.05f, 0.08f, 1));
    FormCaption(outdated, "Title", "UPDATE REQUIRED", Vector2(0, 60), Vector2(500, 40));
    // Left empty here; the controller holds the label so that the text can be set when the screen
    // is needed.
    controller->outdatedText = FormCaption(outdated, "Versions", "", Vector2(0, 10), Vector2(500, 30));
    Press(outdated, "Store", "OPEN STORE", Vector2(0, -50), CallOn(controller, &kx_Signwell::OpenPlayStoreLink));
    controller->OutdatedUI = outdated;

    GameObject* maintenance = Screen(canvas, "Maintainance UI", Color(0.05f, 0.05f, 0.08f, 1));
    FormCaption(maintenance, "Title", "SERVER MAINTENANCE", Vector2(0, 40), Vector2(500, 40));
    FormCaption(maintenance, "Message", "The servers are under maintenance, please come back later.", Vector2(0, 0),
            Vector2(600, 30));
    Press(maintenance, "Quit", "QUIT", Vector2(0, -60), CallOn(controller, &kx_Signwell::QuitGame));
    controller->MaintainanceUI = maintenance;

    GameObject* none = Screen(canvas, "No Connection UI", Color(0.05f, 0.05f, 0.08f, 1));
    FormCaption(none, "Title", "NO CONNECTION", Vector2(0, 80), Vector2(500, 40));
    controller->noConnectionText = FormCaption(none, "Message", "", Vector2(0, 25), Vector2(640, 60));
    // Retry is the one button here that goes to the sign-in form and not to the controller. The
    // test inside the callback also covers a form that was null from the start.
    Ref<Vantor::kx_SignIn> formRef(form);
    Press(none, "Retry", "RETRY", Vector2(-120, -50), [formRef] {
        if (formRef) formRef->NoConnection();
    });
    Press(none, "Play Offline", "PLAY OFFLINE", Vector2(120, -50), CallOn(controller, &kx_Signwell::OpenOfflineMode));
    controller->noConnectionUI = none;
}

void BuildBannedScreen(GameObject* canvas, Vantor::kx_BanSystem* bans) {
    // Full screen and opaque: nothing of the sign-in windows shows or takes a tap through it.
    GameObject* screen = Screen(canvas, "Banned UI", Color(0.08f, 0.02f, 0.02f, 1));
    FormCaption(screen, "Title", "ACCOUNT BANNED", Vector2(0, 120), Vector2(600, 50));
    bans->BannedText = FormCaption(screen, "Reason", "", Vector2(0, 40), Vector2(700, 40));
    bans->authorText = FormCaption(screen, "Author", "", Vector2(0, -10), Vector2(700, 40));
    // Both lines accept rich text, so markup in the reason or the author is rendered instead of
    // shown as plain characters.
    for (engine::ui::Text* text : {bans->BannedText.get(), bans->authorText.get()}) text->supportRichText = true;
    // Quits through the application directly, so the button works without the controller or the
    // ban component.
    Press(screen, "Quit", "QUIT", Vector2(0, -90), [] { engine::Application::Quit(); }, Vector2(200, 50));
    bans->BannedUI = screen;
}

}  // namespace

// Registers the account client under its name once; later builds of the scene find it and return
// early. The controller receives only the name, so this has to run before anything makes the
// client from it.
void RegisterTemplates() {
    if (engine::Templates::Has(kAccountClientTemplate)) return;
    engine::Templates::Register(kAccountClientTemplate, [](GameObject& root) { root.AddComponent<Vantor::kx_DataBase>(); });
}

// Builds the whole scene in a fixed order. The windows come first because the later builders look
// them up, and the canvas children follow from back to front, since each new one draws over those
// before it.
void BuildLogin(engine::SceneBuildContext&) {
    RegisterTemplates();
    GameObject* root = GameObject::Create("Signwell");
    auto* controller = root->AddComponent<kx_Signwell>();
    controller->accountClientTemplate = kAccountClientTemplate;
    root->AddComponent<Vantor::kx_SignwellSecurity>();

    GameObject* canvas = Child(root, "Sign-in Canvas");
    widgets::ClickableCanvas(canvas);
    BuildWindows(canvas, controller);
    // The argument true includes inactive objects. The switcher's object was hidden when it was
    // built, so a search of active objects alone would not find it.
    BuildRegisterWindows(canvas, controller, canvas->GetComponentInChildren<Vantor::kx_SignwellUI>(true));
    BuildAccountMailWindows(controller, canvas->GetComponentInChildren<Vantor::kx_SignwellUI>(true));
    // The form lies in a hidden window, so this search needs the inactive objects as well.
    Vantor::kx_SignIn* form = canvas->GetComponentInChildren<Vantor::kx_SignIn>(true);
    controller->SignIn = form;

    // Placed on the canvas and not in the auth interface, so its visibility does not follow the
    // windows; the controller gets the object to switch it separately.
    engine::ui::Button* guest = Press(canvas, "Guest Button", "PLAY AS GUEST", Vector2(0, -260),
                                      CallOn(controller, &kx_Signwell::PlayAsGuest));
    controller->GuestButton = guest->gameObject();
    controller->LogText = FormCaption(canvas, "Status", "", Vector2(0, -310), Vector2(700, 30));
    controller->LogText->supportRichText = true;

    GameObject* servers = Place(engine::ui::CreateUIObject("Servers", canvas), Vector2(0, 1), Vector2(120, -30),
                                Vector2(200, 40));
    servers->AddComponent<engine::ui::Image>();
    auto* regions = servers->AddComponent<engine::ui::Dropdown>();
    regions->SetCaptionText(Label(servers, "Caption", Rect::UI));
    // A dropdown reports its choice as an index, here Asia 0 up to South Africa 4, so changing the
    // order changes what a given value means.
    regions->AddOptions(std::vector<std::string>{"Asia", "Europe", "USA", "South America", "South Africa"});
    controller->ServersDropdown = regions;

    // While shown, this full-size image takes the presses meant for anything created before it.
    // The loading window and the stop screens come later, so they lie above it and stay usable.
    GameObject* blocker = Stretch(widgets::Hidden(Child(canvas, "Loading UI", Rect::UI)));
    widgets::Fill(blocker, Color(0, 0, 0, 0.3f));
    controller->LoadingUI = blocker;
    BuildLoadingWindow(canvas);
    BuildStopScreens(canvas, controller, form);

    GameObject* fade = Stretch(Child(canvas, "Fade", Rect::UI));
    widgets::Fill(fade, Color(0, 0, 0, 1));
    auto* group = fade->AddComponent<engine::ui::CanvasGroup>();
    // The black sheet covers the whole canvas, so it must let presses through; otherwise it would
    // block the interface even when faded out.
    group->blocksRaycasts = false;
    group->interactable = false;
    controller->FadeAlpha = group;

    // The ban component gets a root object of its own, so it stays active whatever happens to the
    // canvas or its screens.
    auto* bans = GameObject::Create("Ban System")->AddComponent<Vantor::kx_BanSystem>();
    controller->Ban = bans;
    BuildSupportWindow(canvas, controller);
    // Comes last so that neither the fade nor any window can draw over it.
    BuildBannedScreen(canvas, bans);
    // The settings can be absent, so the pointer is tested and "not set" is logged instead of a
    // path.
    const Vantor::kx_SignwellDataBase* settings = Vantor::kx_SignwellDataBase::Instance();
    engine::Debug::Log("Login scene: the account backend is " + (settings ? settings->PhpHostPath : std::string("not set")));
}

}  // namespace content::login
