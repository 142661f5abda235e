#pragma once
// One save of the account client to the game's backend, kept in the client's outbox in the
// order it was made until its reply has been read.

#include <cstdint>
#include <functional>
#include <string>

#include "accounts/backend/SignwellForm.h"
#include "accounts/backend/SignwellResult.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/data/Json.h"

namespace Vantor {

struct AccountRequest {
    AccountRequest() = default;
    AccountRequest(std::string op, engine::Json what = engine::Json::object(), std::function<void(bool ok)> done = {})
        : operation(std::move(op)), fields(std::move(what)), callback(std::move(done)) {}

    // What the save is: "kds" (kills, deaths, score), "play_time" (minutes), "coins" (amount, coin),
    // "clan_score" (clan, score), "meta" (the whole metadata), "value" (one column), "purchase",
    // "quests" (no backend script takes it).
    std::string operation;
    // The save's values as the caller meant them (the form carries them as the backend wants).
    engine::Json fields = engine::Json::object();
    // Runs once with the outcome, after the reply has been read (may be empty).
    std::function<void(bool ok)> callback;

    // How it travels: the script, the form, and the backend session of the account it was made
    // for (a save made before a sign-out still goes with its own account's session).
    kx_SignwellDataBase::URLType script = kx_SignwellDataBase::URLType::DataBase;
    SignwellForm form;
    std::string session;
    // Reads the reply (changing the record only while that account is still signed in) and gives
    // the outcome the callback then receives; empty for an operation no backend script takes.
    std::function<bool(const SignwellResult&)> onReply;
    // Set by the outbox: the request's number and whether it is on the wire.
    std::uint64_t number = 0;
    bool posted = false;
};

}  // namespace Vantor
