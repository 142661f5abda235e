#include "content/login/AccountMailWindows.h"

#include "accounts/auth/kx_ChangePassword.h"
#include "accounts/auth/kx_NoVerifiedAccountWindow.h"
#include "accounts/auth/kx_ResetPassword.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellUI.h"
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
                          Vector2 size = Vector2(460, 30)) {
    engine::ui::Text* label = Label(parent, name, Rect::UI, text);
    Place(label->gameObject(), kCentre, pos, size);
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    return label;
}

engine::ui::InputField* Input(GameObject* parent, const std::string& name, Vector2 pos, bool secret = false) {
    GameObject* field = Place(Child(parent, name, Rect::UI), kCentre, pos, Vector2(320, 34));
    widgets::Fill(field, Color(1, 1, 1, 0.12f));
    auto* input = field->AddComponent<engine::ui::InputField>();
    input->SetTextComponent(Stretch(Label(field, "Text", Rect::UI)->gameObject())->GetComponent<engine::ui::Text>());
    if (secret) input->SetContentType(engine::ui::InputField::ContentType::Password);
    return input;
}

engine::ui::Button* Button(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                           std::function<void()> action, Vector2 size = Vector2(200, 40)) {
    engine::ui::Button* button = widgets::MakeButton(parent, name, text, std::move(action));
    Place(button->gameObject(), kCentre, pos, size);
    return button;
}

std::function<void()> Open(Vantor::kx_Signwell* controller, int window) {
    Ref<Vantor::kx_Signwell> self(controller);
    return [self, window] {
        if (self) self->ChangePanel(window);
    };
}

template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    Ref<T> self(component);
    return [self, method] {
        if (T* live = self.get()) (live->*method)();
    };
}

void BuildNotVerified(GameObject* window, Vantor::kx_Signwell* controller) {
    // Added while the window is hidden: it sets itself up each time the window opens.
    auto* verify = window->AddComponent<Vantor::kx_NoVerifiedAccountWindow>();
    Caption(window, "Title", "VERIFY YOUR E-MAIL", Vector2(0, 150), Vector2(400, 40));
    Caption(window, "Message", "Your account is not active yet.\nOpen the link of the mail we sent you, then sign in.",
            Vector2(0, 95), Vector2(460, 60));
    verify->emailInput = Input(window, "Email", Vector2(0, 30));
    verify->emailInput->gameObject()->SetActive(false);
    GameObject* resend = Place(Child(window, "Resend UI", Rect::UI), kCentre, Vector2(0, -30), Vector2(300, 44));
    verify->resentUI = resend;
    verify->reSendButton = Button(resend, "Resend", "RESEND EMAIL", Vector2(0, 0), Call(verify, &Vantor::kx_NoVerifiedAccountWindow::ResendEmail),
                                  Vector2(220, 40));
    GameObject* wait = widgets::Hidden(Place(Child(window, "Wait UI", Rect::UI), kCentre, Vector2(0, -30), Vector2(460, 44)));
    Caption(wait, "Text", "Email sent. You can ask for another one in a minute.", Vector2(0, 0));
    verify->waitResentUI = wait;
    Button(window, "Back", "BACK", Vector2(0, -100), Open(controller, 0), Vector2(160, 36));
}

void BuildChangePassword(GameObject* window, Vantor::kx_Signwell* controller) {
    auto* form = window->AddComponent<Vantor::kx_ChangePassword>();
    form->Login = controller;
    Caption(window, "Title", "CHANGE PASSWORD", Vector2(0, 150), Vector2(400, 40));
    form->CurrentPassInput = Input(window, "Current Password", Vector2(0, 95), true);
    form->NewPassInput = Input(window, "New Password", Vector2(0, 50), true);
    form->ReNewPassInput = Input(window, "Re New Password", Vector2(0, 5), true);
    Button(window, "Change", "CHANGE", Vector2(0, -55), Call(form, &Vantor::kx_ChangePassword::ResetPassword));
    Button(window, "Back", "BACK", Vector2(0, -110), Open(controller, 3), Vector2(160, 36));
}

void BuildResetWindows(GameObject* request, GameObject* keyEntry, Vantor::kx_Signwell* controller) {
    // One component for both windows: the request's login name stays for the key entry.
    auto* reset = request->AddComponent<Vantor::kx_ResetPassword>();
    reset->Login = controller;
    Caption(request, "Title", "FORGOT PASSWORD", Vector2(0, 150), Vector2(400, 40));
    Caption(request, "Message", "We mail a reset key to the address of your account.", Vector2(0, 110));
    reset->UsernameInput = Input(request, "User Name", Vector2(0, 60));
    reset->EmailInput = Input(request, "Email", Vector2(0, 15));
    Button(request, "Send", "SEND KEY", Vector2(0, -45), Call(reset, &Vantor::kx_ResetPassword::SendEmail));
    Button(request, "Back", "BACK", Vector2(0, -100), Open(controller, 0), Vector2(160, 36));

    Caption(keyEntry, "Title", "RESET PASSWORD", Vector2(0, 150), Vector2(400, 40));
    reset->KeyInput = Input(keyEntry, "Key", Vector2(0, 95));
    reset->NewPassInput = Input(keyEntry, "New Password", Vector2(0, 50), true);
    reset->ReNewPassInput = Input(keyEntry, "Re New Password", Vector2(0, 5), true);
    Button(keyEntry, "Change", "SET PASSWORD", Vector2(0, -55), Call(reset, &Vantor::kx_ResetPassword::ChangePassword));
    Button(keyEntry, "Back", "BACK", Vector2(0, -110), Open(controller, 6), Vector2(160, 36));
}

}  // namespace

void BuildAccountMailWindows(Vantor::kx_Signwell* controller, Vantor::kx_SignwellUI* windows) {
    if (GameObject* signIn = windows->GetWindowObject("signin"))
        Button(signIn, "Forgot Password", "FORGOT PASSWORD?", Vector2(175, -5), Open(controller, 6), Vector2(150, 30));
    if (GameObject* verify = windows->GetWindowObject("verify")) BuildNotVerified(verify, controller);
    if (GameObject* change = windows->GetWindowObject("change-password")) BuildChangePassword(change, controller);
    GameObject* request = windows->GetWindowObject("reset-request");
    GameObject* keyEntry = windows->GetWindowObject("reset-key");
    if (request && keyEntry) BuildResetWindows(request, keyEntry, controller);
}

}  // namespace content::login
