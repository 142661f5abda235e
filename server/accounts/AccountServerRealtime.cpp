// POST /realtime/auth: the room server's custom authentication. The room server posts the client's
// authentication values as JSON ("userId" the account id, "token" the account's session, ...) with
// "serviceUserId", the user id the room service will give the connection. The answer is JSON:
// {"ResultCode": 1, "UserId": ..., "Data": {"role": ...}} accepts, {"ResultCode": 2, "Message": ...} refuses.
// Neither the token nor any other value of the request is logged.

#include <chrono>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/crypto/Hash.h"
#include "platform/text/NumberParse.h"
#include "server/accounts/AccountServer.h"

namespace vantor::accounts {

namespace {

constexpr std::size_t kMaxAuthBody = 4096;
constexpr std::size_t kMaxValue = 256;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

AccountResponse Json(const nlohmann::json& body) { return AccountResponse{200, body.dump()}; }

AccountResponse Refuse(const std::string& message) { return Json({{"ResultCode", 2}, {"Message", message}}); }

// A text member of the request, "" when missing; nothing for another type or an oversized text.
std::optional<std::string> Text(const nlohmann::json& body, const char* key) {
    if (!body.contains(key)) return std::string();
    const nlohmann::json& value = body[key];
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    if (text.size() > kMaxValue) return std::nullopt;
    return text;
}

std::string RoleName(const AccountRow& account) {
    if (account.status == 0) return "admin";
    if (account.status == 1) return "moderator";
    return "player";
}

}  // namespace

AccountResponse AccountServer::RealtimeAuth(const AccountRequest& request) {
    if (request.body.size() > kMaxAuthBody) return AccountResponse{413, "request too large"};
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return AccountResponse{400, "not a JSON object"};
    const std::optional<std::string> token = Text(body, "token");
    const std::optional<std::string> accountId = Text(body, "userId");
    const std::optional<std::string> serviceUserId = Text(body, "serviceUserId");
    if (!token || !accountId || !serviceUserId) return Refuse("malformed authentication values");

    if (token->empty()) {
        // A guest plays under a nickname no account has (staff included), whatever its letter case.
        if (!serviceUserId->empty() && store_.FindByNickCaseless(*serviceUserId)) {
            if (settings_.verbose) std::cerr << "realtime auth: a guest asked for an account's nickname\n";
            return Refuse("nickname is taken");
        }
        return Json({{"ResultCode", 1}, {"Data", {{"role", "guest"}}}});
    }
    std::int64_t id = 0;
    const std::optional<std::int64_t> session = store_.SessionAccount(engine::Sha256Hex(*token), Now());
    if (!engine::TryParseInt64(*accountId, id) || !session || *session != id) return Refuse("invalid session");
    const std::optional<AccountRow> account = store_.FindById(id);
    if (!account) return Refuse("invalid session");
    nlohmann::json reply = {{"ResultCode", 1}, {"Data", {{"role", RoleName(*account)}}}};
    // "" is the first connection of a session check (the service makes an id); after it, the nickname.
    if (serviceUserId->empty()) return Json(reply);
    if (*serviceUserId != account->nick) return Refuse("nickname does not match the account");
    reply["UserId"] = account->nick;
    return Json(reply);
}

}  // namespace vantor::accounts
