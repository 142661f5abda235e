// The registration parts of the sign-in scene: the sign-up form (window 1, opened from the
// sign-in form), the registration-done window (4), the nickname prompt of an outside identity
// (8) and the message dialog that names the sign-in owning a taken e-mail.
#include "content/login/RegisterWindows.h"

#include "accounts/auth/kx_NickNamePanel.h"
#include "accounts/auth/kx_SignUp.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellUI.h"
#include "accounts/auth/kx_SucceedRegisterWindow.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace content::login {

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

const Vector2 kCentre(0.5f, 0.5f);

engine::ui::Text* Caption(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                          Vector2 size = Vector2(420, 30)) {
    engine::ui::Text* label = Label(parent, name, Rect::UI, text);
    Place(label->gameObject(), kCentre, pos, size);
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    return label;
}

// With `secret` set the content type becomes Password, which masks what is typed; both password
// fields of the sign-up form use it.
engine::ui::InputField* Input(GameObject* parent, const std::string& name, Vector2 pos, bool secret = false) {
    GameObject* field = Place(Child(parent, name, Rect::UI), kCentre, pos, Vector2(320, 34));
    widgets::Fill(field, Color(1, 1, 1, 0.12f));
    auto* input = field->AddComponent<engine::ui::InputField>();
    input->SetTextComponent(Stretch(Label(field, "Text", Rect::UI)->gameObject())->GetComponent<engine::ui::Text>());
    if (secret) input->SetContentType(engine::ui::InputField::ContentType::Password);
    return input;
}

// Returns nothing, as no component in these windows has to keep hold of its button.
void Button(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
            std::function<void()> action, Vector2 size = Vector2(200, 40)) {
    engine::ui::Button* button = widgets::MakeButton(parent, name, text, std::move(action));
    Place(button->gameObject(), kCentre, pos, size);
}

// Window numbers follow the order in which the switcher's windows were registered: 0 is the
// sign-in form, 1 the sign-up form.
std::function<void()> Open(Vantor::kx_Signwell* controller, int window) {
    Ref<Vantor::kx_Signwell> self(controller);
    return [self, window] {
        if (self) self->ChangePanel(window);
    };
}

// The inputs step down by 40 from 145: user name 145, e-mail 105, password 65, repeat 25, referral
// -15. At a height of 34 they keep 6 between them, and the rules line follows at -55. A further
// field means moving everything below it.
void BuildSignUp(GameObject* window, Vantor::kx_Signwell* controller) {
    // Added while the window is hidden: Awake runs when it first opens, after the settings loaded.
    auto* form = window->AddComponent<Vantor::kx_SignUp>();
    form->Login = controller;
    Caption(window, "Title", "CREATE ACCOUNT", Vector2(0, 185), Vector2(400, 36));
    form->UserNameInput = Input(window, "User Name", Vector2(0, 145));
    // The e-mail input fills a row of its own with the same size, so switching off its parent
    // removes the e-mail field alone and leaves the rest of the window.
    GameObject* emailRow = Place(Child(window, "Email Row", Rect::UI), kCentre, Vector2(0, 105), Vector2(320, 34));
    form->EmailInput = Input(emailRow, "Email", Vector2(0, 0));
    form->PasswordInput = Input(window, "Password", Vector2(0, 65), true);
    form->RePasswordInput = Input(window, "Re Password", Vector2(0, 25), true);
    form->ReferralInput = Input(window, "Referral", Vector2(0, -15));

    GameObject* rules = Place(Child(window, "Password Rules", Rect::UI), kCentre, Vector2(0, -55), Vector2(480, 30));
    // The parent of all four rule labels, so hiding it hides them together. The form also gets
    // each label separately, to mark single rules.
    form->container = rules;
    form->lowercase = Caption(rules, "Lowercase", "a-z", Vector2(-180, 0), Vector2(100, 26));
    form->uppercase = Caption(rules, "Uppercase", "A-Z", Vector2(-80, 0), Vector2(100, 26));
    form->number = Caption(rules, "Number", "0-9", Vector2(20, 0), Vector2(100, 26));
    // Created empty, unlike the three fixed labels beside it, because the required length is not
    // known here.
    form->minCharacter = Caption(rules, "Min Character", "", Vector2(160, 0), Vector2(180, 26));
    form->registerText = Caption(window, "Register Text", "", Vector2(0, -90));

    Ref<Vantor::kx_SignUp> formRef(form);
    Button(window, "Sign Up", "SIGN UP", Vector2(0, -130), [formRef] {
        if (formRef) formRef->SignUp();
    });
    Button(window, "Back", "BACK", Vector2(0, -180), Open(controller, 0), Vector2(160, 36));
}

