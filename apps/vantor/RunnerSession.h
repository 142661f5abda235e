#pragma once
// One run of the game client as the runner starts it: the checks before the
// run (data folder, screenshot folder), the client with its scenes, the window
// or offscreen target, the start scene (or the offline match), then frames
// until the caller stops. Any failure ends the session with its exit code and
// one line on stderr.

#include <memory>
#include <string>

#include "RunnerOptions.h"

namespace engine {
class Engine;
namespace window {
class GameWindow;
}
}  // namespace engine

namespace vantor {

// The exit codes of a run.
enum ExitCode : int {
    kExitOk = 0,
    kExitCannotPlay = 1,   // data folder, map or match could not be used
    kExitBadCommandLine = 2,
    kExitNoDisplay = 3,    // no window or offscreen target could be opened
    kExitScreenshot = 4,   // the screenshot cannot be written
    kExitSignIn = 5,       // --sign-in did not reach "MainMenu"
};

class RunnerSession {
public:
    explicit RunnerSession(const RunnerOptions& options);
    ~RunnerSession();
    RunnerSession(const RunnerSession&) = delete;
    RunnerSession& operator=(const RunnerSession&) = delete;

    // Non-zero once the session cannot go on (the reason is already on stderr).
    int failure() const { return failure_; }
    // The run's start scene.
    const std::string& startScene() const { return start_; }

    // One frame: the window's events, the client's tick, the frame shown. Frames
    // after a failure or the application's quit do nothing.
    void Frame(float dt);
    bool running() const;

    // The end of the run: the draw report, the screenshot, the last line; the exit code.
    int Finish(bool stopRequested);

    engine::Engine& client() { return *client_; }
    engine::window::GameWindow* window() { return window_.get(); }

private:
    bool Fail(int code, const std::string& line);
    bool CheckDataFolder();
    bool CheckScreenshotFolder();
    bool OpenWindow();
    bool PrepareStart();
    bool PrepareSignIn(const std::string& matchScene);
    bool PrepareLobby();
    // The profile changes after the sign-in (ProfileDriver.cpp).
    bool PrepareProfile(const std::string& currentPassword);
    void CheckMaps();

    RunnerOptions options_;
    std::unique_ptr<engine::Engine> client_;
    std::unique_ptr<engine::window::GameWindow> window_;
    std::string start_;
    std::string lastScene_;
    int failure_ = 0;
};

// The data folder a run uses when --data is not given: $VANTOR_DATA_DIR, else
// share/vantor/data beside the installed runner (PREFIX/bin/vantor), else the
// build's copy of data/. Empty when the build's copy is the one.
std::string InstalledDataFolder();

}  // namespace vantor
