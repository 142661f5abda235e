/*
 * Turns the command line into a RunnerOptions or one error message. ParseOptions works in two
 * passes: a loop reads each argument, checks its value on its own and stops at the first error,
 * then a chain of checks looks at the options together, so their order on the command line does
 * not matter. Between those checks it fills in a time cap for runs that gave no --seconds. Options
 * of the lobby, tutorial, staff and profile groups are handed to their own parsers, and Usage
 * joins the help texts of those groups with its own.
 */
#include "RunnerOptions.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>

#include "foundation/types/KitEnums.h"
#include "platform/netenet/Endpoint.h"

namespace vantor {

namespace {

// The whole text has to be a number: "2.5" passes, while "5s" stops at the "s" and fails.
// from_chars also reads "inf" and "nan", which the isfinite test turns away. `out` may be written
// even when the result is false, as with "0", so the caller parses into a local first.
bool ParseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out > 0;
}

// "WxH" with both sides from 1 to 16384.
bool ParseSize(const std::string& text, int& width, int& height) {
    // For "1280x720" the "x" is at 4, so the width has to end exactly there and the height at the
    // end of the text. "1280x" leaves the second number empty and "1280x720x2" stops at the second
    // "x"; both fail. The sides are written before the range is tested, so after a failure they
    // may hold values out of range.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    auto [p1, e1] = std::from_chars(begin, begin + x, width);
    auto [p2, e2] = std::from_chars(begin + x + 1, begin + text.size(), height);
    return e1 == std::errc() && p1 == begin + x && e2 == std::errc() && p2 == begin + text.size() && width > 0 &&
           height > 0 && width <= 16384 && height <= 16384;
}

// "FFA, TDM, ..." in the order of the game's modes.
std::string ModeNames() {
    // Built from the mode count and the game's own names, so the help and the error message follow
    // a change of the enum by themselves.
    std::string names;
    for (int i = 0; i < Vantor::kGameModeCount; ++i)
        names += (names.empty() ? "" : ", ") + std::string(Vantor::GameModeName(static_cast<Vantor::GameMode>(i)));
    return names;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    RunnerOptions& o = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the option and moves `i` past it, so the loop does not read it
        // as an option. The next argument is taken as it is, even when it starts with dashes. At
        // the end of the list it sets the error and returns false, on which the branches below
        // break. `arg` still names the option after the step, as it was bound to its element
        // before.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                parsed.error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--desktop") {
            o.desktop = true;
        } else if (arg == "--quiet" || arg == "-q") {
            o.logLevel = "error";
        } else if (arg == "--log-level") {
            // A `break` in this chain leaves the whole argument loop. The error it leaves behind
            // also switches off the later checks, so the user sees the first problem only.
            if (!value(text)) break;
            if (std::find(std::begin(kLogLevels), std::end(kLogLevels), text) == std::end(kLogLevels)) {
                parsed.error = "--log-level needs error, warning, info or debug, not '" + text + "'";
                break;
            }
            o.logLevel = text;
        } else if (arg == "--realtime") {
            o.realtime = true;
        } else if (arg == "--window") {
            o.window = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--draw-report") {
            o.drawReport = true;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (arg == "--size") {
            if (!value(text)) break;
            if (!ParseSize(text, o.width, o.height)) {
                parsed.error = "--size needs WIDTHxHEIGHT (for example 1280x720), not '" + text + "'";
                break;
            }
            // Tells a size the user chose from the default one, which the numbers alone cannot
            // show.
            o.sizeGiven = true;
        } else if (arg == "--scene") {
            if (!value(o.scene)) break;
        } else if (arg == "--data") {
            if (!value(o.dataDir)) break;
        } else if (arg == "--profile") {
            if (!value(o.profileDir)) break;
        } else if (arg == "--server") {
            if (!value(text)) break;
            // Parsed only to check the form; the text itself is kept.
            if (!engine::net::ParseEndpoint(text)) {
                parsed.error = "--server needs HOST:PORT, not '" + text + "'";
                break;
            }
            o.server = text;
        } else if (arg == "--content-server") {
            if (!value(text)) break;
            if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0) {
                parsed.error = "--content-server needs an http:// or https:// address, not '" + text + "'";
                break;
            }
            o.contentServer = text;
        } else if (arg == "--account-server") {
            if (!value(text)) break;
            if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0) {
                parsed.error = "--account-server needs an http:// or https:// address, not '" + text + "'";
                break;
            }
            o.accountServer = text;
        } else if (arg == "--sign-in") {
            if (!value(text)) break;
            // Three forms need no colon. Otherwise the first colon splits name and file, and both
            // sides have to hold something: "ann:pw.txt" passes, ":pw.txt" and "ann:" do not.
            // Whether the file can be read is not looked at here.
            const std::size_t colon = text.find(':');
            const bool provider = text == "google" || text == "discord";
            if (text != "guest" && !provider && (colon == std::string::npos || colon == 0 || colon + 1 == text.size())) {
                parsed.error = "--sign-in needs guest, google, discord or NAME:PASSWORD-FILE, not '" + text + "'";
                break;
            }
            o.signIn = text;
        } else if (arg == "--register") {
            if (!value(text)) break;
            const std::size_t colon = text.find(':');
            // Only the first colon is tested here. A second one, which starts the e-mail, stays in
            // the text and matters to the --mailbox check further down.
            if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
                parsed.error = "--register needs NAME:PASSWORD-FILE[:EMAIL], not '" + text + "'";
                break;
            }
            o.registerAccount = text;
        } else if (arg == "--nick") {
            if (!value(text)) break;
            o.nick = text;
        } else if (arg == "--mailbox") {
            if (!value(text)) break;
            o.mailbox = text;
        } else if (arg == "--offline-match") {
            o.offlineMatch = true;
        } else if (arg == "--mode") {
            if (!value(o.mode)) break;
            if (!Vantor::ParseGameMode(o.mode)) {
                parsed.error = "unknown mode '" + o.mode + "'; the modes are " + ModeNames();
                break;
            }
        } else if (arg == "--vehicles") {
            o.vehicles = true;
        } else if (arg == "--crash") {
            o.crash = true;
        } else if (arg == "--drive") {
            if (!value(o.drive)) break;
            if (o.drive != "car") {
                parsed.error = "--drive needs a vehicle kind (car), not '" + o.drive + "'";
                break;
            }
            // A drive plays the offline match with vehicles.
            o.offlineMatch = true;
            // Set here so that the checks after the loop see a drive as an offline match with
            // vehicles, without rules of its own.
            o.vehicles = true;
        } else if (arg == "--training") {
            o.training = true;
        } else if (arg == "--autoplay") {
            // The pilot plays with keys and mouse.
            o.autoplay = true;
            o.desktop = true;
        } else if (arg == "--match-time") {
            if (!value(text)) break;
            int t = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, t);
            // "90" passes and "90s" fails because the parse stops before the end. A number too
            // large for an int comes back as an error in `ec`, with `t` still 0. The bounds are
            // inclusive: 86400 is the longest round.
            if (ec != std::errc() || ptr != end || t <= 0 || t > 24 * 3600) {
                parsed.error = "--match-time needs whole seconds (1 to 86400), not '" + text + "'";
                break;
            }
            o.matchTime = t;
        } else if (ParseLobbyOption(args, i, o, parsed.error)) {
            // The group parsers return true for an option of theirs even when its value is bad, so
            // the error decides whether the loop goes on. The same holds for the staff and profile
            // groups below.
            if (!parsed.error.empty()) break;
        } else if (arg == "--seconds") {
            if (!value(text)) break;
            double s = 0;
            if (!ParseSeconds(text, s)) {
                parsed.error = "--seconds needs a positive number, not '" + text + "'";
                break;
            }
            o.seconds = s;
        } else if (ParseTutorialOption(arg, o)) {
        } else if (ParseStaffOption(arg, value, o.staff, parsed.error)) {
            if (!parsed.error.empty()) break;
        } else if (ParseProfileOption(arg, value, o.profile, parsed.error)) {
            if (!parsed.error.empty()) break;
        } else {
            // Reached only when none of the group parsers claimed the argument, so a new option
            // needs its branch above this one.
            parsed.error = "unknown option '" + arg + "'";
            break;
        }
    }
    // From here on the options are checked against each other. Each check first asks whether an
    // error is already set, which keeps the earliest message.
    if (parsed.error.empty()) parsed.error = CheckStaffOptions(o.staff, o.signIn);
    // Gets `signIn` alone, and --register leaves that empty, so a profile change after a
    // registration in the same run is turned down here.
    if (parsed.error.empty()) parsed.error = CheckProfileOptions(o.profile, o.signIn);
    if (parsed.error.empty()) parsed.error = CheckTutorialOptions(o);
    if (parsed.error.empty() && o.fullscreen && !o.window) parsed.error = "--fullscreen needs --window";
    if (parsed.error.empty() && o.drawReport && !o.window && o.screenshot.empty())
        parsed.error = "--draw-report needs --window or --screenshot";
    // The round's settings need a match that this client sets up: an offline one or a room it
    // creates. Joining a room, a quick match or matchmaking takes the round as it is, so --mode is
    // refused there.
    if (parsed.error.empty() && !o.offlineMatch && o.createRoom.empty() && (!o.mode.empty() || o.matchTime))
        parsed.error = "--mode and --match-time go with --offline-match or --create-room";
    // --drive passes, since it has switched on the offline match in the loop.
    if (parsed.error.empty() && !o.offlineMatch && o.vehicles) parsed.error = "--vehicles goes with --offline-match";
    if (parsed.error.empty() && !o.offlineMatch && !o.training && !o.tutorial && !OnlineMatch(o) && o.autoplay)
        parsed.error = "--autoplay goes with --offline-match, --training, --tutorial, --create-room, --join-room, "
                       "--quick-match or --matchmaking";
    // --drive needs no test of its own although the message names it: it has set `offlineMatch`.
    if (parsed.error.empty() && o.training && (o.offlineMatch || !o.scene.empty() || !o.signIn.empty()))
        parsed.error = "--training starts in the lobby; it does not go with --offline-match, --drive, --scene or --sign-in";
    // The caps from here on apply only when `seconds` is still unset, so a --seconds from the user
    // wins, and among the caps the first that fits wins. That makes their order matter.
    if (o.training && !o.seconds) o.seconds = kTrainingSecondsCap;
    if (parsed.error.empty() && o.crash && o.drive.empty()) parsed.error = "--crash needs --drive car";
    // Comes after the group checks and before the caps for online play, so a room option without
    // an account is an error instead of a run that waits for its cap.
    if (parsed.error.empty() && OnlineMatch(o) && o.signIn.empty())
        parsed.error = "--create-room, --join-room, --quick-match and --matchmaking go with --sign-in (guest or NAME:PASSWORD-FILE)";
    if (parsed.error.empty() && OnlineMatch(o) && (o.offlineMatch || o.training))
        parsed.error = "an online match (--create-room, --join-room, --quick-match, --matchmaking) does not go with --offline-match or --training";
    // An online match also has a sign-in, so this has to stand before the sign-in's cap below.
    // With "--quick-match --sign-in guest" `seconds` becomes kDriveSecondsCap here, and the later
    // line finds it set.
    if (parsed.error.empty() && OnlineMatch(o) && !o.seconds) o.seconds = kDriveSecondsCap;
    // A drive plays its match to the end (the match ends the run), with a cap as `make run` has.
    if (!o.drive.empty() && !o.seconds) o.seconds = kDriveSecondsCap;
    // Both would fill the sign-in, one with the new account and one with an existing one.
    if (parsed.error.empty() && !o.registerAccount.empty() && !o.signIn.empty())
        parsed.error = "--register signs in by itself; it does not go with --sign-in";
    // The nickname prompt belongs to a first sign-in through a provider. `signIn` holds the exact
    // text, so comparing it with the two names is enough.
    if (parsed.error.empty() && !o.nick.empty() && o.signIn != "google" && o.signIn != "discord")
        parsed.error = "--nick goes with --sign-in google|discord";
    // The inner find gives the first colon and the outer one looks for another behind it. For
    // "ann:pw.txt" the first is at 3 and the search from 4 finds none, so there is no e-mail whose
    // mail could be read. An empty `registerAccount` is caught before the search; any other value
    // has a first colon, as the loop made sure.
    if (parsed.error.empty() && !o.mailbox.empty() &&
        (o.registerAccount.empty() || o.registerAccount.find(':', o.registerAccount.find(':') + 1) == std::string::npos))
        parsed.error = "--mailbox goes with --register NAME:PASSWORD-FILE:EMAIL";
    // --register leaves `signIn` empty, so the sign-in's cap below would not reach it and it needs
    // this line.
    if (!o.registerAccount.empty() && !o.seconds) o.seconds = kSignInSecondsCap;
    if (parsed.error.empty() && !o.registerAccount.empty() && !o.scene.empty())
        parsed.error = "--register starts at the start scene; it does not go with --scene";
    // With an offline match the sign-in is only the way in and the match still has to be played,
    // so the match's cap applies instead of the sign-in's. A drive or an online match has set
    // `seconds` before this point.
    if (!o.signIn.empty() && !o.seconds) o.seconds = o.offlineMatch ? kDriveSecondsCap : kSignInSecondsCap;
    // Signing in needs the sign-in screen, which a run that begins in another scene would pass by.
    // --register has the same rule above.
    if (parsed.error.empty() && !o.signIn.empty() && !o.scene.empty()) parsed.error = "--sign-in starts at the start scene; it does not go with --scene";
    return parsed;
}

