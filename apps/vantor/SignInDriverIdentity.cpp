// The runner's --register and --sign-in google|discord: the sign-up form filled and sent, or the
// provider's button pressed with a headless browser standing in for the system's, the game
// regaining the focus a second after the browser's last page, and the nickname prompt answered.
#include <fstream>
#include <sstream>

#include "SignInDriver.h"
#include "accounts/auth/kx_DiscordAuth.h"
#include "accounts/auth/kx_GoogleAccountOauth.h"
#include "accounts/auth/kx_NickNamePanel.h"
#include "accounts/auth/kx_SignUp.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "accounts/auth/kx_SignwellUI.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/web/HeadlessBrowser.h"

using namespace engine;

namespace vantor {

namespace {
constexpr float kFocusDelay = 1.0f;
// The first return counts too, so UpdateBrowsing stops re-arming itself after the fifth and the
// sign-in ends with an error.
constexpr int kMaxFocusReturns = 5;

// Takes the whole file and drops only the line ends at its tail, so "abc\r\n" gives "abc" while
// spaces and inner line breaks stay part of the password. An unreadable file and an empty one both
// give false.
bool ReadPassword(const std::string& file, std::string& password) {
    std::ifstream in(file);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    password = text.str();
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
    return in && !password.empty();
}

std::string Status(Vantor::kx_Signwell* login) { return login && login->LogText ? login->LogText->text() : std::string(); }

// Whatever is not "google" counts as Discord, the same split StartIdentity makes when it picks the
// button.
Vantor::kx_BrowserOauth* Flow(Vantor::kx_Signwell* login, const std::string& provider) {
    if (!login) return nullptr;
    if (provider == "google") return login->gameObject()->GetComponent<Vantor::kx_GoogleAccountOauth>();
    return login->gameObject()->GetComponent<Vantor::kx_DiscordAuth>();
}

// The dialog's text when a refused registration put it up, else "".
std::string DialogText(Vantor::kx_Signwell* login) {
    // The window object can exist while hidden, so only an active one counts as a message to the
    // player.
    if (!login || !login->dialogWindow || !login->dialogWindow->gameObject()->activeInHierarchy()) return {};
    std::string text = login->dialogWindow->Description();
    // Line breaks become spaces so that the text fits on one line when it is passed to Stop as the
    // reason.
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// A window counts as open only when no switch to another is pending; otherwise the driver would
// fill in or press a window that is about to be replaced.
bool WindowOpen(int index) {
    Vantor::kx_SignwellUI* ui = Vantor::kx_SignwellUI::Instance();
    return ui && ui->CurrentWindow == index && ui->PendingWindow() < 0;
}
}  // namespace

// A registration takes precedence: when registerAccount is given, signIn and nick are not looked
// at. Only a password file that cannot be used makes this fail.
bool SignInDriver::IdentityPlan(const std::string& registerAccount, const std::string& signIn, const std::string& nick,
                                Plan& plan, std::string& error) {
    if (!registerAccount.empty()) {
        const std::size_t first = registerAccount.find(':');
        const std::size_t second = registerAccount.find(':', first + 1);
        plan.registering = true;
        plan.name = registerAccount.substr(0, first);
        // "tester:pw.txt:mail" has its colons at 6 and 13, so the file is the 13 - 6 - 1 = 6
        // characters "pw.txt" and the rest is the e-mail. Without a second colon the file runs to
        // the end and the e-mail stays unset.
        const std::string file =
            registerAccount.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (second != std::string::npos) plan.email = registerAccount.substr(second + 1);
        if (!ReadPassword(file, plan.password)) {
            error = "--register: the password file '" + file + "' cannot be read or is empty";
            return false;
        }
        return true;
    }
    plan.provider = signIn;
    plan.nick = nick;
    return true;
}

// Makes the first press and picks the step that follows it: Registering leads to
// UpdateRegistering's work, Browsing to UpdateBrowsing's.
void SignInDriver::StartIdentity() {
    identityStage_ = 0;
    if (plan_.registering) {
        Say("registering " + plan_.name);
        Press("Sign-in Canvas/Auth UI/Window Panel/signin/Sign Up");
        // A press can itself end the run, and Done must not be overwritten or the run would carry
        // on after its stop.
        if (step_ != Step::Done) step_ = Step::Registering;
        return;
    }
    Say("signing in with " + plan_.provider);
    Ref<SignInDriver> self(this);
    // Installed before the button is pressed, because the press is what opens the provider's page.
    // The callback tests its handle, as the driver may be gone when the visit reports.
    HeadlessBrowser::InstallAsOpenUrlHandler([self](const HeadlessBrowser::Visit& visit) {
        if (!self) return;
        // Status 0 means that no page was reached at all; any other status counts as a finished
        // visit.
        if (visit.status == 0) {
            self->Stop("the browser could not open the provider's page: " + visit.error);
            return;
        }
        self->Say("browser done (" + std::to_string(visit.status) + ")");
        // Only the time is noted here. UpdateBrowsing gives the focus back once kFocusDelay has
        // passed since then.
        self->browserDoneAt_ = Time::unscaledTime();
    });
    // Counted before the press: if the count is the same afterwards, the button opened nothing and
    // there is no visit to wait for.
    urlsBefore_ = Application::openedUrls().size();
    Press(std::string("Sign-in Canvas/Auth UI/Window Panel/signin/Providers/") +
          (plan_.provider == "google" ? "Google" : "Discord"));
    if (step_ == Step::Done) return;
    if (Application::openedUrls().size() == urlsBefore_) {
        Stop("the " + plan_.provider + " sign-in opened no browser");
        return;
    }
    step_ = Step::Browsing;
}

// Stage 0 waits for the form and sends it, stage 1 judges what the press led to, and stage 2 waits
// for the request to end. Success is registeredUser holding the planned name, which moves the run
// on to Step::Pressed.
void SignInDriver::UpdateRegistering() {
    Vantor::kx_Signwell* login = Vantor::kx_Signwell::Instance();
    if (!login) return;
    // Looked at before the stages, so a refusal shown in the dialog is reported in its own words
    // at whatever point it appears.
    if (const std::string dialog = DialogText(login); !dialog.empty()) {
        Stop(dialog);
        return;
    }
    if (identityStage_ == 0) {
        if (!WindowOpen(1)) return;
        Vantor::kx_SignwellUI* ui = Vantor::kx_SignwellUI::Instance();
        auto* form = ui->windows[1].Window->GetComponent<Vantor::kx_SignUp>();
        if (!form) {
            Stop("the sign-up form is missing");
            return;
        }
        form->UserNameInput->SetText(plan_.name);
        if (form->EmailInput) form->EmailInput->SetText(plan_.email);
        form->PasswordInput->SetText(plan_.password);
        form->RePasswordInput->SetText(plan_.password);
        Press("Sign-in Canvas/Auth UI/Window Panel/signup/Sign Up");
        // The outcome is read on a later call, not straight after the press.
        identityStage_ = 1;
        return;
    }
    if (identityStage_ == 1) {
        // Tested before isRequesting, since the account may already exist by this first look and
        // no running request would then be seen.
        if (!login->registeredUser.empty() && login->registeredUser == plan_.name) {
            Debug::Log("register: " + plan_.name + " created");
            requestSeen_ = false;
            step_ = Step::Pressed;
            return;
        }
        if (login->isRequesting) {
            identityStage_ = 2;
            return;
        }
        // Refused by the form's checks: nothing was sent.
        Stop(Status(login).empty() ? "the sign-up form refused the account" : Status(login));
        return;
    }
    // A name that is already set ends the wait even while a request is still running; requestSeen_
    // below passes that on to the next step.
    if (login->isRequesting && login->registeredUser != plan_.name) return;
    if (login->registeredUser == plan_.name) {
        Debug::Log("register: " + plan_.name + " created");
        requestSeen_ = login->isRequesting;
        step_ = Step::Pressed;
        return;
    }
    Stop(Status(login).empty() ? "the registration was refused" : Status(login));
}

// The order of the checks matters: a dialog ends the run, a signed-in user completes it, then a
// due focus return and the nickname prompt are served. Failure is declared last, when nothing is
// left to wait for.
void SignInDriver::UpdateBrowsing() {
    Vantor::kx_Signwell* login = Vantor::kx_Signwell::Instance();
    Vantor::kx_BrowserOauth* flow = Flow(login, plan_.provider);
    if (!login || !flow) return;
    if (const std::string dialog = DialogText(login); !dialog.empty()) {
        Stop(dialog);
        return;
    }
    if (login->LocalUserInfo) {
        requestSeen_ = true;
        step_ = Step::Pressed;
        return;
    }
    // A negative browserDoneAt_ means that no return is due. With the browser done at 12.0 s, the
    // focus comes back at the first update from 13.0 s on, and the mark is cleared so that it
    // happens once.
    if (browserDoneAt_ >= 0 && Time::unscaledTime() - browserDoneAt_ >= kFocusDelay) {
        browserDoneAt_ = -1;
        ++focusReturns_;
        Say("back in the game");
        // The game is taken through a loss and a return of the focus, as it would be with a real
        // browser window in front.
        Application::SetFocus(false);
        Application::SetFocus(true);
        return;
    }
    if (WindowOpen(8) && !nickTyped_) {
        if (plan_.nick.empty()) {
            Stop("the nickname prompt needs --nick");
            return;
        }
        auto* prompt = Vantor::kx_SignwellUI::Instance()->windows[8].Window->GetComponent<Vantor::kx_NickNamePanel>();
        if (!prompt || !prompt->nicknameText) {
            Stop("the nickname prompt is missing");
            return;
        }
        // Set before the press so that the prompt is answered once, even if it stays open for some
        // updates.
        nickTyped_ = true;
        Say("nickname " + plan_.nick);
        prompt->nicknameText->SetText(plan_.nick);
        Press("Sign-in Canvas/Auth UI/Window Panel/nick-input/Set");
        return;
    }
    // No verdict while a return is still due or before the first one: the game has not yet had its
    // chance to pick up the result.
    if (browserDoneAt_ >= 0 || focusReturns_ == 0) return;
    Vantor::kx_SignwellLoadingWindow* loading = Vantor::kx_SignwellLoadingWindow::Instance();
    const bool busy = flow->checkingCode || login->isRequesting || (loading && loading->isShowing()) ||
                      (Vantor::kx_SignwellUI::Instance() && Vantor::kx_SignwellUI::Instance()->PendingWindow() >= 0);
    // After "Set", an open prompt with neither a registered name nor a status text still counts as
    // waiting; a status text there ends the run below.
    if (busy || (WindowOpen(8) && nickTyped_ && login->registeredUser.empty() && Status(login).empty())) return;
    // Stamping the present time reuses the focus branch above, so the next return comes a further
    // kFocusDelay later.
    if (flow->isWaiting && focusReturns_ < kMaxFocusReturns) {
        // The code is not there yet: the player comes back to the game once more.
        browserDoneAt_ = Time::unscaledTime();
        return;
    }
    Stop(Status(login).empty() ? "the " + plan_.provider + " sign-in ended without signing in" : Status(login));
}

}  // namespace vantor
