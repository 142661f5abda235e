#pragma once
// The wallet relay: connects an outside wallet through the relay's web page
// and answers with the wallet's public key, or the empty text when the wallet
// refused or the relay gave no answer within the time limit.

#include "platform/sdk/FakeService.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class IWalletRelay {
public:
    static constexpr double kPollIntervalSeconds = 2.0;
    static constexpr double kTimeLimitSeconds = 300.0;

    virtual ~IWalletRelay() = default;
    virtual void Connect(std::function<void(const std::string& publicKey)> callback) = 0;
};

// Scriptable relay. Answered connections complete at the next poll; with
// `neverAnswers` they complete with the empty text once AdvanceTime has
// carried them past the time limit, never before.
class FakeWalletRelay : public IWalletRelay, public FakeService {
public:
    using FakeService::FakeService;

    void Connect(std::function<void(const std::string&)> callback) override;
    // Moves the relay's clock (driven by the game's frame time in tests).
    void AdvanceTime(double seconds);
    std::size_t waitingConnections() const { return waiting_.size(); }

    std::string publicKey = "FakeWa11etPub1icKey1111111111111111111111111";
    bool refuses = false;
    bool neverAnswers = false;

private:
    struct Waiting {
        double elapsed = 0.0;
        std::function<void(const std::string&)> callback;
    };
    std::vector<Waiting> waiting_;
};

}  // namespace engine