// Supplies both wordings, with and without the e-mail step, and leaves the choice to the
// component. The label is 80 high because each message has two lines.
void BuildSignUpDone(GameObject* window, Vantor::kx_Signwell* controller) {
    auto* done = window->AddComponent<Vantor::kx_SucceedRegisterWindow>();
    done->emailVerificationMessage =
        "Your account has been created.\nCheck your inbox for the verification link, then sign in.";
    done->allSetMessage = "Your account has been created.\nYou can sign in now.";
    Caption(window, "Title", "ACCOUNT CREATED", Vector2(0, 100), Vector2(400, 40));
    done->indicationText = Caption(window, "Indication", "", Vector2(0, 30), Vector2(460, 80));
    Button(window, "Sign In", "SIGN IN", Vector2(0, -60), Open(controller, 0));
}

// Has no way back: the one button calls Set, which reads the two inputs handed over here. The
// controller is not needed, so it is not passed in.
void BuildNickPrompt(GameObject* window) {
    auto* prompt = window->AddComponent<Vantor::kx_NickNamePanel>();
    Caption(window, "Title", "CHOOSE A NICKNAME", Vector2(0, 130), Vector2(400, 40));
    prompt->descriptionText = Caption(window, "Description", "This name is shown to other players.", Vector2(0, 90));
    prompt->nicknameText = Input(window, "Nickname", Vector2(0, 40));
    prompt->referralText = Input(window, "Referral", Vector2(0, -10));
    Ref<Vantor::kx_NickNamePanel> promptRef(prompt);
    Button(window, "Set", "CONTINUE", Vector2(0, -70), [promptRef] {
        if (promptRef) promptRef->Set();
    });
}

// A child of the canvas and not of the window panel, so it can appear over whichever sign-in
// window is open and does not animate with the panel.
void BuildDialog(GameObject* canvas, Vantor::kx_Signwell* controller) {
    GameObject* dialog = Place(widgets::Hidden(Child(canvas, "Dialog", Rect::UI)), kCentre, Vector2(0, 0),
                               Vector2(560, 240));
    widgets::Fill(dialog, Color(0.08f, 0.09f, 0.12f, 0.98f));
    auto* confirm = dialog->AddComponent<Vantor::Runtime::UI::kx_ConfirmationWindow>();
    engine::ui::Text* text = Caption(dialog, "Description", "", Vector2(0, 30), Vector2(520, 140));
    Ref<engine::ui::Text> textRef(text);
    // The confirmation window passes its description to this callback and does not need to know
    // the text widget; if the label is gone, the message is dropped.
    confirm->setLabels = [textRef](const std::string& description) {
        if (textRef) textRef->SetText(description);
    };
    Ref<Vantor::Runtime::UI::kx_ConfirmationWindow> confirmRef(confirm);
    Button(dialog, "Ok", "OK", Vector2(0, -80), [confirmRef] {
        if (confirmRef) confirmRef->Accept();
    }, Vector2(160, 40));
    // The controller keeps the window so that it can open the dialog with a message later.
    controller->dialogWindow = confirm;
}

}  // namespace

// Fills windows that already exist, found by name. A name the switcher does not know gives null
// and that part is skipped without a message, so the names must match those registered in
// BuildWindows. `windows` itself must not be null.
void BuildRegisterWindows(GameObject* canvas, Vantor::kx_Signwell* controller, Vantor::kx_SignwellUI* windows) {
    if (GameObject* signIn = windows->GetWindowObject("signin")) {
        // Fits between what is already there and the provider row: SIGN IN ends at -82, this
        // button spans -90 to -130, and the provider buttons start at -143.
        Button(signIn, "Sign Up", "CREATE ACCOUNT", Vector2(0, -110), Open(controller, 1), Vector2(220, 40));
        BuildProviderButtons(signIn, controller->gameObject());
    }
    if (GameObject* signUp = windows->GetWindowObject("signup")) BuildSignUp(signUp, controller);
    if (GameObject* done = windows->GetWindowObject("signup-done")) BuildSignUpDone(done, controller);
    if (GameObject* nick = windows->GetWindowObject("nick-input")) BuildNickPrompt(nick);
    BuildDialog(canvas, controller);
}

}  // namespace content::login
