/*
 * Runs one client session from command-line options to exit code. The constructor picks the data
 * folder, checks the folders, applies the network and platform choices, opens the drawing target
 * and loads the first scene, and it returns at the first step that fails. Frame then advances the
 * client once per call, and Finish writes the report and screenshot and settles the exit code.
 * Every method shares failure_: once Fail has set it, running() is false, Frame does nothing and
 * Finish returns that code. Scripted work such as a sign-in, a lobby match or training is handed
 * to driver objects created before the scene loads.
 */
#include "RunnerSession.h"
#include "VehicleDrive.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Autopilot.h"
#include "LobbyDriver.h"
#include "MatchReport.h"
#include "AdminDriver.h"
#include "SignInDriver.h"
#include "TrainingDriver.h"
#include "TutorialDriver.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "content/login/LoginScene.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "content/lobby/LobbyScene.h"
#include "content/maps/MapBuilder.h"
#include "content/modes/ModeObjects.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/Foundation.h"
#include "platform/net/ServerSettings.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/services/zt_AssetDownloaderData.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"
#include "platform/netenet/EnetClientTransport.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/GameWindow.h"

using namespace engine;
namespace fs = std::filesystem;

namespace vantor {

namespace {

// What each camera drew in the last frame, one line per camera and per object around it.
void LogDrawReport(const gpu::GpuRenderer& renderer) {
    // The reports must be read while the window is alive, since the renderer belongs to its
    // backend; Finish calls this before it drops the window.
    for (const gpu::CameraReport& c : renderer.cameraReports()) {
        // Eight hex digits and the terminator fit easily in the 16 bytes. A mask of 33 is 0x21 and
        // prints as 00000021.
        char mask[16];
        std::snprintf(mask, sizeof mask, "%08X", static_cast<unsigned>(c.cullingMask));
        Debug::LogFormat("draw: camera '{0}' depth {1} to {2} at {3},{4} {5}x{6}, clear {7}, mask {8}, {9} meshes",
                         c.camera, c.depth, c.target, c.x, c.y, c.width, c.height, c.clearFlags, std::string(mask),
                         c.meshesDrawn);
        for (const std::string& around : c.around) Debug::LogFormat("draw:   around the camera: {0}", around);
        for (const std::string& effect : c.effects) Debug::LogFormat("draw:   effect: {0}", effect);
    }
}

// "offline play offers TDM, FFA": the modes an offline match can be played in on some map.
std::string OfflineModes() {
    // Stays empty without game data, which gives the "offers no mode" sentence instead of an empty
    // list.
    std::string names;
    if (const Vantor::kx_GameData* data = Vantor::kx_GameData::Instance())
        for (const Vantor::GameModeSettings& m : data->gameModes) {
            // A mode has to be enabled, allowed offline and have objects the map scenes can build.
            // Only then are the maps searched for it.
            if (!m.isEnabled || !m.allowOfflineMode || !content::modes::MapScenesPlay(m.gameMode)) continue;
            bool onAMap = false;
            // One enabled map that accepts the mode is enough. The flag keeps the name single: a
            // mode playable on three maps is still listed once.
            for (const auto& map : data->AllScenes) onAMap = onAMap || (map.EnableMap && !map.GetAllowedGameModes({m}).empty());
            if (onAMap) names += (names.empty() ? "" : ", ") + std::string(Vantor::GameModeName(m.gameMode));
        }
    return names.empty() ? "offline play offers no mode" : "offline play offers " + names;
}

// "info" and "debug" both give LogType::Log, as does an unknown name. The extra line of the debug
// level comes from Frame, which tests the option itself.
LogType ConsoleLevel(const std::string& level) {
    if (level == "error") return LogType::Error;
    if (level == "warning") return LogType::Warning;
    return LogType::Log;
}

}  // namespace

namespace {

// PREFIX/share/vantor of an installed runner (PREFIX/bin/vantor); empty when it is not there.
fs::path InstalledShare() {
    std::error_code ec;
    // The link names the running binary whatever the working directory is. For
    // /opt/game/bin/vantor the two parent steps give /opt/game, and the result is
    // /opt/game/share/vantor.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path share = exe.parent_path().parent_path() / "share" / "vantor";
    // The error_code overload makes an absent or unreadable folder a plain "no" instead of an
    // exception.
    return fs::is_directory(share, ec) ? share : fs::path();
}

// The installed copy of the font, unless the environment names one.
void UseInstalledFont() {
    const fs::path share = InstalledShare();
    if (share.empty()) return;
    std::error_code ec;
    const std::pair<const char*, const char*> faces[] = {{"VANTOR_FONT", "DejaVuSans.ttf"},
                                                         {"VANTOR_FONT_BOLD", "DejaVuSans-Bold.ttf"}};
    for (const auto& [variable, file] : faces) {
        const fs::path font = share / "fonts" / file;
        const char* set = std::getenv(variable);
        // A variable that is set but empty counts as not set, so setenv needs its overwrite flag
        // of 1 to replace the empty value. A font that is not in the share folder leaves the
        // variable alone.
        if ((!set || !*set) && fs::is_regular_file(font, ec)) ::setenv(variable, font.c_str(), 1);
    }
}

}  // namespace

std::string InstalledDataFolder() {
    // A non-empty environment value wins and is returned unchecked; CheckDataFolder tests it
    // afterwards like any other folder.
    if (const char* env = std::getenv(AssetService::kDataDirVariable); env && *env) return env;
    const fs::path share = InstalledShare();
    std::error_code ec;
    // An empty result tells the constructor to leave the data directory as it is.
    return !share.empty() && fs::is_directory(share / "data", ec) ? (share / "data").string() : std::string();
}

// After an early return the object still exists with client_ set, so the caller has to look at
// failure() or running() before counting on a loaded scene.
RunnerSession::RunnerSession(const RunnerOptions& options) : options_(options) {
    client_ = std::make_unique<Engine>(EngineOptions{1, "", true});
    // Set before the first log line of the session, so the chosen level holds for the set-up
    // messages too.
    client_->log().SetConsoleLevel(ConsoleLevel(options_.logLevel));
    if (!options_.dataDir.empty()) {
        // An explicit folder wins over the environment and the installed copy, which are not even
        // looked up then.
        Assets::SetDataDirectory(options_.dataDir);
    } else if (const std::string installed = InstalledDataFolder(); !installed.empty()) {
        Assets::SetDataDirectory(installed);
    }
    // Both checks come before the window and the scenes, so a wrong path ends the run before
    // anything is drawn. They need the data directory chosen just above.
    if (!CheckDataFolder() || !CheckScreenshotFolder()) return;
    UseInstalledFont();
    if (options_.desktop) {
        // Keys, mouse and gamepads instead of the touch controls, on a desktop platform.
        Vantor::kx_UtilityHelper::isMobile = false;
        // The settings are copied, changed in one field and configured again as a whole, which
        // keeps the other application settings.
        ApplicationSettings settings = Application::settings();
        settings.platform = RuntimePlatform::LinuxPlayer;
        Application::Configure(settings);
    }
    if (!options_.profileDir.empty()) Application::SetProfileDirectory(options_.profileDir);
    if (!options_.server.empty()) {
        // The lines below change only the host; the port from the option is kept.
        net::EnetClientOptions link;
        link.server = *net::ParseEndpoint(options_.server);
        if (link.server.host == "::1") {
            // The room link speaks IPv4 only; the IPv6 loopback is this machine's IPv4 loopback.
            link.server.host = "127.0.0.1";
            Debug::Log("vantor: the room link speaks IPv4; [::1] is reached as 127.0.0.1");
        } else if (link.server.host.find(':') != std::string::npos) {
            Fail(kExitCannotPlay, "vantor: the room link speaks IPv4 only; " + options_.server +
                                      " is an IPv6 address (use the server's IPv4 address or name)");
            return;
        }
        client_->GetService<net::NetworkService>().UseTransportFactory(net::EnetTransportFactory(link));
    }
    // Works beside --server: the plain transport factory above and the per-region factory are
    // registered separately.
    if (!options_.regions.empty()) {
        // Each region is a room server of its own; the lobby connects to one by name.
        net::ServerSettings::SetRegionsOverride(options_.regions);
        // The service gets the same region map as the settings override, so the names the lobby
        // offers and the names the network can connect to agree.
        auto& network = client_->GetService<net::NetworkService>();
        network.SetRegions(options_.regions);
        network.UseRegionTransportFactory(net::EnetRegionTransportFactory({}));
    }
    if (!options_.contentServer.empty()) Vantor::zt_AssetDownloaderData::SetContentServerOverride(options_.contentServer);
    // Called even when the option is empty, unlike the content server above, so each session sets
    // this override anew.
    Vantor::kx_SignwellDataBase::SetHostPathOverride(options_.accountServer);
    content::RegisterScenes();
    Vantor::RegisterFoundation();
    // The order matters: PrepareStart loads a scene, and it runs only once the drawing target
    // exists or none was asked for. Either one has already reported its reason through Fail.
    if (!OpenWindow() || !PrepareStart()) return;
    Debug::LogFormat("vantor: scene {0}, {1} mode, {2} controls, data '{3}', profile '{4}'", start_,
                     options_.realtime || options_.window ? "real-time" : "fast", options_.desktop ? "desktop" : "touch",
                     Assets::dataDirectory(), Application::persistentDataPath());
}

// The window was opened on the engine, so it has to go first, with that engine made current. The
// touch flag is static and outlives the session; putting it back keeps a desktop run from changing
// the controls of a later session in the same process.
RunnerSession::~RunnerSession() {
    if (client_) client_->MakeCurrent();
    window_.reset();  // before its client
    client_.reset();
    Vantor::kx_UtilityHelper::isMobile = true;
}

// Keeps the first failure: a later call neither changes the code nor prints a second line. It
// returns false at all times, so a check can end with "return Fail(...)". The line goes straight
// to stderr, past the log level.
bool RunnerSession::Fail(int code, const std::string& line) {
    if (failure_ == 0) {
        failure_ = code;
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    return false;
}

// Looks for GameData.json as a sign that the folder holds game data, so an existing but unrelated
// folder is refused as well.
bool RunnerSession::CheckDataFolder() {
    const std::string dir = Assets::dataDirectory();
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return Fail(kExitCannotPlay, "vantor: the data folder '" + dir + "' does not exist (give one with --data DIR)");
    if (!fs::is_regular_file(fs::path(dir) / "GameData.json", ec))
        return Fail(kExitCannotPlay, "vantor: the data folder '" + dir + "' holds no GameData.json");
    return true;
}

// Finds an unusable path before the run instead of after its last frame. The file itself may exist
// already; only a folder of that name is refused. Finish still handles a save that fails later,
// for example when the folder has vanished meanwhile.
bool RunnerSession::CheckScreenshotFolder() {
    if (options_.screenshot.empty()) return true;
    const fs::path file(options_.screenshot);
    // A bare "shot.png" has an empty parent path, which stands for the current folder.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return Fail(kExitScreenshot, "vantor: cannot save the screenshot '" + options_.screenshot + "': the folder '" +
                                         folder.string() + "' does not exist");
    if (!fs::is_directory(folder, ec))
        return Fail(kExitScreenshot, "vantor: cannot save the screenshot '" + options_.screenshot + "': '" +
                                         folder.string() + "' is not a folder");
    if (::access(folder.c_str(), W_OK) != 0)
        return Fail(kExitScreenshot, "vantor: cannot save the screenshot '" + options_.screenshot + "': the folder '" +
                                         folder.string() + "' is not writable");
    if (fs::is_directory(file, ec))
        return Fail(kExitScreenshot, "vantor: cannot save the screenshot '" + options_.screenshot + "': it is a folder");
    return true;
}

// Without --window and --screenshot nothing is opened and window_ stays null, which is why the
// other methods test it before use. With both options the window is visible and Finish takes the
// picture from it.
bool RunnerSession::OpenWindow() {
    if (!options_.window && options_.screenshot.empty()) return true;
    window::WindowOptions wo;
    wo.mode = options_.window ? window::WindowOptions::Mode::Window : window::WindowOptions::Mode::Offscreen;
    wo.width = options_.width;
    wo.height = options_.height;
    wo.fullscreen = options_.fullscreen;
    std::string error;
    window_ = window::GameWindow::Open(*client_, wo, error);
    if (!window_) return Fail(kExitNoDisplay, "vantor: cannot draw: " + error);
    Debug::LogFormat("vantor: drawing to {0}, {1}x{2}", window_->description(), Screen::width(), Screen::height());
    // A size the screen cannot give is played at the size it gives (or off the screen's edge), and said so.
    int displayWidth = 0, displayHeight = 0;
    // In fullscreen without --size the 1280x720 are only defaults that nobody asked for, so a
    // 1920x1080 screen draws no warning. In a window, or with --size, a difference is reported.
    const bool asked = options_.sizeGiven || !options_.fullscreen;
    if (asked && (Screen::width() != options_.width || Screen::height() != options_.height))
        Debug::LogWarningFormat("vantor: the screen gave {0}x{1}, not the {2}x{3} asked for", Screen::width(),
                                Screen::height(), options_.width, options_.height);
    else if (asked && window_->DisplaySize(displayWidth, displayHeight) &&
             (options_.width > displayWidth || options_.height > displayHeight))
        Debug::LogWarningFormat("vantor: the window of {0}x{1} is larger than the {2}x{3} screen; part of it is off the "
                                "screen", options_.width, options_.height, displayWidth, displayHeight);
    // Has to be on while frames are drawn, because LogDrawReport at the end only reads what the
    // renderer has collected.
    if (options_.drawReport && window_->backend().renderer()) window_->backend().renderer()->SetReporting(true);
    return true;
}

// Chooses start_, creates the drivers the options ask for and loads the scene last, so the drivers
// exist before its first frame. An offline match with a sign-in returns early from its own branch;
// the other cases fall through to the shared load at the end.
bool RunnerSession::PrepareStart() {
    start_ = options_.scene.empty() ? content::kStartScene : options_.scene;
    if (options_.offlineMatch) {
        // An absent mode and a name that does not parse both give TDM.
        const Vantor::GameMode mode =
            options_.mode.empty() ? Vantor::GameMode::TDM : Vantor::ParseGameMode(options_.mode).value_or(Vantor::GameMode::TDM);
        std::string error;
        const auto scene = Vantor::zt_OfflineModeManager::PrepareOfflineMatch(mode, options_.matchTime, error);
        // PrepareOfflineMatch answers with the scene to play, or with none and a reason. The list
        // of playable modes is appended so the message shows what would work.
        if (!scene) return Fail(kExitCannotPlay, "vantor: no offline match: " + error + "; " + OfflineModes());
        // A second condition: the mode may be allowed on a map and still have no objects the map
        // scenes can build, which would leave a match without its goals.
        if (!content::modes::MapScenesPlay(mode))
            return Fail(kExitCannotPlay, "vantor: no offline match: the map " + *scene + " has no objects for the mode " +
                                             std::string(Vantor::GameModeName(mode)) + "; " + OfflineModes());
        if (options_.vehicles) Vantor::zt_OfflineModeManager::OfflineModeRoomInfo::WithVehicle = true;
        if (!options_.drive.empty()) VehicleDrive::Create(options_.crash);
        if (options_.autoplay) Autopilot::Create();
        // Here start_ stays the ordinary start scene and the match scene goes into the sign-in
        // plan. SignInDriver loads it from the main menu and creates the match report itself, so
        // none is made in this branch.
        if (!options_.signIn.empty()) {
            // The match comes after the sign-in, from the lobby.
            content::maps::ClearMapError();
            if (!PrepareSignIn(*scene)) return false;
            if (!SceneManager::LoadScene(start_)) return Fail(kExitCannotPlay, "vantor: the scene '" + start_ + "' couldn't be loaded");
            return true;
        }
        start_ = *scene;
        // The match reports its kills and its end, and ends the run once it is back on the offline screen.
        MatchReport::Create(start_, "OfflineMode");
    }
    if (options_.training) {
        // Replaces a scene given on the command line, since the training driver starts from the
        // lobby.
        start_ = content::lobby::kLobbyScene;
        // Straight into the lobby as a guest past the sign-in: the lobby sends a run without an account
        // client back to the sign-in scene.
        if (!Vantor::kx_DataBase::Instance()) {
            // Kept across scene loads, otherwise the account client would be gone as soon as the
            // lobby opens the training ground. An instance that already exists is used as it is.
            GameObject* account = GameObject::Create(content::login::kAccountClientTemplate);
            account->AddComponent<Vantor::kx_DataBase>();
            DontDestroyOnLoad(account);
        }
        TrainingDriver::Create(options_.seconds.value_or(kTrainingSecondsCap));
        if (options_.autoplay) Autopilot::Create();
    }
    if (options_.tutorial) {
        // Comes after the training block, so the lobby is the start scene here too, whatever was
        // chosen before.
        start_ = content::lobby::kLobbyScene;
        TutorialDriver::Prepare(options_.tutorialDone);
        TutorialDriver::Create(options_.seconds.value_or(900));
        if (options_.autoplay) Autopilot::Create();
    }
    // The empty match scene makes the driver end the run from the main menu, unless the plan says
    // to stay in the lobby. An offline match with --sign-in has returned above and does not get
    // here.
    if ((!options_.signIn.empty() || !options_.registerAccount.empty()) && !PrepareSignIn({})) return false;
    if (OnlineMatch(options_) && !PrepareLobby()) return false;
    // Drops an error left from earlier map work, so that CheckMaps after a frame sees only what
    // this load caused.
    content::maps::ClearMapError();
    if (!SceneManager::LoadScene(start_)) return Fail(kExitCannotPlay, "vantor: the scene '" + start_ + "' couldn't be loaded");
    return true;
}

// Turns the sign-in options into a plan for SignInDriver, in one of three ways: a registration or
// provider sign-in built by IdentityPlan, a guest, or a name with a password file. Nothing is
// created for the sign-in itself until the plan is complete, and an unreadable password file ends
// the run as a bad command line.
bool RunnerSession::PrepareSignIn(const std::string& matchScene) {
    SignInDriver::Plan plan;
    plan.matchScene = matchScene;
    if (!options_.registerAccount.empty() || options_.signIn == "google" || options_.signIn == "discord") {
        std::string error;
        if (!SignInDriver::IdentityPlan(options_.registerAccount, options_.signIn, options_.nick, plan, error))
            return Fail(kExitBadCommandLine, "vantor: " + error);
    } else if (options_.signIn == "guest") {
        plan.guest = true;
    } else {
        // The first colon separates the two, so the path may contain colons but the name may not:
        // "ann:/tmp/a:b" gives the name "ann" and the file "/tmp/a:b".
        const std::size_t colon = options_.signIn.find(':');
        plan.name = options_.signIn.substr(0, colon);
        const std::string file = options_.signIn.substr(colon + 1);
        std::ifstream in(file);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        plan.password = text.str();
        // Text editors end a file with a line break that is not part of the password. Only line
        // ends at the very end go, so "abc \r\n" becomes "abc " with its blank kept.
        while (!plan.password.empty() && (plan.password.back() == '\n' || plan.password.back() == '\r'))
            plan.password.pop_back();
        // Covers a file that did not open and one that held nothing but line ends.
        if (!in || plan.password.empty())
            return Fail(kExitBadCommandLine, "vantor: --sign-in: the password file '" + file + "' cannot be read or is empty");
    }
    plan.mailbox = options_.mailbox;
    // With lobby or profile work to follow, the driver must finish at the main menu without
    // quitting the application.
    plan.stayInLobby = OnlineMatch(options_) || options_.profile.any();
    // Needs plan.password, so it has to come after the password was read or the identity plan was
    // made.
    if (options_.profile.any() && !PrepareProfile(plan.password)) return false;
    if (options_.staff.any()) {
        // Created now but started from the callback, once the account is signed in. The callback
        // tests its reference first, as the driver may be gone by then.
        Ref<AdminDriver> staff(AdminDriver::Create(options_.staff));
        plan.afterSignIn = [staff] {
            if (staff) staff->Begin();
        };
    }
    SignInDriver::Create(std::move(plan));
    return true;
}

// Copies the room options into a plan for LobbyDriver. It runs after PrepareSignIn, which sees the
// same OnlineMatch condition and leaves the run in the lobby for this driver.
bool RunnerSession::PrepareLobby() {
    LobbyDriver::Plan plan;
    plan.createRoom = options_.createRoom;
    plan.joinRoom = options_.joinRoom;
    plan.quickMatch = options_.quickMatch;
    plan.matchmaking = options_.matchmaking;
    plan.ready = options_.ready;
    plan.minPlayers = options_.minPlayers;
    plan.mode = options_.mode;
    plan.maxPlayers = options_.maxPlayers;
    plan.matchTime = options_.matchTime;
    if (!options_.roomPasswordFile.empty()) {
        std::ifstream in(options_.roomPasswordFile);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        plan.password = text.str();
        // Same rule as for the account password: trailing line ends are cut, and a file with
        // nothing else counts as empty.
        while (!plan.password.empty() && (plan.password.back() == '\n' || plan.password.back() == '\r'))
            plan.password.pop_back();
        if (!in || plan.password.empty())
            return Fail(kExitBadCommandLine, "vantor: --room-password-file: '" + options_.roomPasswordFile +
                                                 "' cannot be read or is empty");
    }
    LobbyDriver::Create(std::move(plan));
    if (options_.autoplay) Autopilot::Create();
    return true;
}

void RunnerSession::CheckMaps() {
    // A map that cannot be built leaves an empty scene: the run stops instead of playing it.
    const std::string& error = content::maps::LastMapError();
    // The error text stays until it is cleared, but repeated calls do no harm because Fail keeps
    // only the first one.
    if (!error.empty()) Fail(kExitCannotPlay, "vantor: cannot play: " + error);
}

// Becomes false for a failure of the session as well as for a quit asked for by the game or a
// driver; only the first of these sets failure_.
bool RunnerSession::running() const { return failure_ == 0 && client_ && !client_->hasQuit(); }

// Events are pumped before the tick so that this frame's game code sees them, and the result is
// presented after it. The map check comes last because scenes load during the tick; a failure
// found there stops the next frame.
void RunnerSession::Frame(float dt) {
    if (!running()) return;
    if (window_) window_->PumpEvents();
    client_->Tick(dt);
    if (window_) window_->Present();
    CheckMaps();
    if (options_.logLevel == "debug") {
        const std::string scene = SceneManager::GetActiveScene().name();
        // lastScene_ starts empty, so the first named scene is logged too, and after that only a
        // change is.
        if (scene != lastScene_)
            Debug::LogFormat("vantor: scene '{0}' active at frame {1}", scene, client_->time().frameCount);
        lastScene_ = scene;
    }
}

// A failed session returns at once, without report, picture or closing line. Otherwise the report
// and the screenshot come before the window is dropped, because both need it.
int RunnerSession::Finish(bool stopRequested) {
    if (failure_ != 0) return failure_;
    if (stopRequested) Debug::Log("vantor: stop requested");
    if (window_ && options_.drawReport && window_->backend().renderer()) LogDrawReport(*window_->backend().renderer());
    int exitCode = kExitOk;
    if (window_ && !options_.screenshot.empty()) {
        std::string error;
        if (window_->SaveScreenshot(options_.screenshot, error)) {
            Debug::LogFormat("vantor: screenshot saved to '{0}'", options_.screenshot);
        } else {
            std::fprintf(stderr, "vantor: screenshot not saved: %s\n", error.c_str());
            // Remembered in a local instead of going through Fail, so the quit and the closing
            // line still happen.
            exitCode = kExitScreenshot;
        }
    }
    // When a driver has already quit with a code of its own, a second Quit(0) could replace it;
    // the test keeps that code for the return below.
    if (!Application::isQuitting()) Application::Quit(0);
    Debug::LogFormat("vantor: {0} frames, {1:F2} s of game time", client_->time().frameCount,
                     client_->time().unscaledTime);
    window_.reset();
    // A screenshot that could not be saved outranks the application's own exit code.
    return exitCode != kExitOk ? exitCode : Application::exitCode();
}

}  // namespace vantor
