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
#include "content/login/LoginWindowCalls.h"
#include "content/ui/FormWidgets.h"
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
using widgets::FormButton;
using widgets::FormCaption;
using widgets::FormInput;
using widgets::Label;
using widgets::Place;
using widgets::Rect;
using widgets::Stretch;

namespace {

// Anchor at the middle of the parent: offsets count from there, with positive y upwards, so titles
// have the largest y.
const Vector2 kCentre(0.5f, 0.5f);

// Adds the form component first, then hands it each widget as it is made. The fields have to be
// filled before the window first opens, because the component has no other source for them here.
void BuildSignUp(GameObject* window, Vantor::kx_Signwell* controller) {
    // Added while the window is hidden: Awake runs when it first opens, after the settings loaded.
    auto* form = window->AddComponent<Vantor::kx_SignUp>();
    form->Login = controller;
    FormCaption(window, "Title", "CREATE ACCOUNT", Vector2(0, 185), Vector2(400, 36));
    form->UserNameInput = FormInput(window, "User Name", Vector2(0, 145));
    // The e-mail input sits at (0, 0) inside its own row, and the row carries the real offset. At
    // y 105 it keeps the 40-unit step between the user name at 145 and the password at 65.
    GameObject* emailRow = Place(Child(window, "Email Row", Rect::UI), kCentre, Vector2(0, 105), Vector2(320, 34));
    form->EmailInput = FormInput(emailRow, "Email", Vector2(0, 0));
    form->PasswordInput = FormInput(window, "Password", Vector2(0, 65), true);
    form->RePasswordInput = FormInput(window, "Re Password", Vector2(0, 25), true);
    form->ReferralInput = FormInput(window, "Referral", Vector2(0, -15));

    // The rule captions are children of this row, so their offsets count from its centre, and
    // moving the row moves them together.
    GameObject* rules = Place(Child(window, "Password Rules", Rect::UI), kCentre, Vector2(0, -55), Vector2(480, 30));
    form->container = rules;
    form->lowercase = FormCaption(rules, "Lowercase", "a-z", Vector2(-180, 0), Vector2(100, 26));
    form->uppercase = FormCaption(rules, "Uppercase", "A-Z", Vector2(-80, 0), Vector2(100, 26));
    form->number = FormCaption(rules, "Number", "0-9", Vector2(20, 0), Vector2(100, 26));
    // Starts empty, unlike the three fixed captions beside it: the text is left to the holder of
    // the minCharacter pointer.
    form->minCharacter = FormCaption(rules, "Min Character", "", Vector2(160, 0), Vector2(180, 26));
    form->registerText = FormCaption(window, "Register Text", "", Vector2(0, -90));

    // The button's action can outlive the form, so it holds a weak reference and a late press does
    // nothing. A raw pointer would dangle there.
    Ref<Vantor::kx_SignUp> formRef(form);
    FormButton(window, "Sign Up", "SIGN UP", Vector2(0, -130), [formRef] {
        if (formRef) formRef->SignUp();
    });
    // Index 0 is the sign-in form. Going back only switches windows; nothing typed here is cleared
    // by this action.
    FormButton(window, "Back", "BACK", Vector2(0, -180), OpenWindow(controller, 0), Vector2(160, 36));
}

void BuildSignUpDone(GameObject* window, Vantor::kx_Signwell* controller) {
    auto* done = window->AddComponent<Vantor::kx_SucceedRegisterWindow>();
    // The two texts cover an account that still needs its e-mail verified and one that can be used
    // at once. Both are stored up front, while the caption they are meant for starts empty.
    done->emailVerificationMessage =
        "Your account has been created.\nCheck your inbox for the verification link, then sign in.";
    done->allSetMessage = "Your account has been created.\nYou can sign in now.";
    FormCaption(window, "Title", "ACCOUNT CREATED", Vector2(0, 100), Vector2(400, 40));
    done->indicationText = FormCaption(window, "Indication", "", Vector2(0, 30), Vector2(460, 80));
    FormButton(window, "Sign In", "SIGN IN", Vector2(0, -60), OpenWindow(controller, 0));
}

// Takes no controller, unlike the other windows: its one button calls Set on the prompt, and no
// button here switches windows.
void BuildNickPrompt(GameObject* window) {
    auto* prompt = window->AddComponent<Vantor::kx_NickNamePanel>();
    FormCaption(window, "Title", "CHOOSE A NICKNAME", Vector2(0, 130), Vector2(400, 40));
    prompt->descriptionText = FormCaption(window, "Description", "This name is shown to other players.", Vector2(0, 90));
    prompt->nicknameText = FormInput(window, "Nickname", Vector2(0, 40));
    prompt->referralText = FormInput(window, "Referral", Vector2(0, -10));
    Ref<Vantor::kx_NickNamePanel> promptRef(prompt);
    FormButton(window, "Set", "CONTINUE", Vector2(0, -70), [promptRef] {
        if (promptRef) promptRef->Set();
    });
}

// The dialog hangs directly on the canvas and starts hidden, outside the windows that are looked
// up by name. It can therefore be reached whichever of them is open.
void BuildDialog(GameObject* canvas, Vantor::kx_Signwell* controller) {
    GameObject* dialog = Place(widgets::Hidden(Child(canvas, "Dialog", Rect::UI)), kCentre, Vector2(0, 0),
                               Vector2(560, 240));
    widgets::Fill(dialog, Color(0.08f, 0.09f, 0.12f, 0.98f));
    auto* confirm = dialog->AddComponent<Vantor::Runtime::UI::kx_ConfirmationWindow>();
    engine::ui::Text* text = FormCaption(dialog, "Description", "", Vector2(0, 30), Vector2(520, 140));
    Ref<engine::ui::Text> textRef(text);
    // The confirmation window knows no text widget; it passes its description to this callback.
    // The caption is held weakly, so a description arriving after the caption is gone is dropped.
    confirm->setLabels = [textRef](const std::string& description) {
        if (textRef) textRef->SetText(description);
    };
    Ref<Vantor::Runtime::UI::kx_ConfirmationWindow> confirmRef(confirm);
    FormButton(dialog, "Ok", "OK", Vector2(0, -80), [confirmRef] {
        if (confirmRef) confirmRef->Accept();
    }, Vector2(160, 40));
    // Handed over last, once the caption callback and the OK button are in place, so the
    // controller receives a complete dialog.
    controller->dialogWindow = confirm;
}

}  // namespace

// Needs a live controller and windows whose objects already exist, since it only looks them up by
// name. A name that is not found skips just that window's content, and the dialog is built in any
// case.
void BuildRegisterWindows(GameObject* canvas, Vantor::kx_Signwell* controller, Vantor::kx_SignwellUI* windows) {
    if (GameObject* signIn = windows->GetWindowObject("signin")) {
        // Index 1 is the sign-up form, whose BACK button leads to index 0 again, so the two forms
        // link to each other.
        FormButton(signIn, "Sign Up", "CREATE ACCOUNT", Vector2(0, -110), OpenWindow(controller, 1), Vector2(220, 40));
        BuildProviderButtons(signIn, controller->gameObject());
    }
    if (GameObject* signUp = windows->GetWindowObject("signup")) BuildSignUp(signUp, controller);
    if (GameObject* done = windows->GetWindowObject("signup-done")) BuildSignUpDone(done, controller);
    if (GameObject* nick = windows->GetWindowObject("nick-input")) BuildNickPrompt(nick);
    BuildDialog(canvas, controller);
}

}  // namespace content::login
