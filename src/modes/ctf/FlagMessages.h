#pragma once
// The flag messages of custom event 117, as sent and as read back. Every
// value is checked on reading: a message with a missing key, a value of the
// wrong type, a team other than Team1/Team2 or an unknown flag state reads as
// nothing, with the reason.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/types/KitEnums.h"
#include "modes/ctf/FlagState.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetValue.h"

namespace Vantor::FlagMessages {

enum Command : std::int32_t { StateChange = 0, Drop = 1, Return = 2, Sync = 3 };

struct Message {
    std::int32_t cmd = 0;
    Team team = Team::Team1;  // 0, 1, 2
    FlagState state = FlagState::InHome;  // 0
    std::int32_t player = 0;              // 0: the acting player's actor number
    std::int32_t viewID = 0;              // 0: the acting player's view id
    engine::Vector3 pos;                  // 1
    FlagState team1State = FlagState::InHome, team2State = FlagState::InHome;  // 3
    std::optional<std::int32_t> team1Carrier, team2Carrier;                    // 3: view ids
};

engine::net::NetHashtable StateChangeMessage(Team team, FlagState state, std::int32_t actorNumber, std::int32_t viewID);
engine::net::NetHashtable DropMessage(Team team, const engine::Vector3& position);
engine::net::NetHashtable ReturnMessage(Team team);
engine::net::NetHashtable SyncMessage(FlagState team1, FlagState team2, std::optional<std::int32_t> team1Carrier,
                                      std::optional<std::int32_t> team2Carrier);

// The message, or nothing with `error` saying why. An unknown command reads
// as a message with only `cmd` set (the caller logs it).
std::optional<Message> Read(const engine::net::NetHashtable& data, std::string& error);

}  // namespace Vantor::FlagMessages
