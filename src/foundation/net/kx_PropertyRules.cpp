#include "foundation/net/kx_PropertyRules.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_PropertyWriter.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "platform/core/Log.h"
#include "platform/net/PropertyGate.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::Network;
using engine::net::PlayerPtr;
using PK = PropertiesKeys;

namespace {

thread_local std::map<std::int32_t, int> t_credits;
// Keys this client refused and expects its rightful writer to write back (actor 0: the room).
thread_local std::set<std::pair<std::int32_t, std::string>> t_restoring;

constexpr std::array<std::string_view, 17> kMasterRoomKeys = {
    PK::WaitingState, PK::SceneName,   PK::MapName,        PK::GameMode,   PK::RoomTime,      PK::TimeRoomMax,
    PK::TimeState,    PK::MaxPing,     PK::RoomGoal,       PK::RoomFriendlyFire, PK::WithBots, PK::WithSpectators,
    PK::WithVehicles, PK::CameraViewMode, PK::RoomPassword, PK::AutoTeamSelection, PK::RoundStyle};

bool IsTeamScoreKey(const std::string& key) { return key == PK::Team1Score || key == PK::Team2Score; }
bool IsTeamScoreMark(const std::string& key) {
    return key == kx_PropertyWriter::WriterKey(PK::Team1Score) || key == kx_PropertyWriter::WriterKey(PK::Team2Score);
}

std::string Join(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

// The team key a player's kills add to ("rTs1" for Team1, "rTs2" for Team2 and All), or none.
const char* TeamScoreKeyOf(const PlayerPtr& player) {
    switch (kx_Extensions::GetPlayerTeam(player)) {
        case Team::Team1: return PK::Team1Score;
        case Team::Team2:
        case Team::All: return PK::Team2Score;
        default: return nullptr;
    }
}

// A raise of the writer's own team score covered by kills it has not spent; spends them.
bool CreditedRaise(std::int32_t writer, const std::string& key, const NetValue& value, const NetHashtable& current) {
    const PlayerPtr player = Network().FindPlayer(writer);
    const char* own = player ? TeamScoreKeyOf(player) : nullptr;
    const std::int32_t* next = value.Get<std::int32_t>();
    if (!own || key != own || !next) return false;
    const std::int64_t delta = std::int64_t{*next} - current.ValueOr<std::int32_t>(key, 0);
    auto it = t_credits.find(writer);
    if (delta < 1 || it == t_credits.end() || it->second < delta) return false;
    it->second -= static_cast<int>(delta);
    return true;
}

}  // namespace

kx_PropertyRules::Writer kx_PropertyRules::RoomKey(const std::string& key) {
    if (IsTeamScoreKey(key) || IsTeamScoreMark(key)) return Writer::CreditedKiller;
    return std::find(kMasterRoomKeys.begin(), kMasterRoomKeys.end(), key) != kMasterRoomKeys.end() ? Writer::Master
                                                                                                  : Writer::Anyone;
}

kx_PropertyRules::Writer kx_PropertyRules::PlayerKey(const std::string& key) {
    if (key == PK::KillsKey || key == PK::DeathsKey || key == PK::ScoreKey) return Writer::OwnerOrMaster;
    return Writer::Anyone;
}

void kx_PropertyRules::Install() {
    engine::net::SetPropertyGate([](std::int32_t actor, std::int32_t writer, NetHashtable& properties) {
        Gate(actor, writer, properties);
    });
}

void kx_PropertyRules::Uninstall() { engine::net::SetPropertyGate({}); }

void kx_PropertyRules::Gate(std::int32_t actor, std::int32_t writer, NetHashtable& properties) {
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    // Writes the service itself makes, and the local loop of offline play, name no other player.
    if (!room || writer == 0) return;
    const PlayerPtr master = Network().MasterClient();
    const bool byMaster = master && master->actorNumber() == writer;
    const PlayerPtr target = actor == 0 ? PlayerPtr() : Network().FindPlayer(actor);
    if (actor != 0 && !target) return;
    const NetHashtable& current = actor == 0 ? room->customProperties() : target->customProperties();

    std::vector<std::string> refused;
    for (const auto& [key, value] : properties) {
        const std::string* name = key.AsString();
        if (!name) continue;
        bool ok = true;
        switch (actor == 0 ? RoomKey(*name) : PlayerKey(*name)) {
            case Writer::Anyone: break;
            case Writer::Master: ok = byMaster; break;
            case Writer::OwnerOrMaster: ok = byMaster || writer == actor; break;
            case Writer::CreditedKiller:
                // A writer mark goes with its score and is judged with it.
                ok = byMaster || IsTeamScoreMark(*name) || CreditedRaise(writer, *name, value, current);
                break;
        }
        if (!ok) refused.push_back(*name);
        // A player's own kill is the credit of one team point.
        if (ok && actor != 0 && writer == actor && *name == PK::KillsKey)
            if (const std::int32_t* kills = value.Get<std::int32_t>()) {
                const std::int64_t delta = std::int64_t{*kills} - current.ValueOr<std::int32_t>(*name, 0);
                if (delta > 0 && delta <= 1000) t_credits[actor] += static_cast<int>(delta);
            }
    }
    // The rightful writer's write-back of a refused key: this copy holds the value already; a write that
    // changes nothing here is not reported as a change.
    std::vector<std::string> unchanged;
    for (const auto& [key, value] : properties) {
        const std::string* name = key.AsString();
        if (!name || std::find(refused.begin(), refused.end(), *name) != refused.end()) continue;
        if (t_restoring.erase({actor, *name}) == 0) continue;
        const NetValue* have = current.Find(*name);
        if (value.IsNull() ? have == nullptr : (have && *have == value)) unchanged.push_back(*name);
    }
    for (const std::string& key : unchanged) properties.Remove(key);
    // A mark whose score was refused goes too.
    for (const char* score : {PK::Team1Score, PK::Team2Score})
        if (std::find(refused.begin(), refused.end(), score) != refused.end() &&
            properties.Contains(kx_PropertyWriter::WriterKey(score)))
            refused.push_back(kx_PropertyWriter::WriterKey(score));
    if (refused.empty()) return;

    NetHashtable restore;
    for (const std::string& key : refused) {
        properties.Remove(key);
        t_restoring.insert({actor, key});
        const NetValue* before = current.Find(key);
        // A team score the room did not have yet goes back as 0, not as a removal: its writers add to it
        // with a compare-and-set that expects the value they saw.
        restore.Set(key, before ? *before : IsTeamScoreKey(key) ? NetValue(std::int32_t(0)) : NetValue());
    }
    if (actor == 0) {
        engine::Debug::LogWarning("Room properties " + Join(refused) + " written by player " + std::to_string(writer) +
                                  ", who is not the master client, were ignored.");
        if (Network().IsMasterClient()) room->SetCustomProperties(restore);
        return;
    }
    engine::Debug::LogWarning("Properties " + Join(refused) + " of player " + std::to_string(actor) +
                              " written by player " + std::to_string(writer) +
                              ", who is neither that player nor the master client, were ignored.");
    if (target->isLocal()) target->SetCustomProperties(restore);
}

void kx_PropertyRules::SawKill(std::int32_t killerActor) {
    if (killerActor > 0) ++t_credits[killerActor];
}

int kx_PropertyRules::KillCredits(std::int32_t actor) {
    auto it = t_credits.find(actor);
    return it == t_credits.end() ? 0 : it->second;
}

void kx_PropertyRules::Reset() {
    t_credits.clear();
    t_restoring.clear();
}

}  // namespace Vantor
