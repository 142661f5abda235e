/*
 * Checks SolanaRpcClient against a local HTTP server that plays a node. Node picks its canned
 * answer from the method and first parameter in the posted JSON. A test starts a call, Await polls
 * the web client until the callback has stored a result, and the test then checks the parsed value
 * and, in places, the request that the server recorded.
 */
#include "platform/sdk/SolanaRpcClient.h"
#include "platform/web/WebClient.h"
#include "platform/web/testing/FixtureHttpServer.h"
#include "platform/web/testing/PollUntil.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::CannedReply;
using testing::FixtureHttpServer;
using testing::PollUntil;
using testing::RecordedRequest;

// The one address that Node knows. For balance and account queries, any other text leads to its
// error or null answer.
constexpr const char* kWallet = "7EcDhSYGxXyscszYEp35KHN8vvw3svAuLKTzXwCFLtV";
constexpr const char* kMint = "4k3Dyjzvzp8eMZWUXbBCjEvwSkkk59S5iCNLY3QrkX6R";

CannedReply Json200(const std::string& body) { return {200, body, "application/json", {}, {}}; }

// A node that answers by method, the way the public RPC nodes do.
CannedReply Node(const RecordedRequest& request) {
    auto parsed = JsonParse(request.body);
    // A body that is not JSON gets a 400, so a malformed request cannot pass as a successful call.
    if (!parsed) return {400, "bad request", "text/plain", {}, {}};
    const JsonView call(parsed.value);
    // Dumped as JSON, the id goes back in the form it came, so a number stays a number.
    const std::string id = call["id"].Dump();
    const std::string method = call.GetString("method");
    const std::string first = call["params"][0].AsString();
    if (method == "getBalance" && first == kWallet) {
        // The amount is above the signed 32-bit limit of 2147483647, so a narrowed balance would
        // not match.
        return Json200(R"({"jsonrpc":"2.0","result":{"context":{"slot":2417},"value":2500000000},"id":)" + id + "}");
    }
    if (method == "getBalance") {
        // The HTTP status is still 200 here, so the client has to find the failure in the body.
        return Json200(R"({"jsonrpc":"2.0","error":{"code":-32602,"message":"Invalid param: WrongSize"},"id":)" + id + "}");
    }
    if (method == "getTokenAccountsByOwner") {
        // Builds one entry of the account list. With 0 decimals the raw amount and both display
        // amounts are the same digits.
        auto account = [](const char* pubkey, const char* amount) {
            return std::string(R"({"pubkey":")") + pubkey +
                   R"(","account":{"lamports":2039280,"owner":"TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA","data":{"program":"spl-token","parsed":{"type":"account","info":{"isNative":false,"mint":")" +
                   kMint + R"(","owner":")" + kWallet + R"(","state":"initialized","tokenAmount":{"amount":")" + amount +
                   R"(","decimals":0,"uiAmount":)" + amount + R"(,"uiAmountString":")" + amount + R"("}}},"space":165}}})";
        };
        // The owner and mint asked for are not looked at, which is why the test checks the sent
        // parameters itself.
        return Json200(R"({"jsonrpc":"2.0","result":{"context":{"slot":2417},"value":[)" + account("AccA", "5") + "," +
                       account("AccB", "7") + R"(]},"id":)" + id + "}");
    }
    if (method == "getAccountInfo" && first == kWallet) {
        // The data field is a pair of text and encoding name. The client is expected to hand on
        // the text undecoded.
        return Json200(R"({"jsonrpc":"2.0","result":{"context":{"slot":1},"value":{"data":["AQID","base64"],"executable":false,"lamports":1000000,"owner":"11111111111111111111111111111111","rentEpoch":361,"space":3}},"id":)" + id + "}");
    }
    if (method == "getAccountInfo") {
        // A null value means that the account does not exist, which is an answer and not an error.
        return Json200(R"({"jsonrpc":"2.0","result":{"context":{"slot":1},"value":null},"id":)" + id + "}");
    }
    // Other methods, such as the airdrop request, land here and get a 200 whose body cannot be
    // parsed.
    return Json200("this is not json");
}

class SolanaRpcClientTest : public ::testing::Test {
protected:
    void SetUp() override { server.Handle("POST", "/", Node); }

    // T appears only in the return type, so callers must name it, while Start is deduced. After a
    // timeout the expectation fails and a default T is returned.
    template <class T, class Start>
    T Await(Start start) {
        std::optional<T> result;
        start([&](const T& r) { result = r; });
        EXPECT_TRUE(PollUntil(client, [&] { return result.has_value(); }));
        return result.value_or(T{});
    }

    // Must stay above rpc, whose initializer asks the server for its URL.
    FixtureHttpServer server;
    WebClient client;
    SolanaRpcClient rpc{server.Url("/")};
};

