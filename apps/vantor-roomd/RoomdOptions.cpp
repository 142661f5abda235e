/*
 * Reads the room server's command line into a RoomdOptions value and supplies its help text. Each
 * option that takes a value is first looked up in a table, then its argument is converted and
 * range-checked by a chain of branches that writes into the nested server options. Parsing stops
 * at the first problem and leaves a message in the error field, which the program's main prints
 * before exiting with 2. Settings that are not named on the command line keep the defaults of the
 * server options.
 */
#include "RoomdOptions.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace roomd {

using namespace engine::net;

namespace {

// The number must fill the whole text: "1.5x" stops at the x and is refused. By then out already
// holds 1.5, so callers may use it only when the result is true. from_chars ignores the locale and
// accepts neither leading spaces nor a plus sign.
bool ReadNumber(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Both bounds are inclusive. "256" with bounds 1 and 255 is parsed into out and then refused, so
// out counts only on true. A number too large for long long comes back as an error code and is
// refused as well.
bool ReadCount(const std::string& text, long long lo, long long hi, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

// Every option that takes a value; the parser below reads each of them.
constexpr std::string_view kValueOptions[] = {
    "--bind", "--max-rooms", "--max-players-per-room", "--max-connections", "--peers-per-host",
    "--room-cache-bytes", "--room-cache-entries", "--room-cache-player-percent", "--app-version", "--auth-url", "--region",
    "--log-level", "--max-message-bytes", "--rate", "--peer-timeout-ms", "--idle-timeout", "--summary-interval",
    "--chat-app-id", "--receive-buffer-bytes"};

}  // namespace

// Limits and defaults are plain text here, separate from the checks in ParseOptions and from the
// defaults in the server options, so a change to either has to be repeated by hand.
const char* UsageText() {
    return "Usage: vantor-roomd [options]\n"
           "The room server of the game: lobbies, matchmaking and rooms over UDP.\n"
           "  --bind ADDR:PORT          listen here (default 127.0.0.1:7350; port 0 takes a free one)\n"
           "  --max-rooms N             rooms held at once (default 1000)\n"
           "  --max-players-per-room N  players in one room, 1..255 (default 64)\n"
           "  --max-connections N       connections at once, up to 64000 (default 8000: 1000 rooms of 8)\n"
           "  --peers-per-host N        connections one network host takes, 1..4000 (default 4000); more\n"
           "                            connections share the port among several hosts\n"
           "  --receive-buffer-bytes N  each network socket's receive buffer, 65536..1073741824 (default\n"
           "                            4194304; the system's net.core.rmem_max caps it)\n"
           "  --room-cache-bytes N      bytes a room keeps for late joiners (default 4194304)\n"
           "  --room-cache-entries N    cached events, buffered calls and objects a room keeps (default 2000)\n"
           "  --room-cache-player-percent N  share of both one player's writes may take (default 50)\n"
           "  --app-version V           accept clients of this app version only (default: any)\n"
           "  --auth-url URL            custom authentication: post the client's values to URL\n"
           "  --region CODE             serve this region only (eu, us, ...); clients asking for another one are\n"
           "                            refused (default: any)\n"
           "  --chat-app-id ID          lobby chat sessions must name this application id (default: any)\n"
           "  --log-level L             error, warning, info or debug (default info)\n"
           "  --max-message-bytes N     largest message a client may send (default 65536)\n"
           "  --rate N                  messages per second a client may send on average (default 200)\n"
           "  --peer-timeout-ms N       drop a peer silent this long (default 10000)\n"
           "  --idle-timeout N          close a connection without messages for N seconds (default 30)\n"
           "  --summary-interval N      seconds between summary lines, 0 for none (default 10)\n"
           "  --version                 show the version\n"
           "  --help                    show this text\n";
}

// When error is set, the options before the faulty one have already been applied, so the result is
// not a usable set of settings.
RoomdOptions ParseOptions(const std::vector<std::string>& args) {
    RoomdOptions o;
    auto& s = o.server;
    // The error test ends the loop after a branch has called bad, which only records the message.
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& arg = args[i];
        // Later arguments are still read, so help and error can both be set; main looks at help
        // first and exits with 0. In the other order, "--foo --help" stops at --foo and help stays
        // false.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        // rfind with position 0 tests the prefix only. Single-dash arguments other than -h end up
        // here too, so "-v" is reported as an unexpected argument.
        if (arg.rfind("--", 0) != 0) {
            o.error = "unexpected argument '" + arg + "'";
            break;
        }
        // Looked up before the value is fetched, so an unknown option at the end of the line is
        // called unknown, not short of a value. A new option needs an entry in the table and a
        // branch below: without the entry it is refused here, without the branch its value is
        // swallowed silently.
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) == std::end(kValueOptions)) {
            o.error = "unknown option '" + arg + "' (see --help)";
            break;
        }
        if (i + 1 >= args.size()) {
            o.error = arg + " needs a value";
            break;
        }
        // Whatever follows is taken as the value, even text that begins with two dashes.
        const std::string& value = args[++i];
        long long n = 0;
        double x = 0;
        // Builds messages such as "--max-players-per-room needs a number from 1 to 255, not
        // '300'". The setting concerned keeps its previous value.
        auto bad = [&](const std::string& what) { o.error = arg + " needs " + what + ", not '" + value + "'"; };
        if (arg == "--bind") {
            auto e = ParseEndpoint(value, true);
            if (e)
                s.bind = *e;
            else
                bad("ADDR:PORT");
        } else if (arg == "--max-rooms") {
            if (ReadCount(value, 1, 1000000, n))
                s.limits.maxRooms = static_cast<int>(n);
            else
                bad("a number of rooms (1 or more)");
        } else if (arg == "--max-players-per-room") {
            if (ReadCount(value, 1, 255, n))
                s.limits.maxPlayersPerRoom = static_cast<int>(n);
            else
                bad("a number from 1 to 255");
        } else if (arg == "--max-connections") {
            // The limit and the message use the same constant and so stay in step.
            if (ReadCount(value, 1, static_cast<long long>(engine::net::kMaxServerConnections), n))
                s.maxConnections = static_cast<std::size_t>(n);
            else
                bad("a number from 1 to " + std::to_string(engine::net::kMaxServerConnections));
        } else if (arg == "--peers-per-host") {
            if (ReadCount(value, 1, static_cast<long long>(engine::net::kMaxPeersPerHost), n))
                s.peersPerHost = static_cast<std::size_t>(n);
            else
                bad("a number from 1 to " + std::to_string(engine::net::kMaxPeersPerHost));
        } else if (arg == "--receive-buffer-bytes") {
            // 1ll << 30 is 1073741824, the figure spelled out in the message.
            if (ReadCount(value, 65536, 1ll << 30, n))
                s.receiveBufferBytes = static_cast<std::size_t>(n);
            else
                bad("a number from 65536 to 1073741824");
        } else if (arg == "--room-cache-bytes") {
            if (ReadCount(value, 1024, 1ll << 30, n))
                s.cache.roomBytes = static_cast<std::size_t>(n);
            else
                bad("a size from 1024 bytes to 1 GiB");
        } else if (arg == "--room-cache-entries") {
            if (ReadCount(value, 1, 1000000, n))
                s.cache.roomEntries = static_cast<std::size_t>(n);
            else
                bad("a number of entries from 1 to 1000000");
        } else if (arg == "--room-cache-player-percent") {
            if (ReadCount(value, 1, 100, n))
                s.cache.actorPercent = static_cast<int>(n);
            else
                bad("a percentage from 1 to 100");
        } else if (arg == "--app-version") {
            s.appVersion = value;
        } else if (arg == "--chat-app-id") {
            if (!value.empty())
                s.chatAppId = value;
            else
                bad("an application id");
        } else if (arg == "--auth-url") {
            // Stored without a check; main builds the authenticator from it and exits with 2 if
            // that reports the URL as invalid.
            o.authUrl = value;
        } else if (arg == "--region") {
            // The empty test is needed because all_of is true for an empty range. "eu" passes,
            // while "EU" and "eu1" are refused.
            if (value.empty() || value.size() > 8 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                bad("a region code in lower-case letters (eu, us, za, ...)");
            else
                s.region = value;
        } else if (arg == "--log-level") {
            auto level = ParseLogLevel(value);
            if (level)
                s.logLevel = *level;
            else
                bad("error, warning, info or debug");
        } else if (arg == "--max-message-bytes") {
            if (ReadCount(value, 64, static_cast<long long>(kMaxMessageBytes), n))
                s.maxMessageBytes = static_cast<std::size_t>(n);
            else
                bad("a size from 64 bytes to 1 MiB");
        } else if (arg == "--rate") {
            // Fractions are allowed, so "0.5" means one message every two seconds. Zero is
            // refused.
            if (ReadNumber(value, x) && x > 0) {
                s.messagesPerSecond = x;
                // The burst follows the rate: --rate 100 sets it to 200. Without --rate both keep
                // their own defaults.
                s.messageBurst = 2 * x;
            } else {
                bad("a positive number");
            }
        } else if (arg == "--peer-timeout-ms") {
            if (ReadCount(value, 100, 600000, n))
                s.peerTimeoutMs = static_cast<int>(n);
            else
                bad("milliseconds from 100 to 600000");
        } else if (arg == "--idle-timeout") {
            if (ReadNumber(value, x) && x > 0)
                s.idleTimeoutSeconds = x;
            else
                bad("a positive number of seconds");
        } else if (arg == "--summary-interval") {
            // Zero is valid here, unlike for --idle-timeout, because it turns the summary lines
            // off.
            if (ReadNumber(value, x) && x >= 0)
                s.summaryIntervalSeconds = x;
            else
                bad("a number of seconds");
        }
    }
    return o;
}

}  // namespace roomd