// Apart from the mode names and the group texts this is written by hand: defaults, ranges and exit
// codes are repeated here as plain text. A change to a bound in ParseOptions, to a cap or to an
// exit code constant has to be made here too, as nothing ties them together. The width of the left
// column is kept by spaces in the text, and the group texts have to keep to it as well.
std::string Usage(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "Runs one game client and prints its log.\n"
           "\n"
           "  --scene NAME     start in this scene (default: the game's start scene)\n"
           "  --data DIR       configuration assets folder (default: $VANTOR_DATA_DIR, else the build's data/)\n"
           "  --profile DIR    the client's own folder: preferences and caches\n"
           "                   (default: $VANTOR_PROFILE_DIR, else the user's data folder)\n"
           "  --seconds N      stop after N seconds of game time (fast mode default: 10)\n"
           "  --realtime       run at the target frame rate instead of as fast as possible\n"
           "  --server HOST:PORT  play on this room server (vantor-roomd) instead of the in-process one\n"
           "                   ([v6]:PORT for an IPv6 address; the room link speaks IPv4, so [::1] is 127.0.0.1)\n"
           "  --content-server URL  fetch map bundles from this server (default: the \"Asset Downloader Data\" asset's)\n"
           "  --window         play in a window (real time; default size 1280x720)\n"
           "  --desktop        play with keyboard, mouse and gamepad (WASD, mouse look, click to fire,\n"
           "                   the cursor locked in the match) instead of the phone's touch controls\n"
           "  --size WxH       the window's or the screenshot's size in pixels\n"
           "  --fullscreen     the window fills the screen\n"
           "  --screenshot FILE  save the last frame as PNG; without --window it renders offscreen\n"
           "                   (no display needed)\n"
           "  --draw-report    log what each camera drew in the last frame (target, viewport, layers,\n"
           "                   meshes, the drawn objects around the camera)\n"
           "  --account-server URL  this run's account backend (vantor-accountd; default: the\n"
           "                   \"SignwellDataBase\" asset's PhpHostPath)\n"
           "  --sign-in guest|NAME:PASSWORD-FILE  sign in on the sign-in screen by its own buttons: as a guest,\n"
           "                   or as NAME with the password read from the file; logs each step and ends 2 s\n"
           "                   into \"MainMenu\" (with --offline-match: plays the match, then prints the account's\n"
           "                   totals from a fresh sign-in); a stopped sign-in exits with 5\n"
           + LobbyUsage()           + std::string(StaffUsage()) + std::string(ProfileUsage()) + TutorialUsage() +
           "  --sign-in google|discord  sign in through the browser: a headless browser opens the provider's\n"
           "                   page (the account server's test provider), the game regains the focus 1 s later\n"
           "  --nick NICK      the nickname a first --sign-in google|discord types into the nickname prompt\n"
           "  --register NAME:PASSWORD-FILE[:EMAIL]  fill the sign-up form with that account and create it,\n"
           "                   then sign in as it into \"MainMenu\" (logs \"register: NAME created\")\n"
           "  --mailbox FILE   with --register: when the sign-in asks for the e-mail's verification (window 2),\n"
           "                   send the mail again, read the newest mail to the address in FILE (the account\n"
           "                   server's --mail-outbox), open its link and sign in again\n"
           "  --offline-match  play an offline match on the first map (set up as the offline match screen would)\n"
           "  --mode NAME      the offline match's mode (default: TDM): " + ModeNames() + "\n"
           "  --match-time N   the offline match's round length in seconds (default: the mode's shortest)\n"
           "  --vehicles       the offline match plays with vehicles (the cars of the map)\n"
           "  --drive car      an offline match with vehicles where the player drives the nearest car\n"
           "                   for 9 s and gets out (logs the entry, the exit, and the top speed, gear\n"
           "                   and health at the end)\n"
           "  --crash          with --drive car: the drive ends in the outer wall at full speed (logs the\n"
           "                   impact's damage) and the run ends there\n"
           "  --training       the training ground: in the lobby \"MainMenu\" the \"TRAINING\" button makes a\n"
           "                   closed one-player room on the map \"Range\" (the in-process room service, or\n"
           "                   --server), the player shoots its moving targets; the run ends with the round\n"
           "                   (or after 900 s) and prints \"Training: takedowns N, score S, targets complete C/T\"\n"
           "  --autoplay       a pilot plays the offline match's local player with the desktop controls\n"
           "                   (with --training: it shoots the nearest target in sight):\n"
           "                   it faces the nearest enemy in sight (a zombie in ZM), fires while on\n"
           "                   target and walks the navigation mesh to enemies out of sight\n"
           "  --log-level L    the lowest level shown: error, warning, info (default) or debug;\n"
           "                   warnings and errors go to stderr, the rest to stdout\n"
           "  --quiet          errors only (--log-level error)\n"
           "  --version        print the version\n"
           "  --help           show this text\n"
           "\n"
           "Exit codes: 0 played, 1 the game could not start or play (data, map, match),\n"
           "2 a bad command line, 3 no display or renderer for --window or --screenshot,\n"
           "4 the screenshot cannot be written, 5 the --sign-in or --register did not reach \"MainMenu\" (no\n"
           "connection, maintenance, outdated game, ban, refused sign-in or registration, lock-out), or the\n"
           "--profile-rename or --profile-password was refused.\n";
}

}  // namespace vantor
