#pragma once
// The games-launcher SDK: the launcher's signed-in user with a wallet, and
// the user's NFT collections. Every operation completes by callback and sets
// the last-error flag.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LauncherUser {
    std::string id;
    std::string nickname;
    std::string wallet;  // public key; empty when the user connected none
};

struct LauncherNft {
    std::string tokenId;
    std::string name;
    std::string mintAddress;
};

struct LauncherCollection {
    std::string id;
    std::string name;
    std::vector<LauncherNft> nfts;
};

class IGamesLauncher {
public:
    using Done = std::function<void(bool ok)>;
    virtual ~IGamesLauncher() = default;
    virtual void Prepare(Done done) = 0;
    virtual void RefreshSession(Done done) = 0;
    virtual void StartMailLogin(const std::string& email, Done done) = 0;
    virtual void ConfirmMailLogin(const std::string& code, Done done) = 0;
    virtual void FetchUser(Done done) = 0;
    virtual const std::optional<LauncherUser>& currentUser() const = 0;
    // Replaces the user record (debug wallets).
    virtual void SetCurrentUser(std::optional<LauncherUser> user) = 0;
    virtual void FetchCollections(std::function<void(bool ok, const std::vector<LauncherCollection>&)> done) = 0;
    virtual bool lastOperationFailed() const = 0;
    virtual void Log(const std::string& text) = 0;
};

}  // namespace engine
