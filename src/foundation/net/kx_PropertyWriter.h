#pragma once
// Additions to shared counters that must not lose an increment.
//
// Player counters ("Kills", "Deaths", "Score"): the service changes the local
// copy only when it reports a write back, so increments posted before that
// report are combined here: each write carries everything posted so far.
//
// Team scores ("rTs1", "rTs2"), which several clients add to: written with the
// expected-value compare-and-set, together with the writer's actor number
// under "rTs1w" / "rTs2w" so the writer can tell its own report from another
// writer's; a write that lost the race is sent again on the new value.

#include <cstdint>
#include <string>

#include "platform/net/NetworkService.h"

namespace Vantor {

class kx_PropertyWriter {
public:
    // The player's counter under key, plus what was posted and not yet reported.
    static int PlayerValue(const engine::net::PlayerPtr& player, const std::string& key);
    static void AddToPlayer(const engine::net::PlayerPtr& player, const std::string& key, int delta);
    // key "rTs1" or "rTs2".
    static void AddToRoom(const std::string& key, int delta);

    static void OnPlayerReported(const engine::net::PlayerPtr& player, const engine::net::NetHashtable& changed);
    static void OnRoomReported(const engine::net::NetHashtable& changed);
    static void Reset();

    static std::string WriterKey(const std::string& key) { return key + "w"; }
};

}  // namespace Vantor
