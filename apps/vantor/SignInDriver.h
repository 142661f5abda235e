#pragma once
// The runner's --sign-in: once the sign-in scene is ready it presses the scene's own buttons (the
// guest button, or the form with the remember toggle off and then the summary's continue), logs a
// line per step and ends the run 2 s into "MainMenu". Any other end of the sign-in (no
// connection, maintenance, outdated game, ban screen, refused sign-in, lock-out) logs
// "sign-in: stopped: " and the screen's or status line's text, and the run exits with 5. With an
// offline match the match is played after the sign-in, and a fresh sign-in prints the account's
// totals.

#include <functional>
#include <string>

#include "platform/core/Engine.h"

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
        // Runs on the account summary in place of its continue (the staff tools, purchase records).
        std::function<void()> afterSignIn;
    };

    static SignInDriver* Create(Plan plan);

    void Update() override;

private:
    enum class Step { Start, Ready, Pressed, SignedIn, Continued, InMenu, InMatch, Totals, Done };

    void Stop(const std::string& text);
    void Say(const std::string& line);
    bool WatchStops();
    void Press(const std::string& path);
    void FreshSignIn();

    Plan plan_;
    Step step_ = Step::Start;
    bool initSaid_ = false;
    bool readyRaised_ = false;
    bool requestSeen_ = false;
    bool accountSaid_ = false;
    float menuAt_ = -1;
    engine::Ref<MatchReport> report_;
};

}  // namespace vantor
