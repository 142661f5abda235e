/*
 * Turns the typed name and password into a login request to the kx_Signwell controller. Start
 * fills the form from the remembered value and shows the objects meant for the running platform.
 * The button enters through DoSignIn, which holds back while the loading window is up, and SignIn
 * checks the fields before calling the controller. Results come back through OnLogin, which passes
 * them to the success window.
 */
#include "accounts/auth/kx_SignIn.h"

#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "accounts/auth/kx_SuccedLoginWindow.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace Vantor {

void kx_SignIn::Awake() {
    if (!Login) Login = kx_Signwell::Instance();
}

void kx_SignIn::ReadRemembered() {
    // Start calls this too, so the flag keeps a second call from overwriting a name typed since
    // the first.
    if (read_) return;
    read_ = true;
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    const std::string remembered = kx_SignwellDataBase::RememberCredentials();
    // The name is pre-filled only in the RememberUserName mode; the toggle below shows in every
    // mode whether something is remembered.
    if (settings && settings->rememberMeBehave == RememberMeBehave::RememberUserName && !remembered.empty() &&
        UserNameInput)
        UserNameInput->SetText(remembered);
    if (RememberToggle) RememberToggle->SetIsOnWithoutNotify(!remembered.empty());
}

void kx_SignIn::Start() {
    if (!Login) Login = kx_Signwell::Instance();
    ReadRemembered();
    // Both lists are switched off first, so on other platforms neither shows, and an object placed
    // in both lists still ends up visible on either phone platform.
    for (auto* list : {&android, &ios})
        for (const auto& object : *list)
            if (object) object->SetActive(false);
    const bool onAndroid = engine::Application::platform() == engine::RuntimePlatform::Android;
    const bool onIos = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    if (onAndroid || onIos)
        for (const auto& object : onAndroid ? android : ios)
            if (object) object->SetActive(true);
}

void kx_SignIn::OnDisable() {
    // The password is not kept in the field while the form is hidden; the name stays.
    if (PasswordInput) PasswordInput->SetText("");
}

bool kx_SignIn::SignIn() {
    const std::string user = UserNameInput ? UserNameInput->text() : std::string();
    const std::string password = PasswordInput ? PasswordInput->text() : std::string();
    if (user.empty()) {
        engine::Debug::Log("User name can't be empty, please write your user name");
        if (Login) Login->SetLogText("User name can't be empty, please enter your user name");
        return false;
    }
    if (password.empty()) {
        engine::Debug::Log("Password can't be empty, please write your password");
        if (Login) Login->SetLogText("Password can't be empty, please enter your password");
        return false;
    }
    if (Login) Login->Login(user, password, 0);
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    // The name is stored without looking at the outcome of the login, and only with the toggle on.
    if (settings && settings->rememberMeBehave == RememberMeBehave::RememberUserName && RememberMe())
        kx_SignwellDataBase::SetRememberCredentials(user);
    // True means the form was filled in, not that the account was accepted.
    return true;
}

void kx_SignIn::DoSignIn() {
    kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance();
    // Keeps a second press from sending another login while one is shown as running.
    if (loading && loading->isShowing()) return;
    SignIn();
}

void kx_SignIn::SetCredentials(const std::string& user, const std::string& password) {
    if (UserNameInput) UserNameInput->SetText(user);
    if (PasswordInput) PasswordInput->SetText(password);
}

void kx_SignIn::ResetFields() { SetCredentials("", ""); }

bool kx_SignIn::RememberMe() const { return RememberToggle && RememberToggle->isOn(); }

void kx_SignIn::OnLogin(const LoginUserInfo& info) {
    if (succedWindow) succedWindow->ShowUserInfo(info);
}

void kx_SignIn::NoConnection() { engine::SceneManager::LoadScene("Login"); }

}  // namespace Vantor
