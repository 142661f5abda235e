/*
 * Builds the key-value tables of the flag messages and turns received ones into a checked Message.
 * The builders and Read use the same key names, so a key changed on one side must change on the
 * other. Read takes cmd first and then the keys of that command; the helpers stop at the first bad
 * value and leave the reason in error, which is not cleared on success.
 */
#include "modes/ctf/FlagMessages.h"

namespace Vantor::FlagMessages {

using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

NetValue Int(std::int32_t n) { return NetValue(n); }

// Null both for a missing key and for a value of another type; a caller that reports the
// difference looks the key up again.
template <class T>
const T* Value(const NetHashtable& data, const char* key) {
    const NetValue* v = data.Find(key);
    return v ? v->Get<T>() : nullptr;
}

bool ReadInt(const NetHashtable& data, const char* key, std::int32_t& out, std::string& error) {
    const NetValue* v = data.Find(key);
    if (!v) {
        error = std::string("'") + key + "' is missing";
        return false;
    }
    const std::int32_t* n = v->Get<std::int32_t>();
    if (!n) {
        error = std::string("'") + key + "' is not a 32-bit integer";
        return false;
    }
    out = *n;
    return true;
}

// Tested against the two playing teams before the cast, because kx_CaptureOfFlag::GetFlag takes
// anything but Team1 as Team2.
bool ReadTeam(const NetHashtable& data, Team& team, std::string& error) {
    std::int32_t n = 0;
    if (!ReadInt(data, "team", n, error)) return false;
    if (n != static_cast<std::int32_t>(Team::Team1) && n != static_cast<std::int32_t>(Team::Team2)) {
        error = "'team' " + std::to_string(n) + " is neither Team1 nor Team2";
        return false;
    }
    team = static_cast<Team>(n);
    return true;
}

// The range is tested before the cast: 0 to 3 pass, while -1 and 4 are refused.
bool ReadState(const NetHashtable& data, const char* key, FlagState& state, std::string& error) {
    std::int32_t n = 0;
    if (!ReadInt(data, key, n, error)) return false;
    if (!IsFlagState(n)) {
        error = std::string("'") + key + "' " + std::to_string(n) + " is no flag state";
        return false;
    }
    state = static_cast<FlagState>(n);
    return true;
}

// An absent key is valid and leaves out as it was, since a flag without a known carrier is sent
// without one. A key that is present must still hold an integer.
bool ReadCarrier(const NetHashtable& data, const char* key, std::optional<std::int32_t>& out, std::string& error) {
    if (!data.Find(key)) return true;
    std::int32_t n = 0;
    if (!ReadInt(data, key, n, error)) return false;
    out = n;
    return true;
}

}  // namespace

NetHashtable StateChangeMessage(Team team, FlagState state, std::int32_t actorNumber, std::int32_t viewID) {
    return {{"cmd", Int(StateChange)},
            {"state", Int(static_cast<std::int32_t>(state))},
            {"team", Int(static_cast<std::int32_t>(team))},
            {"player", NetValue(engine::net::PlayerRef{actorNumber})},
            {"viewID", Int(viewID)}};
}

NetHashtable DropMessage(Team team, const engine::Vector3& position) {
    return {{"cmd", Int(Drop)}, {"team", Int(static_cast<std::int32_t>(team))}, {"pos", NetValue(position)}};
}

NetHashtable ReturnMessage(Team team) { return {{"cmd", Int(Return)}, {"team", Int(static_cast<std::int32_t>(team))}}; }

NetHashtable SyncMessage(FlagState team1, FlagState team2, std::optional<std::int32_t> team1Carrier,
                         std::optional<std::int32_t> team2Carrier) {
    NetHashtable data{{"cmd", Int(Sync)},
                      {"f1s", Int(static_cast<std::int32_t>(team1))},
                      {"f2s", Int(static_cast<std::int32_t>(team2))}};
    // A missing carrier is left out rather than sent as 0, so the reader's optional stays empty.
    if (team1Carrier) data.Set("f1ca", Int(*team1Carrier));
    if (team2Carrier) data.Set("f2ca", Int(*team2Carrier));
    return data;
}

std::optional<Message> Read(const NetHashtable& data, std::string& error) {
    // Fields that the command doesn't carry keep their defaults, Team1 among them, so a caller
    // must look at cmd before using the others.
    Message m;
    if (!ReadInt(data, "cmd", m.cmd, error)) return std::nullopt;
    switch (m.cmd) {
        case StateChange: {
            if (!ReadState(data, "state", m.state, error) || !ReadTeam(data, m.team, error) ||
                !ReadInt(data, "viewID", m.viewID, error))
                return std::nullopt;
            // The player travels as a PlayerRef, not as an integer, so ReadInt would refuse it;
            // the actor number is taken out below.
            const engine::net::PlayerRef* player = Value<engine::net::PlayerRef>(data, "player");
            if (!player) {
                error = data.Find("player") ? "'player' is not a player" : "'player' is missing";
                return std::nullopt;
            }
            m.player = player->actorNumber;
            return m;
        }
        case Drop: {
            if (!ReadTeam(data, m.team, error)) return std::nullopt;
            const engine::Vector3* pos = Value<engine::Vector3>(data, "pos");
            if (!pos) {
                error = data.Find("pos") ? "'pos' is not a vector" : "'pos' is missing";
                return std::nullopt;
            }
            m.pos = *pos;
            return m;
        }
        case Return:
            if (!ReadTeam(data, m.team, error)) return std::nullopt;
            return m;
        case Sync:
            if (!ReadState(data, "f1s", m.team1State, error) || !ReadState(data, "f2s", m.team2State, error) ||
                !ReadCarrier(data, "f1ca", m.team1Carrier, error) || !ReadCarrier(data, "f2ca", m.team2Carrier, error))
                return std::nullopt;
            return m;
        default:
            return m;
    }
}

}  // namespace Vantor::FlagMessages