TEST_F(SolanaRpcClientTest, GetBalanceSpeaksJsonRpcAndReadsLamports) {
    auto balance = Await<SolanaResult<std::uint64_t>>([&](auto done) { rpc.GetBalance(client, kWallet, done); });
    ASSERT_TRUE(balance.ok) << balance.error;
    EXPECT_EQ(balance.value, 2500000000u);
    // Integer division drops the half: 2500000000 / 1000000000 is 2.
    EXPECT_EQ(balance.value / SolanaRpcClient::kLamportsPerSol, 2u);

    auto sent = server.LastRequest("/");
    ASSERT_TRUE(sent);
    // rfind with position 0 tests for a prefix, so a charset after the media type is allowed.
    EXPECT_EQ(sent->Header("Content-Type").rfind("application/json", 0), 0u);
    auto body = JsonParse(sent->body);
    ASSERT_TRUE(body);
    const JsonView call(body.value);
    EXPECT_EQ(call.GetString("jsonrpc"), "2.0");
    EXPECT_EQ(call.GetString("method"), "getBalance");
    EXPECT_EQ(call["params"][0].AsString(), kWallet);
    // The caller passed no commitment, so the client adds this one by itself.
    EXPECT_EQ(call["params"][1].GetString("commitment"), "confirmed");
    EXPECT_TRUE(call["id"].IsNumber());
}

TEST_F(SolanaRpcClientTest, RpcErrorsAndBadRepliesFailWithTheReason) {
    auto invalid = Await<SolanaResult<std::uint64_t>>([&](auto done) { rpc.GetBalance(client, "short", done); });
    EXPECT_FALSE(invalid.ok);
    // The message joins the code and the text of the JSON-RPC error object.
    EXPECT_EQ(invalid.error, "RPC error -32602: Invalid param: WrongSize");

    auto garbage = Await<SolanaResult<std::string>>([&](auto done) { rpc.RequestAirdrop(client, kWallet, 1000000000, done); });
    EXPECT_FALSE(garbage.ok);
    // The status was 200, so this failure comes from reading the body.
    EXPECT_EQ(garbage.error, "reply is not a JSON object");

    server.Reply("POST", "/limited", {429, "Too many requests", "text/plain", {}, {}});
    // The URL is fixed at construction, so the throttled path needs a client of its own.
    SolanaRpcClient limited(server.Url("/limited"));
    auto throttled = Await<SolanaResult<std::uint64_t>>([&](auto done) { limited.GetBalance(client, kWallet, done); });
    EXPECT_FALSE(throttled.ok);
    // Only the start is compared, which leaves the client free to add detail after the status.
    EXPECT_EQ(throttled.error.rfind("HTTP 429", 0), 0u);
}

TEST_F(SolanaRpcClientTest, TokenAccountsAndAccountInfo) {
    auto tokens = Await<SolanaResult<std::vector<SolanaTokenAccount>>>(
        [&](auto done) { rpc.GetTokenAccountsByOwner(client, kWallet, kMint, done); });
    ASSERT_TRUE(tokens.ok) << tokens.error;
    ASSERT_EQ(tokens.value.size(), 2u);
    // Accounts keep the order of the reply, and the amount stays text.
    EXPECT_EQ(tokens.value[0].pubkey, "AccA");
    EXPECT_EQ(tokens.value[0].amount, "5");
    EXPECT_EQ(tokens.value[1].amount, "7");
    EXPECT_EQ(tokens.value[1].mint, kMint);
    EXPECT_EQ(tokens.value[1].owner, kWallet);
    // Read before the next call, because the following request to the same path becomes the last
    // one.
    auto sent = JsonParse(server.LastRequest("/")->body);
    EXPECT_EQ(JsonView(sent.value)["params"][1].GetString("mint"), kMint);
    EXPECT_EQ(JsonView(sent.value)["params"][2].GetString("encoding"), "jsonParsed");

    auto info = Await<SolanaResult<std::optional<SolanaAccountInfo>>>(
        [&](auto done) { rpc.GetAccountInfo(client, kWallet, done); });
    // Two levels: ok says that the call worked, value says that an account was found.
    ASSERT_TRUE(info.ok && info.value);
    EXPECT_EQ(info.value->lamports, 1000000u);
    EXPECT_EQ(info.value->dataBase64, "AQID");
    EXPECT_EQ(info.value->rentEpoch, 361u);

    auto none = Await<SolanaResult<std::optional<SolanaAccountInfo>>>(
        [&](auto done) { rpc.GetAccountInfo(client, "UnknownAccount111", done); });
    // An unknown account is a successful call with an empty optional, so callers must check both.
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(none.value.has_value());
}

}  // namespace
}  // namespace engine
