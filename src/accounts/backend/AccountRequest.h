#pragma once
// One request of the account client to the game's backend, kept in the
// client's outbox in the order it was made until the transport posts it.

#include <functional>
#include <string>

#include "platform/data/Json.h"

namespace Vantor {

struct AccountRequest {
    // "kds" (kills, deaths, score columns), "play_time" (minutes), "coins" (amount, coin),
    // "clan_score" (clan, score), "meta" (the whole metadata), "quests" (the quest progress list).
    std::string operation;
    engine::Json fields = engine::Json::object();
    // Runs with the outcome when the reply arrives (may be empty).
    std::function<void(bool ok)> callback;
};

}  // namespace Vantor
