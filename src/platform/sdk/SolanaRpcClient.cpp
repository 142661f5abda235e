/*
 * Turns Solana queries into JSON-RPC posts and the replies into typed results. Control goes
 * through Call, which wraps the method and params in an envelope, posts it and reduces whatever
 * comes back to either a result view or an error text. The typed methods differ in the params they
 * build and in how they read that result; each hands Call a lambda that fills a SolanaResult and
 * passes it to the caller's callback. Those lambdas own the callback and hold no pointer to this
 * object, whose state is read while the request is built.
 */
#include "platform/sdk/SolanaRpcClient.h"

#include "platform/core/Log.h"
#include "platform/web/JsonHttpClient.h"

namespace engine {
namespace {
constexpr std::size_t kMaxErrorBody = 200;

// Keeps a long error page from flooding the log and the error text. A body of 200 bytes passes
// unchanged; one of 201 is cut to its first 200 and gains "...".
std::string Clip(const std::string& text) {
    return text.size() <= kMaxErrorBody ? text : text.substr(0, kMaxErrorBody) + "...";
}
}  // namespace

std::string SolanaRpcClient::DefaultEndpoint(SolanaCluster cluster) {
    switch (cluster) {
        case SolanaCluster::DevNet: return "https://api.devnet.solana.com";
        case SolanaCluster::MainNet: return "https://api.mainnet-beta.solana.com";
        case SolanaCluster::TestNet: return "https://api.testnet.solana.com";
        // A custom cluster has no known address, so the caller has to supply one through the
        // constructor that takes an endpoint.
        case SolanaCluster::Custom: return {};
    }
    return {};
}

// Built afresh for each request, so SetCommitment affects only later calls. The typed methods send
// it as the last param, and those that need an encoding add it to this same object.
Json SolanaRpcClient::Commitment() const { return Json{{"commitment", commitment_}}; }

// Posts one request and reports through the callback, which may be empty. Checks run from the
// outside in: transport, HTTP status, JSON shape, RPC error, then result. The first that fails
// ends the handler, so the callback runs at most once per reply.
void SolanaRpcClient::Call(WebClient& client, const std::string& method, Json params,
                           std::function<void(JsonView, const std::string&)> callback) {
    Json request;
    request["jsonrpc"] = "2.0";
    // Gives each request of this object its own id: 1 for the first, 2 for the next.
    request["id"] = nextId_++;
    request["method"] = method;
    request["params"] = std::move(params);
    JsonHttpClient::Post(
        client, endpoint_, JsonDump(request), {},
        [method, callback = std::move(callback)](const JsonResponse& response) {
            // Single exit for failures: logs the reason, then passes it on with an empty view.
            // Capturing by reference is enough, as it is used only inside this handler.
            auto fail = [&](const std::string& why) {
                Debug::LogWarning("Solana " + method + " failed: " + why);
                if (callback) callback(JsonView(), why);
            };
            if (!response.transportOk) return fail(response.error);
            // Tested before parsing, so an HTML or plain text error page is reported with its
            // status and clipped body instead of as bad JSON.
            if (!response.isSuccessStatus()) {
                return fail("HTTP " + std::to_string(response.status) + ": " + Clip(response.body));
            }
            auto parsed = JsonParse(response.body);
            if (!parsed || !parsed.value.is_object()) return fail("reply is not a JSON object");
            const JsonView reply(parsed.value);
            // A server can answer HTTP 200 and still refuse the call; the refusal is then in the
            // "error" member.
            if (reply.Has("error")) {
                return fail("RPC error " + std::to_string(reply["error"].GetInt64("code")) + ": " +
                            reply["error"].GetString("message"));
            }
            if (!reply.Has("result")) return fail("reply has no result");
            // The empty second argument is what marks success for the typed methods. The view is
            // made over parsed, which ends with this handler, so a callback should copy out what
            // it needs before it returns.
            if (callback) callback(reply["result"], {});
        },
        timeoutSeconds_);
}

void SolanaRpcClient::GetBalance(WebClient& client, const std::string& publicKey,
                                 std::function<void(const SolanaResult<std::uint64_t>&)> callback) {
    Call(client, "getBalance", Json::array({publicKey, Commitment()}),
         [callback = std::move(callback)](JsonView result, const std::string& error) {
             SolanaResult<std::uint64_t> out;
             out.error = error;
             if (error.empty()) {
                 // The balance sits under "value", since the node wraps it together with a context
                 // object. The conversion's return value decides ok, so a reply of the wrong type
                 // becomes an error and not a balance of 0.
                 out.ok = JsonToUInt64(result["value"].json(), out.value);
                 if (!out.ok) out.error = "balance is not a number";
             }
             if (callback) callback(out);
         });
}

void SolanaRpcClient::GetAccountInfo(WebClient& client, const std::string& publicKey,
                                     std::function<void(const SolanaResult<std::optional<SolanaAccountInfo>>&)> callback) {
    Json options = Commitment();
    // Asks for the account data as base64 text, which fits the way the data member is read below.
    options["encoding"] = "base64";
    Call(client, "getAccountInfo", Json::array({publicKey, options}),
         [callback = std::move(callback)](JsonView result, const std::string& error) {
             SolanaResult<std::optional<SolanaAccountInfo>> out;
             out.error = error;
             if (error.empty()) {
                 const JsonView value = result["value"];
                 // Starts as success because a null value is a valid answer: the account does not
                 // exist, and out.value stays nullopt with ok true.
                 out.ok = true;
                 if (value.IsObject()) {
                     SolanaAccountInfo info;
                     out.ok = JsonToUInt64(value["lamports"].json(), info.lamports);
                     info.owner = value.GetString("owner");
                     info.executable = value.GetBool("executable");
                     // The return value is ignored here, unlike for lamports: an unreadable rent
                     // epoch does not fail the whole query.
                     JsonToUInt64(value["rentEpoch"].json(), info.rentEpoch);
                     // With base64 encoding the node sends data as a pair of text and encoding
                     // name, so element 0 is the text.
                     info.dataBase64 = value["data"][0].AsString();
                     out.value = std::move(info);
                     if (!out.ok) out.error = "account has no lamports";
                 } else if (!value.IsNull()) {
                     out.ok = false;
                     out.error = "account value is not an object";
                 }
             }
             if (callback) callback(out);
         });
}

void SolanaRpcClient::GetTokenAccountsByOwner(
    WebClient& client, const std::string& owner, const std::string& mint,
    std::function<void(const SolanaResult<std::vector<SolanaTokenAccount>>&)> callback) {
    Json options = Commitment();
    // The node decodes the token account itself in this encoding, which is why the fields can be
    // read by name under data, parsed, info.
    options["encoding"] = "jsonParsed";
    Call(client, "getTokenAccountsByOwner", Json::array({owner, Json{{"mint", mint}}, options}),
         [callback = std::move(callback)](JsonView result, const std::string& error) {
             SolanaResult<std::vector<SolanaTokenAccount>> out;
             out.error = error;
             if (error.empty()) {
                 const JsonView list = result["value"];
                 // An empty list is a success with no accounts; only a value that is not an array
                 // fails.
                 out.ok = list.IsArray();
                 if (!out.ok) out.error = "token accounts are not a list";
                 for (const JsonView& entry : list.Elements()) {
                     const JsonView info = entry["account"]["data"]["parsed"]["info"];
                     const JsonView amount = info["tokenAmount"];
                     // An entry without an amount means the account was not decoded as expected.
                     // It fails the whole call, since skipping it would silently understate what
                     // the owner holds.
                     if (!amount.Has("amount")) {
                         out.ok = false;
                         out.error = "token account without an amount";
                         break;
                     }
                     out.value.push_back({entry.GetString("pubkey"), info.GetString("mint"), info.GetString("owner"),
                                          amount.GetString("amount"), amount.GetInt("decimals"),
                                          amount.GetString("uiAmountString")});
                 }
                 // Drops the entries gathered before a bad one, so a failed result never carries a
                 // partial list.
                 if (!out.ok) out.value.clear();
             }
             if (callback) callback(out);
         });
}

void SolanaRpcClient::RequestAirdrop(WebClient& client, const std::string& publicKey, std::uint64_t lamports,
                                     std::function<void(const SolanaResult<std::string>&)> callback) {
    Call(client, "requestAirdrop", Json::array({publicKey, lamports, Commitment()}),
         [callback = std::move(callback)](JsonView result, const std::string& error) {
             SolanaResult<std::string> out;
             out.error = error;
             if (error.empty()) {
                 // The result is the bare signature text here, with no "value" wrapper as in the
                 // queries above.
                 out.ok = result.IsString();
                 out.value = result.AsString();
                 if (!out.ok) out.error = "signature is not a text";
             }
             if (callback) callback(out);
         });
}

}  // namespace engine
