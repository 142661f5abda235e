#pragma once
// A Solana wallet library's network side: JSON-RPC 2.0 over HTTP(S) to a
// cluster's RPC endpoint through the client's web layer. Replies arrive on the
// client's thread; a failed call (transport, HTTP status, RPC error or a reply
// that is not what the method returns) reports ok = false with the reason.

#include "platform/data/Json.h"
#include "platform/data/JsonView.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class WebClient;

enum class SolanaCluster { DevNet = 0, MainNet = 1, TestNet = 2, Custom = 3 };

template <class T>
struct SolanaResult {
    bool ok = false;
    T value{};
    std::string error;
};

struct SolanaAccountInfo {
    std::uint64_t lamports = 0;
    std::string owner;
    bool executable = false;
    std::uint64_t rentEpoch = 0;
    std::string dataBase64;
};

// A token account of an owner for one mint, as the jsonParsed encoding gives it.
struct SolanaTokenAccount {
    std::string pubkey;
    std::string mint;
    std::string owner;
    std::string amount;  // raw amount in the token's smallest unit, decimal text
    int decimals = 0;
    std::string uiAmountString;
};

class SolanaRpcClient {
public:
    static constexpr std::uint64_t kLamportsPerSol = 1'000'000'000;

    explicit SolanaRpcClient(std::string endpoint) : endpoint_(std::move(endpoint)) {}
    explicit SolanaRpcClient(SolanaCluster cluster) : endpoint_(DefaultEndpoint(cluster)) {}
    // The public endpoint of a cluster; empty for Custom.
    static std::string DefaultEndpoint(SolanaCluster cluster);

    const std::string& endpoint() const { return endpoint_; }
    void SetCommitment(std::string commitment) { commitment_ = std::move(commitment); }
    void SetTimeout(double seconds) { timeoutSeconds_ = seconds; }

    // Lamports held by the account.
    void GetBalance(WebClient& client, const std::string& publicKey,
                    std::function<void(const SolanaResult<std::uint64_t>&)> callback);
    // nullopt when the account does not exist.
    void GetAccountInfo(WebClient& client, const std::string& publicKey,
                        std::function<void(const SolanaResult<std::optional<SolanaAccountInfo>>&)> callback);
    // The owner's token accounts for one mint, in the order the node lists them.
    void GetTokenAccountsByOwner(WebClient& client, const std::string& owner, const std::string& mint,
                                 std::function<void(const SolanaResult<std::vector<SolanaTokenAccount>>&)> callback);
    // The transaction signature of the airdrop (test networks only).
    void RequestAirdrop(WebClient& client, const std::string& publicKey, std::uint64_t lamports,
                        std::function<void(const SolanaResult<std::string>&)> callback);

    // Sends any method; the callback gets the "result" member, or the error text.
    void Call(WebClient& client, const std::string& method, Json params,
              std::function<void(JsonView result, const std::string& error)> callback);

private:
    Json Commitment() const;

    std::string endpoint_;
    std::string commitment_ = "confirmed";
    double timeoutSeconds_ = 30.0;
    std::int64_t nextId_ = 1;
};

}  // namespace engine
