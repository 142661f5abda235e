#pragma once
// The mobile ads SDK as the game uses it: initialise, load a rewarded or an
// interstitial ad for an ad unit, show it, and hear what the ad did.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct AdError {
    int code = 0;
    std::string message;
};

struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

enum class AdFormat { Rewarded, Interstitial };

// A loaded full-screen ad. The game sets the handlers it wants; they run on
// the client's thread.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual const std::string& adUnitId() const = 0;
    virtual std::string responseInfo() const = 0;
    // Loaded, not destroyed and not shown yet.
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToOpen;
    std::function<void(const AdReward&)> onRewardEarned;  // rewarded ads only
};

class IAdsService {
public:
    // Either the ad or the error is set.
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, const AdError* error)>;

    virtual ~IAdsService() = default;
    virtual void Initialize(std::function<void()> onInitializationComplete) = 0;
    virtual bool isInitialized() const = 0;
    virtual void LoadRewarded(const std::string& adUnitId, LoadCallback callback) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId, LoadCallback callback) = 0;
};

}  // namespace engine
