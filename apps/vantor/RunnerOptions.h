#pragma once
// The runner's command line.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ProfileDriver.h"
#include "StaffOptions.h"

namespace vantor {

struct RunnerOptions {
    std::string scene;        // empty: the game's start scene
    std::string dataDir;      // empty: VANTOR_DATA_DIR or the build's copy of data/
    std::string profileDir;   // empty: the user's data folder
    std::optional<double> seconds;  // game time to run; fast mode defaults to 10
    bool realtime = false;
    std::string contentServer;  // base address of the map-bundle server; empty: the asset's
    std::string server;       // HOST:PORT of a room server; empty: the in-process one
    bool offlineMatch = false;  // an offline match on the first map, set up as the offline screen would
    std::string mode;           // the offline match's mode (member name); empty: TDM
    std::optional<int> matchTime;  // the offline match's round length in seconds; empty: the mode's shortest
    bool vehicles = false;      // the offline room plays with vehicles ("rWv")
    std::string drive;          // a scripted drive in the nearest vehicle of this kind ("car"); empty: none
    bool crash = false;         // the drive ends by driving into the map's outer wall at full speed (--crash)
    bool autoplay = false;      // the pilot plays the local player (with the desktop controls)
    bool training = false;      // the training ground from the lobby's "TRAINING" button, on "Range"
    bool tutorial = false;      // the tutorial from the lobby's "TUTORIAL" button (--tutorial, --tutorial-done)
    bool tutorialDone = false;  // the stored tutorial progress is kept (--tutorial-done), else cleared
    // The account backend's host path for this run; empty: the "SignwellDataBase" asset's.
    std::string accountServer;
    // "guest", or "NAME:PASSWORD-FILE" (the password is read from the file, never the command line);
    // empty: no scripted sign-in.
    std::string signIn;
    // The room servers by region ("eu" -> "HOST:PORT"); empty: --server or the in-process one.
    std::map<std::string, std::string> regions;
    // An online match from the lobby (after the sign-in): create, join or quick-match a room.
    std::string createRoom, joinRoom;
    bool quickMatch = false;
    // One-button matchmaking from the lobby's matchmaking window: a mode's card (member name) or "random".
    std::string matchmaking;
    bool ready = false;
    int minPlayers = 2;
    std::optional<int> maxPlayers;
    std::string roomPasswordFile;
    // Staff tools and purchase records after the sign-in (--admin-*, --purchase-record).
    StaffOptions staff;
    // The profile window's changes after the sign-in (--profile-rename, --profile-password).
    ProfileOptions profile;
    // "NAME:PASSWORD-FILE[:EMAIL]": registers that account on the sign-up form, then signs in.
    std::string registerAccount;
    // The nickname typed into the nickname prompt of a first --sign-in google|discord.
    std::string nick;
    // The mail outbox the account server writes (--mail-outbox): a --register whose sign-in asks
    // for the e-mail's verification reads the newest mail to its address there and opens the link.
    std::string mailbox;
    bool help = false;
    bool version = false;
    // The phone build (the default) plays with the touch controls; a desktop run with keys, mouse and gamepads.
    bool desktop = false;
    // The lowest level of log line shown: "error", "warning", "info" (the default) or "debug".
    std::string logLevel = "info";
    // Drawing: a window on the desktop, or offscreen frames with the last one saved as PNG.
    bool window = false;
    std::string screenshot;  // FILE; empty: none
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;  // --size was on the command line
    bool fullscreen = false;
    bool drawReport = false;  // log what each camera drew in the last frame
};

struct ParsedOptions {
    RunnerOptions options;
    std::string error;  // empty when the command line was understood
};

// The longest a --drive run plays when --seconds is not given.
inline constexpr double kDriveSecondsCap = 900;
// The longest a --training run plays when --seconds is not given.
inline constexpr double kTrainingSecondsCap = 900;
// The longest a --sign-in run plays when --seconds is not given (with an offline match: kDriveSecondsCap).
inline constexpr double kSignInSecondsCap = 120;

ParsedOptions ParseOptions(const std::vector<std::string>& args);
// The online options on the command line (--create-room and the rest); false when none was given.
bool ParseLobbyOption(const std::vector<std::string>& args, std::size_t& i, RunnerOptions& o, std::string& error);
bool OnlineMatch(const RunnerOptions& o);
// --tutorial and --tutorial-done (TutorialOptions.cpp).
bool ParseTutorialOption(const std::string& arg, RunnerOptions& o);
std::string CheckTutorialOptions(RunnerOptions& o);
const char* TutorialUsage();
std::string LobbyUsage();
std::string Usage(const std::string& program);

// The log levels --log-level takes, lowest first.
inline constexpr const char* kLogLevels[] = {"debug", "info", "warning", "error"};

}  // namespace vantor
