// The runner's online options: the region table and the lobby's room to create, join or match.

#include <charconv>

#include "RunnerOptions.h"
#include "foundation/types/KitEnums.h"
#include "platform/netenet/Endpoint.h"

namespace vantor {

namespace {

// The whole text must be a number: "12x" stops before the end and is refused, as are "" and "+5".
// A number outside lo to hi is still written to out, so pass a scratch variable and copy it only
// on true.
bool ParseCount(const std::string& text, int lo, int hi, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

// "eu=HOST:PORT,us=HOST:PORT".
bool ParseRegions(const std::string& text, std::map<std::string, std::string>& out, std::string& error) {
    std::size_t start = 0;
    // The bound includes text.size() so that an empty text, or the empty entry after a trailing
    // comma, is examined and refused rather than skipped.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        // In "eu=h:1,us=h:2" the comma is at 6, so the first entry is "eu=h:1" and the next search
        // starts at 7.
        const std::string entry = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t equals = entry.find('=');
        const std::string code = entry.substr(0, equals);
        const std::string endpoint = equals == std::string::npos ? std::string() : entry.substr(equals + 1);
        // A code is 1 to 8 lowercase ASCII letters, so "EU" and "eu1" are refused.
        bool letters = !code.empty() && code.size() <= 8;
        for (char c : code) letters = letters && c >= 'a' && c <= 'z';
        if (!letters || !engine::net::ParseEndpoint(endpoint)) {
            error = "--regions needs CODE=HOST:PORT entries separated by commas (eu=127.0.0.1:7350), not '" + entry + "'";
            return false;
        }
        // A repeated code keeps its last endpoint. Entries before a bad one are already stored
        // when the function returns false.
        out[code] = endpoint;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

}  // namespace

// One of these four makes the run an online match; --ready or --min-players alone does not.
bool OnlineMatch(const RunnerOptions& o) {
    return !o.createRoom.empty() || !o.joinRoom.empty() || o.quickMatch || !o.matchmaking.empty();
}

// True means the argument belongs to this group, even when its value was bad, so the caller must
// also look at error. False leaves i and the options untouched for another parser.
bool ParseLobbyOption(const std::vector<std::string>& args, std::size_t& i, RunnerOptions& o, std::string& error) {
    const std::string& arg = args[i];
    static const char* const kWithValue[] = {"--regions", "--create-room", "--join-room", "--min-players",
                                             "--max-players", "--room-password-file", "--matchmaking"};
    bool takesValue = false;
    for (const char* name : kWithValue) takesValue = takesValue || arg == name;
    if (arg == "--quick-match") {
        o.quickMatch = true;
        return true;
    }
    if (arg == "--ready") {
        o.ready = true;
        return true;
    }
    if (!takesValue) return false;
    if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return true;
    }
    // Moves i onto the value, so the caller's own increment then steps to the next option.
    const std::string& value = args[++i];
    int n = 0;
    if (arg == "--regions") {
        // The result can be ignored because a failure has already filled error.
        ParseRegions(value, o.regions, error);
    } else if (arg == "--create-room" || arg == "--join-room") {
        if (value.empty() || value.size() > 64) error = arg + " needs a room name of 1 to 64 characters";
        else (arg == "--create-room" ? o.createRoom : o.joinRoom) = value;
    } else if (arg == "--matchmaking") {
        // Checked here so that an unknown mode is reported at startup instead of waiting in the
        // lobby for a card.
        if (value == "random" || Vantor::ParseGameMode(value)) o.matchmaking = value;
        else error = "--matchmaking needs a mode's member name (TDM, FFA, ...) or random, not '" + value + "'";
    } else if (arg == "--min-players") {
        if (ParseCount(value, 1, 255, n)) o.minPlayers = n;
        else error = "--min-players needs a number from 1 to 255, not '" + value + "'";
    } else if (arg == "--max-players") {
        if (ParseCount(value, 1, 255, n)) o.maxPlayers = n;
        else error = "--max-players needs a number from 1 to 255, not '" + value + "'";
    } else {
        // Takes whatever is left of kWithValue, here --room-password-file. An option added to that
        // table needs its own branch above, or its value ends up as the password file. Only the
        // path is kept; the file is not read here.
        o.roomPasswordFile = value;
    }
    return true;
}

// The 30 s wait and the default of 2 players are plain text here, so update them by hand when
// kRowWaitSeconds or the minPlayers default changes.
std::string LobbyUsage() {
    return "  --regions eu=HOST:PORT,...  the room server of each region (vantor-roomd --region CODE); the lobby\n"
           "                   connects to the stored or default region of the table\n"
           "  --create-room NAME  after --sign-in, create this room from the lobby's form (its defaults, with\n"
           "                   --mode, --max-players N, --match-time N, --room-password-file F)\n"
           "  --join-room NAME  after --sign-in, join this room from its row (waits up to 30 s for it)\n"
           "  --quick-match    after --sign-in, quick match: join any open room, else make one\n"
           "  --matchmaking MODE|random  after --sign-in, open the lobby's matchmaking window and click the\n"
           "                   mode's card (TDM, FFA, ...) or random: it joins an open public room of the mode,\n"
           "                   else makes one, and goes on as --join-room does\n"
           "  --ready          in the waiting room: mark ready; the room's master starts the match once the\n"
           "                   room holds --min-players N (default 2); the run ends back in \"MainMenu\" with\n"
           "                   the match's report (as --offline-match prints it)\n";
}

}  // namespace vantor
