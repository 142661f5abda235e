#pragma once
// The install-attribution SDK: configuration with the app's keys (settings,
// never built in), events by attribution id, the deferred deep link, and the
// id the service gave this install.

#include "platform/sdk/Analytics.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

struct AttributionConfig {
    std::string appToken;
    std::string environment = "production";
    std::string appSecretId;
    std::string appSecret;
    // The deferred deep link, or nullopt when the SDK reports none.
    std::function<void(const std::optional<std::string>& url)> deferredDeeplink;
};

struct AttributionEvent {
    std::string eventId;
    EventParameters callbackParameters;  // "param1" .. in order
    std::optional<double> revenue;
    std::string currency;
    std::string transactionId;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void Initialize(const AttributionConfig& config) = 0;
    virtual bool isInitialized() const = 0;
    virtual SdkStatus TrackEvent(const AttributionEvent& event) = 0;
    // The id the service gave this install; empty until it is known.
    virtual std::string attributionId() const = 0;
};

}  // namespace engine
