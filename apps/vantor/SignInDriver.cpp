/*
 * Plays the sign-in as a user would, by filling in the form and pressing the scene's own buttons,
 * and follows it to the main menu. Update is a state machine that looks at step_ once per frame
 * and either waits or moves on. Depending on the plan it then quits, leaves the run to other
 * drivers, or plays an offline match and signs in afresh to log the account's new totals.
 * WatchStops ends the run when the scene shows a dead end, such as no connection or a ban. The
 * driver's object outlives scene loads, and callbacks reach it through a Ref they test first.
 */
#include "SignInDriver.h"

#include "MatchReport.h"
#include "accounts/auth/kx_BanSystem.h"
#include "accounts/auth/kx_SignIn.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "accounts/auth/kx_SignwellUI.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_SignwellWebRequest.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/web/WebService.h"

using namespace engine;

namespace vantor {

namespace {
// How long the main menu stays up, in unscaled game time, before the run quits or loads the match.
constexpr float kMenuSeconds = 2.0f;

// A missing object counts as not shown, and so does an active one under an inactive parent.
bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// Every text of a screen, in order, joined by blanks.
std::string ScreenText(GameObject* screen) {
    std::string text;
    if (!screen) return text;
    // The search includes inactive children, so the test below decides by the whole hierarchy
    // which texts are really on screen.
    for (ui::Text* label : screen->GetComponentsInChildren<ui::Text>(true)) {
        if (!label->gameObject()->activeInHierarchy() || label->text().empty()) continue;
        // Captions of buttons are left out: they are not part of the message the screen gives.
        if (label->gameObject()->GetComponentInParent<ui::Button>()) continue;
        text += (text.empty() ? "" : " ") + label->text();
    }
    // Keeps the reason on a single log line.
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}
}  // namespace

// The object has to survive the way from the sign-in scene to the menu and the match. The plan is
// stored after AddComponent returns, so code that runs inside AddComponent cannot use it.
SignInDriver* SignInDriver::Create(Plan plan) {
    GameObject* object = GameObject::Create("Sign-in Driver");
    DontDestroyOnLoad(object);
    auto* driver = object->AddComponent<SignInDriver>();
    driver->plan_ = std::move(plan);
    return driver;
}

void SignInDriver::Say(const std::string& line) { Debug::Log("sign-in: " + line); }

// Ends the run with a reason and the stopped exit code. In Step::Done it does nothing, so a run
// that has finished is not turned into a failed one.
void SignInDriver::Stop(const std::string& text) {
    if (step_ == Step::Done) return;
    step_ = Step::Done;
    Say("stopped: " + text);
    Application::Quit(kExitSignInStopped);
}

// The end states of the sign-in scene other than the way on.
bool SignInDriver::WatchStops() {
    Vantor::kx_Signwell* login = Vantor::kx_Signwell::Instance();
    if (!login) return false;
    if (Shown(login->noConnectionUI)) {
        Stop(ScreenText(login->noConnectionUI.get()));
        return true;
    }
    if (Shown(login->MaintainanceUI)) {
        Stop(ScreenText(login->MaintainanceUI.get()));
        return true;
    }
    if (Shown(login->OutdatedUI)) {
        Stop(ScreenText(login->OutdatedUI.get()));
        return true;
    }
    if (login->Ban && Shown(login->Ban->BannedUI)) {
        Stop(ScreenText(login->Ban->BannedUI.get()));
        return true;
    }
    Vantor::kx_SignwellUI* ui = Vantor::kx_SignwellUI::Instance();
    // Waits until no window change is pending, so the text is read from the lock window once it
    // has settled.
    if (ui && ui->CurrentWindow == 9 && ui->PendingWindow() < 0) {
        Stop("sign-in locked: " + ScreenText(ui->windows[9].Window.get()));
        return true;
    }
    return false;
}

// Finds the button by its path below the login object and presses it through the UI, so the
// button's own handlers run. A path that no longer matches the scene's hierarchy stops the run and
// names the missing button.
void SignInDriver::Press(const std::string& path) {
    Vantor::kx_Signwell* login = Vantor::kx_Signwell::Instance();
    Transform* found = login ? login->transform()->Find(path) : nullptr;
    ui::Button* button = found ? found->gameObject()->GetComponent<ui::Button>() : nullptr;
    if (!button) {
        Stop("the button '" + path + "' is missing");
        return;
    }
    button->Press();
}

// Runs one step per frame; a new step_ takes effect in the next one. The wait at the top compares
// steps with "<", so it depends on their order in the enum: the steps that talk to the server
// while signing in must stay before InMenu.
void SignInDriver::Update() {
    // While the sign-in talks to the server, game time waits for its replies.
    if (step_ != Step::Done && step_ < Step::InMenu) WebService::Client().WaitForActivity(2);
    const std::string scene = SceneManager::GetActiveScene().name();
    Vantor::kx_Signwell* login = Vantor::kx_Signwell::Instance();
    switch (step_) {
        case Step::Start: {
            if (!login || scene != "Login") return;
            // This step repeats every frame, so the flag keeps the reply from being logged again.
            if (!initSaid_ && !login->InitReply.empty()) {
                initSaid_ = true;
                Say("connection ok");
                Say("init " + login->InitReply);
            }
            // The request is already under way, so requestSeen_ is set here and the form is
            // skipped. A guest run does not take this path and goes on waiting for the ready
            // event.
            if (login->isRequesting && !plan_.guest) {
                // The remembered session of an earlier run signs in by itself.
                Say("signing in from the remembered session");
                requestSeen_ = true;
                step_ = Step::Pressed;
                return;
            }
            // The listener is added once, although the step runs many times. It moves the driver
            // only out of Start, so an event that arrives late cannot pull a later step back.
            if (!readyRaised_) {
                readyRaised_ = true;
                Ref<SignInDriver> self(this);
                login->onReady.Add(this, [self] {
                    if (self && self->step_ == Step::Start) self->step_ = Step::Ready;
                });
            }
            WatchStops();
            return;
        }
        case Step::Ready: {
            if (WatchStops() || !login) return;
            // The form takes no sign-in while the loading window is still going.
            if (Vantor::kx_SignwellLoadingWindow* loading = Vantor::kx_SignwellLoadingWindow::Instance();
                loading && loading->isShowing())
                return;
            // A guest sends no credentials: one button leads on, and the next step only waits for
            // the scene to change.
            if (plan_.guest) {
                Say("address not banned");
                Say("playing as guest");
                Press("Sign-in Canvas/Guest Button");
                Say("loading " + Vantor::kx_Signwell::NextScene());
                step_ = Step::Continued;
                return;
            }
            Vantor::kx_SignIn* form = login->SignIn.get();
            if (!form || !form->gameObject()->activeInHierarchy()) return;  // the window is still opening
            Say("address not banned");
            // Registration and provider sign-ins have steps of their own, and StartIdentity takes
            // over from here.
            if (plan_.registering || !plan_.provider.empty()) {
                StartIdentity();
                return;
            }
            Say("signing in as " + plan_.name);
            form->SetCredentials(plan_.name, plan_.password);
            // Switched off before the button is pressed, as a remembered session would let a later
            // run sign in by itself and bypass the form.
            if (form->RememberToggle) form->RememberToggle->SetIsOn(false);
            Press("Sign-in Canvas/Auth UI/Window Panel/signin/Sign In");
            step_ = Step::Pressed;
            return;
        }
        case Step::Registering:
            if (!WatchStops()) UpdateRegistering();
            return;
        case Step::Browsing:
            if (!WatchStops()) UpdateBrowsing();
            return;
        case Step::Verifying:
            if (!WatchStops()) UpdateVerifying();
            return;
        // Decides between "not sent yet", "waiting" and "answered". Without requestSeen_ the frame
        // right after the press, when no request is running yet, would look like a refusal.
        case Step::Pressed: {
            if (WatchStops() || !login) return;
            if (login->isRequesting) {
                requestSeen_ = true;
                return;
            }
            // A reply can arrive between two frames, so that isRequesting was never seen true.
            // User data proves that the request took place.
            if (login->LocalUserInfo && !requestSeen_) requestSeen_ = true;
            if (!requestSeen_) return;
            if (!login->LocalUserInfo) {
                // A refusal may only mean that the e-mail still needs verifying. When
                // StartVerification returns true it has taken over, and this is no failure.
                if (StartVerification()) return;
                const std::string status = login->LogText ? login->LogText->text() : std::string();
                Stop(status.empty() ? "the sign-in was refused" : status);
                return;
            }
            Say("signed in as " + login->LocalUserInfo->NickName + " (id " + std::to_string(login->LocalUserInfo->ID) + ")");
            step_ = Step::SignedIn;
            return;
        }
        // User data alone is not the end: the account check that follows can take it away again,
        // which is a stop, and only isLogin confirms it.
        case Step::SignedIn: {
            if (WatchStops() || !login) return;
            if (!login->LocalUserInfo) {
                const std::string status = login->LogText ? login->LogText->text() : std::string();
                Stop(status.empty() ? "the account check failed" : status);
                return;
            }
            if (!login->isLogin) return;
            if (!accountSaid_) {
                accountSaid_ = true;
                Say("account not banned");
            }
            Vantor::kx_SignwellUI* ui = Vantor::kx_SignwellUI::Instance();
            if (plan_.afterSignIn) {
                if (ui && ui->CurrentWindow != 3) return;
                // Set before the callback, so this driver does nothing more and what the callback
                // starts has the run to itself. The callback waits until window 3 is the current
                // one.
                step_ = Step::Done;
                plan_.afterSignIn();
                return;
            }
            if (ui && (ui->CurrentWindow == 3 || ui->PendingWindow() == 3)) {
                // Window 3 is on its way but not there yet; its Continue button is pressed in a
                // later frame. When that window is neither current nor pending, the press is left
                // out and the driver just waits for the next scene.
                if (ui->CurrentWindow != 3) return;
                Press("Sign-in Canvas/Auth UI/Window Panel/account/Continue");
            }
            Say("loading " + Vantor::kx_Signwell::NextScene());
            step_ = Step::Continued;
            return;
        }
        case Step::Continued: {
            // Still in the sign-in scene, where a ban or a lost connection can show up. Any other
            // scene except the menu is passed through without action.
            if (scene == "Login") {
                WatchStops();
                return;
            }
            if (scene != "MainMenu") return;
            menuAt_ = Time::unscaledTime();
            // Staying in the lobby ends this driver without a quit, so other drivers can go on
            // from the menu.
            step_ = plan_.stayInLobby ? Step::Done : Step::InMenu;
            return;
        }
        case Step::InMenu: {
            if (Time::unscaledTime() - menuAt_ < kMenuSeconds) return;
            if (plan_.matchScene.empty()) {
                step_ = Step::Done;
                Application::Quit(0);
                return;
            }
            report_ = MatchReport::Create(plan_.matchScene, "OfflineMode");
            // The report would otherwise end the run with the match, before the totals have been
            // read. The hold below is registered ahead of the load, so it is in place when the
            // offline screen opens.
            report_->quitAtEnd = false;
            HoldAccountOnTheOfflineScreen();
            step_ = Step::InMatch;
            SceneManager::LoadScene(plan_.matchScene);
            return;
        }
        // The hold counts as a running task itself, so it is allowed for: with one save open
        // TasksRunning is 2, and 2 > 1 waits; once it is saved, 1 > 1 is false and the totals are
        // read.
        case Step::InMatch: {
            if (!report_ || !report_->finished()) return;
            // The saves of the match are on their way: the totals are read once they are in.
            if (Vantor::kx_DataBase* db = Vantor::kx_DataBase::Instance(); db && db->TasksRunning > (holdsAccount_ ? 1 : 0))
                return;
            step_ = Step::Totals;
            FreshSignIn();
            return;
        }
        // Nothing advances here; the reply handler of FreshSignIn ends the step.
        case Step::Totals:
            // Game time runs fast here, and the offline screen removes the account client after its
            // at most 10 s of game time: frames wait longer for the reply while the run holds it.
            WebService::Client().WaitForActivity(holdsAccount_ ? 50 : 2);
            return;
        case Step::Done:
            return;
    }
}

// Adds a task of the driver's own to the account client when the offline screen has loaded, which
// marks it as busy until ReleaseAccount. Other scenes are ignored, and holdsAccount_ prevents a
// second BeginTask if the screen loads again.
void SignInDriver::HoldAccountOnTheOfflineScreen() {
    Ref<SignInDriver> self(this);
    sceneLoadedId_ = SceneManager::AddSceneLoaded([self](Scene& scene, LoadSceneMode) {
        if (!self || self->holdsAccount_ || scene.name() != "OfflineMode") return;
        if (Vantor::kx_DataBase* db = Vantor::kx_DataBase::Instance()) {
            db->BeginTask();
            self->holdsAccount_ = true;
        }
    });
}

// Pairs one EndTask with the one BeginTask and may be called repeatedly. The flag is cleared even
// when the account client is already gone.
void SignInDriver::ReleaseAccount() {
    if (!holdsAccount_) return;
    holdsAccount_ = false;
    if (Vantor::kx_DataBase* db = Vantor::kx_DataBase::Instance()) db->EndTask();
}

// The scene handler is removed and the hold given back here too, so a driver destroyed halfway
// leaves neither behind.
void SignInDriver::OnDestroy() {
    if (sceneLoadedId_ >= 0) SceneManager::RemoveSceneLoaded(sceneLoadedId_);
    sceneLoadedId_ = -1;
    ReleaseAccount();
}

// Signs in again with the plan's credentials, so the logged numbers come from the server and not
// from the client's memory. A guest has no account to read, and neither has a run without an
// account client: both end with code 0.
void SignInDriver::FreshSignIn() {
    Vantor::kx_DataBase* db = Vantor::kx_DataBase::Instance();
    if (!db || plan_.guest) {
        ReleaseAccount();
        step_ = Step::Done;
        Application::Quit(0);
        return;
    }
    Vantor::SignwellForm form = Vantor::kx_DataBaseUtils::CreateWWWForm(Vantor::FormHashParm::None, true);
    Vantor::kx_DataBaseUtils::AddSecureField(form, "name", plan_.name);
    Vantor::kx_DataBaseUtils::AddSecureField(form, "password", plan_.password);
    Vantor::kx_DataBaseUtils::AddSecureField(form, "appAuth", "signwell");
    // The reply comes in a later frame, so the handler holds a tested reference to the driver and
    // its own copy of the name.
    Ref<SignInDriver> self(this);
    const std::string name = plan_.name;
    db->WebRequest().POST(db->GetURL(Vantor::kx_SignwellDataBase::URLType::Login), std::move(form),
                          [self, name](const Vantor::SignwellResult& result) {
                              if (!self) return;
                              // Released first, so a failed reply gives the hold back as well as a
                              // good one.
                              self->ReleaseAccount();
                              std::map<std::string, std::string> data;
                              const std::string text = result.RawTextReadable();
                              // Reading starts after the first line break, so the first line is
                              // not taken as data. "head\na|1\nb|2|3" gives a = "1" and b = "2|3",
                              // as only the first bar splits. Lines without a bar are skipped, and
                              // a repeated key keeps its first value.
                              std::size_t start = text.find('\n');
                              while (start != std::string::npos) {
                                  const std::size_t end = text.find('\n', start + 1);
                                  const std::string line = text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
                                  const std::size_t bar = line.find('|');
                                  if (bar != std::string::npos) data.emplace(line.substr(0, bar), line.substr(bar + 1));
                                  start = end;
                              }
                              Vantor::LoginUserInfo account;
                              // Without a line break in the reply the map is empty, and it is left
                              // to ParseFullData to accept or refuse that.
                              if (result.isError() || !account.ParseFullData(data)) {
                                  self->Stop("the fresh sign-in after the match failed");
                                  return;
                              }
                              Debug::Log(Format("account {0}: kills {1}, deaths {2}, score {3}, play time {4} min, coins {5}",
                                                name, account.Kills, account.Deaths, account.Score, account.PlayTime,
                                                account.Coins.empty() ? 0 : account.Coins[0]));
                              self->step_ = Step::Done;
                              Application::Quit(0);
                          });
}

}  // namespace vantor
