#pragma once
// The runner's --sign-in: once the sign-in scene is ready it presses the scene's own buttons (the
// guest button, or the form with the remember toggle off and then the summary's continue), logs a
// line per step and ends the run 2 s into "MainMenu". Any other end of the sign-in (no
// connection, maintenance, outdated game, ban screen, refused sign-in, lock-out) logs
// "sign-in: stopped: " and the screen's or status line's text, and the run exits with 5. With an
// offline match the match is played after the sign-in, and a fresh sign-in prints the account's
// totals.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/web/WebRequest.h"

namespace vantor {

class MatchReport;

// The exit code of a sign-in that did not reach "MainMenu".
inline constexpr int kExitSignInStopped = 5;

class SignInDriver : public engine::Behaviour {
public:
    struct Plan {
        bool guest = false;
        std::string name;
        std::string password;
        // The offline match's scene to play after the sign-in; "" for none.
        std::string matchScene;
        // The run goes on in the lobby (an online match) instead of ending in "MainMenu".
        bool stayInLobby = false;
        // Runs on the account summary in place of its continue (the staff tools, purchase records).
        std::function<void()> afterSignIn;
        // Register name and password (with the e-mail) on the sign-up form first.
        bool registering = false;
        std::string email;
        // "google" or "discord": the browser sign-in, with the nickname for a first sign-in.
        std::string provider;
        std::string nick;
        // The mail outbox to read a verification link from when the sign-in opens window 2.
        std::string mailbox;
    };

    static SignInDriver* Create(Plan plan);
    // The plan of --register NAME:PASSWORD-FILE[:EMAIL] or --sign-in google|discord [--nick NICK];
    // false with the reason.
    static bool IdentityPlan(const std::string& registerAccount, const std::string& signIn, const std::string& nick,
                             Plan& plan, std::string& error);

    void Update() override;
    void OnDestroy() override;

private:
    enum class Step { Start, Ready, Registering, Browsing, Verifying, Pressed, SignedIn, Continued, InMenu, InMatch, Totals, Done };

    void Stop(const std::string& text);
    void Say(const std::string& line);
    bool WatchStops();
    void Press(const std::string& path);
    void FreshSignIn();
    // The offline match screen the match returns to removes an idle account client: the run holds one task
    // of it from that screen's load until the fresh sign-in has answered.
    void HoldAccountOnTheOfflineScreen();
    void ReleaseAccount();
    // The sign-up form and the browser sign-in (SignInDriverIdentity.cpp).
    void StartIdentity();
    void UpdateRegistering();
    void UpdateBrowsing();
    // The e-mail verification of window 2 through the mailbox (SignInDriverMail.cpp).
    bool StartVerification();
    void UpdateVerifying();
    int mailStage_ = 0;
    bool mailVerified_ = false;
    std::shared_ptr<engine::WebRequest> linkVisit_;

    int identityStage_ = 0;
    float browserDoneAt_ = -1;
    int focusReturns_ = 0;
    bool nickTyped_ = false;
    std::size_t urlsBefore_ = 0;

    Plan plan_;
    Step step_ = Step::Start;
    bool initSaid_ = false;
    bool readyRaised_ = false;
    bool requestSeen_ = false;
    bool accountSaid_ = false;
    float menuAt_ = -1;
    int sceneLoadedId_ = -1;
    bool holdsAccount_ = false;
    engine::Ref<MatchReport> report_;
};

}  // namespace vantor
