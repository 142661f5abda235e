/*
 * Fills sign-in windows that already exist but are empty, fetching each from the window switcher
 * by name and skipping those it lacks. Every window's logic sits in a component that receives the
 * input fields, and the buttons either call that component or open another window by number. Those
 * numbers are positions in the switcher's list: 0 is the sign-in form, 3 the account summary and 6
 * the reset request, so reordering that list would misdirect the buttons here.
 */
#include "content/login/AccountMailWindows.h"

#include "accounts/auth/kx_ChangePassword.h"
#include "accounts/auth/kx_NoVerifiedAccountWindow.h"
#include "accounts/auth/kx_ResetPassword.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellUI.h"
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

const Vector2 kCentre(0.5f, 0.5f);

void BuildNotVerified(GameObject* window, Vantor::kx_Signwell* controller) {
    // Added while the window is hidden: it sets itself up each time the window opens.
    auto* verify = window->AddComponent<Vantor::kx_NoVerifiedAccountWindow>();
    FormCaption(window, "Title", "VERIFY YOUR E-MAIL", Vector2(0, 150), Vector2(400, 40));
    FormCaption(window, "Message", "Your account is not active yet.\nOpen the link of the mail we sent you, then sign in.",
            Vector2(0, 95), Vector2(460, 60));
    verify->emailInput = FormInput(window, "Email", Vector2(0, 30));
    // The component still gets a real input field to work with, but the player never sees it
    // because its object is switched off at once.
    verify->emailInput->gameObject()->SetActive(false);
    GameObject* resend = Place(Child(window, "Resend UI", Rect::UI), kCentre, Vector2(0, -30), Vector2(300, 44));
    verify->resentUI = resend;
    verify->reSendButton = FormButton(resend, "Resend", "RESEND EMAIL", Vector2(0, 0), CallOn(verify, &Vantor::kx_NoVerifiedAccountWindow::ResendEmail),
                                  Vector2(220, 40));
    // Takes the same spot as the resend group and starts hidden, so the component can swap the two
    // without moving anything.
    GameObject* wait = widgets::Hidden(Place(Child(window, "Wait UI", Rect::UI), kCentre, Vector2(0, -30), Vector2(460, 44)));
    FormCaption(wait, "Text", "Email sent. You can ask for another one in a minute.", Vector2(0, 0), Vector2(460, 30));
    verify->waitResentUI = wait;
    FormButton(window, "Back", "BACK", Vector2(0, -100), OpenWindow(controller, 0), Vector2(160, 36));
}

// This window is reached from the account summary, so its Back returns to window 3 and not to the
// sign-in form.
void BuildChangePassword(GameObject* window, Vantor::kx_Signwell* controller) {
    auto* form = window->AddComponent<Vantor::kx_ChangePassword>();
    form->Login = controller;
    FormCaption(window, "Title", "CHANGE PASSWORD", Vector2(0, 150), Vector2(400, 40));
    // The last argument masks the text; it is set on all three fields here. The fields step down
    // by 45, from 95 to 5.
    form->CurrentPassInput = FormInput(window, "Current Password", Vector2(0, 95), true);
    form->NewPassInput = FormInput(window, "New Password", Vector2(0, 50), true);
    form->ReNewPassInput = FormInput(window, "Re New Password", Vector2(0, 5), true);
    FormButton(window, "Change", "CHANGE", Vector2(0, -55), CallOn(form, &Vantor::kx_ChangePassword::ResetPassword));
    FormButton(window, "Back", "BACK", Vector2(0, -110), OpenWindow(controller, 3), Vector2(160, 36));
}

void BuildResetWindows(GameObject* request, GameObject* keyEntry, Vantor::kx_Signwell* controller) {
    // One component for both windows: the request's login name stays for the key entry.
    auto* reset = request->AddComponent<Vantor::kx_ResetPassword>();
    reset->Login = controller;
    FormCaption(request, "Title", "FORGOT PASSWORD", Vector2(0, 150), Vector2(400, 40));
    FormCaption(request, "Message", "We mail a reset key to the address of your account.", Vector2(0, 110),
                Vector2(460, 30));
    // These two fields and the three of the key entry belong to the same component, although they
    // lie in different windows.
    reset->UsernameInput = FormInput(request, "User Name", Vector2(0, 60));
    reset->EmailInput = FormInput(request, "Email", Vector2(0, 15));
    FormButton(request, "Send", "SEND KEY", Vector2(0, -45), CallOn(reset, &Vantor::kx_ResetPassword::SendEmail));
    FormButton(request, "Back", "BACK", Vector2(0, -100), OpenWindow(controller, 0), Vector2(160, 36));

    FormCaption(keyEntry, "Title", "RESET PASSWORD", Vector2(0, 150), Vector2(400, 40));
    // The key stays readable while it is typed; only the two password fields below it are masked.
    reset->KeyInput = FormInput(keyEntry, "Key", Vector2(0, 95));
    reset->NewPassInput = FormInput(keyEntry, "New Password", Vector2(0, 50), true);
    reset->ReNewPassInput = FormInput(keyEntry, "Re New Password", Vector2(0, 5), true);
    FormButton(keyEntry, "Change", "SET PASSWORD", Vector2(0, -55), CallOn(reset, &Vantor::kx_ResetPassword::ChangePassword));
    // Goes one step back, to the request window 6, so another key can be asked for; the request's
    // own Back leads to the sign-in form.
    FormButton(keyEntry, "Back", "BACK", Vector2(0, -110), OpenWindow(controller, 6), Vector2(160, 36));
}

}  // namespace

// Must run after the switcher's windows have been created, since it only looks them up. Each
// lookup is tested on its own, so a missing window costs just its own content.
void BuildAccountMailWindows(Vantor::kx_Signwell* controller, Vantor::kx_SignwellUI* windows) {
    if (GameObject* signIn = windows->GetWindowObject("signin"))
        FormButton(signIn, "Forgot Password", "FORGOT PASSWORD?", Vector2(175, -5), OpenWindow(controller, 6), Vector2(150, 30));
    if (GameObject* verify = windows->GetWindowObject("verify")) BuildNotVerified(verify, controller);
    if (GameObject* change = windows->GetWindowObject("change-password")) BuildChangePassword(change, controller);
    GameObject* request = windows->GetWindowObject("reset-request");
    GameObject* keyEntry = windows->GetWindowObject("reset-key");
    // Both windows are required together because one component holds the fields of both.
    if (request && keyEntry) BuildResetWindows(request, keyEntry, controller);
}

}  // namespace content::login
