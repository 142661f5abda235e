/*
 * Carries one account change through the lobby's own window and ends the run with its outcome. The
 * command line helpers fill and check the options, PrepareProfile turns them into a plan and
 * creates the driver, and Update then moves from WaitMenu over Open and Typed to Done. Each
 * outcome the driver reaches goes through Finish, which fixes the exit code and leaves the
 * quitting to a later Update. An empty `rename` in the plan means a password change throughout.
 */
#include "ProfileDriver.h"

#include "RunnerSession.h"
#include "SignInDriver.h"

#include <fstream>
#include <sstream>
#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyLoadingScreen.h"
#include "accounts/lobby/kx_UserProfile.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/web/WebService.h"

using namespace engine;

namespace vantor {

namespace {
// Frames in "MainMenu" before the profile is used: the lobby's own start comes first.
constexpr int kSettleFrames = 10;
// How long the outcome shows before the run ends.
constexpr float kShowSeconds = 0.5f;
}  // namespace

// True means the option was recognised, even when its value is bad, so the caller has to look at
// `error` as well. When `value` itself fails, the check for an empty text is skipped and the
// callback's own message stands.
bool ParseProfileOption(const std::string& arg, const std::function<bool(std::string&)>& value, ProfileOptions& options,
                        std::string& error) {
    std::string text;
    if (arg == "--profile-rename") {
        if (value(text) && text.empty()) error = "--profile-rename needs a nickname";
        options.rename = text;
    } else if (arg == "--profile-password") {
        if (value(text) && text.empty()) error = "--profile-password needs the file of the new password";
        options.passwordFile = text;
    } else {
        return false;
    }
    return true;
}

std::string CheckProfileOptions(const ProfileOptions& options, const std::string& signIn) {
    if (!options.any()) return {};
    // The window asks for the current password, and only a NAME:PASSWORD-FILE sign-in supplies
    // one.
    if (signIn.empty() || signIn == "guest" || signIn == "google" || signIn == "discord")
        return "--profile-rename and --profile-password go with --sign-in NAME:PASSWORD-FILE";
    if (!options.rename.empty() && !options.passwordFile.empty())
        return "--profile-rename and --profile-password change one thing a run; give one of them";
    return {};
}

const char* ProfileUsage() {
    return "  --profile-rename NICK  after --sign-in NAME:PASSWORD-FILE: in \"MainMenu\" change the nickname in\n"
           "                   the profile window (confirmed with the sign-in's password); logs \"profile: \" and\n"
           "                   the outcome; exits with 0 when the backend took it, else 5\n"
           "  --profile-password NEWPASSWORD-FILE  the same for the password: the new one is read from the file\n";
}

ProfileDriver* ProfileDriver::Create(Plan plan) {
    GameObject* object = GameObject::Create("Profile Driver");
    // The driver is made before "MainMenu" is reached and has to outlive the scene changes on the
    // way there.
    DontDestroyOnLoad(object);
    auto* driver = object->AddComponent<ProfileDriver>();
    driver->plan_ = std::move(plan);
    return driver;
}

void ProfileDriver::Finish(bool success, const std::string& text) {
    // From here Update does nothing but wait for `quitAt_`. Unscaled time keeps that wait running
    // even when the game's time scale is zero.
    step_ = Step::Done;
    Debug::Log("profile: " + text);
    exitCode_ = success ? 0 : kExitSignInStopped;
    quitAt_ = Time::unscaledTime() + kShowSeconds;
}

bool ProfileDriver::PressIn(GameObject* root, const std::string& path) {
    Transform* found = root ? root->transform()->Find(path) : nullptr;
    ui::Button* button = found ? found->gameObject()->GetComponent<ui::Button>() : nullptr;
    if (!button) {
        // The failure is already reported here, so a caller that gets false only has to return; a
        // second Finish would replace the message and the exit code.
        Finish(false, "the button '" + path + "' is missing");
        return false;
    }
    button->Press();
    return true;
}

void ProfileDriver::Update() {
    if (step_ == Step::Done) {
        // The outcome stays on the screen a moment (a screenshot shows it), then the run ends.
        if (quitAt_ >= 0 && Time::unscaledTime() >= quitAt_) {
            // Cleared first, so that later frames do not ask for the quit again.
            quitAt_ = -1;
            Application::Quit(exitCode_);
        }
        return;
    }
    Vantor::kx_UserProfile* profile = Vantor::kx_UserProfile::Instance();
    if (step_ == Step::WaitMenu) {
        // Until the menu is ready each unmet condition just returns and is asked again next frame;
        // nothing here counts as a failure.
        if (SceneManager::GetActiveScene().name() != "MainMenu" || !profile || !Vantor::kx_DataBase::IsUserLogged()) return;
        // The account line shows with the lobby's home window, once the lobby is connected and its
        // loading screen gone.
        if (!profile->accountUI || !profile->accountUI->activeInHierarchy()) return;
        const Vantor::kx_Lobby* lobby = Vantor::kx_Lobby::Instance();
        if (lobby && lobby->connectionState != Vantor::kx_Lobby::LobbyConnectionState::Connected) return;
        if (auto* loading = dynamic_cast<Vantor::Runtime::UI::kx_LobbyLoadingScreen*>(
                Vantor::Runtime::UI::kx_LobbyLoadingScreenBase::Instance());
            loading && loading->IsShown())
            return;
        // Counts only frames that passed all the checks above: the first nine return, the tenth
        // moves on, and the window is opened in the frame after it.
        if (++menuFrames_ < kSettleFrames) return;
        step_ = Step::Open;
        return;
    }
    // Past the waiting step a missing window can no longer be a matter of loading, so it ends the
    // run.
    if (!profile) return Finish(false, "the profile window is gone");
    if (step_ == Step::Open) {
        Debug::Log(plan_.rename.empty() ? "profile: changing the password" : "profile: changing the nickname to " + plan_.rename);
        // The second press looks for its button in the window the first one opens. The `||` stops
        // at the first failure, so Finish runs once.
        if (!PressIn(profile->accountUI.get(), "Profile") || !PressIn(profile->ProfileWindow.get(), "Buttons/Settings")) return;
        const bool rename = !plan_.rename.empty();
        ui::Button* open = rename ? profile->ChangeNameButton.get() : profile->ChangePassButton.get();
        if (!open || !open->gameObject()->activeInHierarchy())
            return Finish(false, rename ? "this account cannot change its nickname here" : "this account has no password to change");
        open->Press();
        // The place of the form in the window's own list: 0 for the nickname, 1 for the password.
        // A list too short leaves `form` null, which PressIn reports as a missing "Save" button.
        const std::size_t index = rename ? 0 : 1;
        GameObject* form = index < profile->windows.size() ? profile->windows[index].Window.get() : nullptr;
        if (rename) {
            if (profile->CurrentPassNick) profile->CurrentPassNick->SetText(plan_.currentPassword);
            if (profile->NewNickInput) profile->NewNickInput->SetText(plan_.rename);
        } else {
            if (profile->CurrentPassInput) profile->CurrentPassInput->SetText(plan_.currentPassword);
            if (profile->NewPassInput) profile->NewPassInput->SetText(plan_.newPassword);
            if (profile->RePassInput) profile->RePassInput->SetText(plan_.newPassword);
        }
        if (!PressIn(form, "Save")) return;
        // Read straight after the press: a request that is running means the window accepted the
        // input, none means it refused before asking the backend.
        sent_ = profile->isRequesting();
        // Set before the refusal is handled, because Finish moves on to Done and a later
        // assignment would undo that.
        step_ = Step::Typed;
        if (!sent_) {
            // Refused by the window's own checks: its status line says why.
            const std::string status = profile->LogText ? profile->LogText->text() : std::string();
            Finish(false, status.empty() ? "refused" : status);
        }
        return;
    }
    // Step::Typed: the backend's answer.
    WebService::Client().WaitForActivity(2);
    // Looked at again each frame until the request ends; the windows and the status line are read
    // only after that.
    if (profile->isRequesting()) return;
    if (profile->SuccessWindow && profile->SuccessWindow->activeSelf())
        return Finish(true, plan_.rename.empty() ? Vantor::kx_UserProfile::kPasswordChanged
                                                 : Vantor::kx_UserProfile::kNickChanged);
    const std::string status = profile->LogText ? profile->LogText->text() : std::string();
    Finish(false, status.empty() ? "the backend refused the change" : status);
}

// Runs before the driver exists, so an unreadable password file ends as a bad command line instead
// of a stopped sign-in.
bool RunnerSession::PrepareProfile(const std::string& currentPassword) {
    ProfileDriver::Plan plan;
    plan.currentPassword = currentPassword;
    plan.rename = options_.profile.rename;
    if (!options_.profile.passwordFile.empty()) {
        std::ifstream in(options_.profile.passwordFile);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        plan.newPassword = text.str();
        // Drops the line ends an editor leaves: "abc\r\n" becomes "abc". Spaces stay, as they may
        // belong to the password, and a file of line ends alone counts as empty.
        while (!plan.newPassword.empty() && (plan.newPassword.back() == '\n' || plan.newPassword.back() == '\r'))
            plan.newPassword.pop_back();
        if (!in || plan.newPassword.empty())
            return Fail(kExitBadCommandLine, "vantor: --profile-password: the file '" + options_.profile.passwordFile +
                                                 "' cannot be read or is empty");
    }
    ProfileDriver::Create(std::move(plan));
    return true;
}

}  // namespace vantor
