/*
 * Adds to shared counters without losing an increment while earlier writes are still on their way.
 * Player counters remember the last total posted and build the next one on it until a report
 * brings that total back. Room counters keep one write in flight per key and gather later
 * additions behind it. The On...Reported methods, called by kx_RoomNetwork, close this loop, so
 * additions to the room stall after the first write if reports are not passed on.
 */
#include "foundation/net/kx_PropertyWriter.h"

#include <map>
#include <utility>

#include "foundation/net/kx_RoomNetwork.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::Network;
using engine::net::PlayerPtr;

namespace {

// While outstanding is true, lastTarget is the real total and the reported property lags behind
// it.
struct PlayerCounter {
    std::int32_t lastTarget = 0;
    bool outstanding = false;
};

// An addition moves from pending to inFlightDelta when sent, and back to pending if another write
// won.
struct RoomCounter {
    std::int32_t pending = 0;   // added locally, not yet sent
    bool inFlight = false;
    std::int32_t inFlightDelta = 0;
    std::int32_t inFlightTarget = 0;
};

// Keyed by actor number and property key; entries stay until Reset.
thread_local std::map<std::pair<std::int32_t, std::string>, PlayerCounter> t_players;
thread_local std::map<std::string, RoomCounter> t_room;

std::int32_t IntOf(const NetHashtable& table, const std::string& key) { return table.ValueOr<std::int32_t>(key, 0); }

// With 4 reported, a first +1 posts 5; a second +1 before the report starts from 5 and posts 6. A
// late report of 5 does not match lastTarget 6, so the sum stays at 6 until 6 itself is reported.
std::int32_t Base(const PlayerPtr& player, const std::string& key, PlayerCounter& c) {
    const std::int32_t reported = IntOf(player->customProperties(), key);
    if (c.outstanding && reported == c.lastTarget) c.outstanding = false;
    return c.outstanding ? c.lastTarget : reported;
}

void SendRoom(const std::string& key, RoomCounter& c) {
    // While a write is in flight, additions only collect in pending; OnRoomReported calls again to
    // send them as one sum.
    if (c.inFlight || c.pending == 0) return;
    const auto& room = Network().CurrentRoom();
    if (!room) {
        engine::Debug::LogWarningFormat("{0} was not changed: not in a room.", key);
        c.pending = 0;
        return;
    }
    const NetHashtable& props = room->customProperties();
    const NetValue* current = props.Find(key);
    const std::int32_t base = IntOf(props, key);
    const std::int32_t target = base + c.pending;
    const std::int32_t me = Network().LocalPlayer() ? Network().LocalPlayer()->actorNumber() : 0;
    NetHashtable write{{key, NetValue(target)}, {kx_PropertyWriter::WriterKey(key), NetValue(me)}};
    // A key not yet set is expected as an empty NetValue, not as 0, though the sum starts from 0.
    NetHashtable expected{{key, current ? *current : NetValue()}};
    if (!room->SetCustomProperties(write, expected)) {
        engine::Debug::LogWarningFormat("{0} could not be written.", key);
        c.pending = 0;
        return;
    }
    c.inFlight = true;
    // Kept so that a lost write can be queued again. If +1 on 10 loses to another writer's 11
    // while one more +1 waits, pending becomes 2 and the next target is 13.
    c.inFlightDelta = c.pending;
    c.inFlightTarget = target;
    c.pending = 0;
}

}  // namespace

int kx_PropertyWriter::PlayerValue(const PlayerPtr& player, const std::string& key) {
    if (!player) return 0;
    auto it = t_players.find({player->actorNumber(), key});
    if (it == t_players.end()) return IntOf(player->customProperties(), key);
    return Base(player, key, it->second);
}

void kx_PropertyWriter::AddToPlayer(const PlayerPtr& player, const std::string& key, int delta) {
    if (!player) return;
    PlayerCounter& c = t_players[{player->actorNumber(), key}];
    const std::int32_t target = Base(player, key, c) + delta;
    // A refused write leaves the record untouched, so this delta is not counted in later totals.
    if (!player->SetCustomProperties(NetHashtable{{key, NetValue(target)}})) return;
    c.lastTarget = target;
    c.outstanding = true;
}

void kx_PropertyWriter::AddToRoom(const std::string& key, int delta) {
    if (delta == 0) return;
    if (!kx_RoomNetwork::Instance()) {
        // Without the facade no report reaches us: a plain read-add-write.
        const auto& room = Network().CurrentRoom();
        if (room) room->SetCustomProperties(NetHashtable{{key, NetValue(IntOf(room->customProperties(), key) + delta)}});
        return;
    }
    RoomCounter& c = t_room[key];
    c.pending += delta;
    SendRoom(key, c);
}

void kx_PropertyWriter::OnPlayerReported(const PlayerPtr& player, const NetHashtable& changed) {
    if (!player) return;
    for (auto& [id, c] : t_players) {
        if (id.first != player->actorNumber() || !c.outstanding) continue;
        const NetValue* v = changed.Find(id.second);
        // The fallback differs from lastTarget, so a value that yields it cannot pass as the
        // awaited report.
        if (v && v->ValueOr<std::int32_t>(c.lastTarget + 1) == c.lastTarget) c.outstanding = false;
    }
}

void kx_PropertyWriter::OnRoomReported(const NetHashtable& changed) {
    const std::int32_t me = Network().LocalPlayer() ? Network().LocalPlayer()->actorNumber() : -1;
    for (auto& [key, c] : t_room) {
        if (!c.inFlight || !changed.Find(key)) continue;
        // Both the writer mark and the value must match, since another client may have written the
        // same total.
        const bool mine = changed.ValueOr<std::int32_t>(WriterKey(key), -1) == me &&
                          changed.ValueOr<std::int32_t>(key, c.inFlightTarget + 1) == c.inFlightTarget;
        c.inFlight = false;
        if (!mine) c.pending += c.inFlightDelta;  // lost the race: send again on the new value
        SendRoom(key, c);
    }
}

// Unsent additions are dropped, so none carries over into the next room.
void kx_PropertyWriter::Reset() {
    t_players.clear();
    t_room.clear();
}

}  // namespace Vantor
