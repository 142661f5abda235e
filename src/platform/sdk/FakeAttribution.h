#pragma once

#include "platform/sdk/Attribution.h"
#include "platform/sdk/FakeService.h"

#include <vector>

namespace engine {

// Scriptable attribution SDK. After Initialize, when `deferredDeeplink` is
// set, the configured handler hears it at the next poll (an inner nullopt is
// a notice without a URL). Secrets of the configuration are never recorded.
class FakeAttributionService : public IAttributionService, public FakeService {
public:
    using FakeService::FakeService;

    void Initialize(const AttributionConfig& config) override;
    bool isInitialized() const override { return initialized_; }
    SdkStatus TrackEvent(const AttributionEvent& event) override;
    std::string attributionId() const override { return installId; }

    const std::vector<AttributionEvent>& events() const { return events_; }
    const std::string& configuredAppToken() const { return appToken_; }
    const std::string& configuredEnvironment() const { return environment_; }
    bool secretConfigured() const { return secretConfigured_; }

    std::string installId = "fake-install-0001";
    std::optional<std::optional<std::string>> deferredDeeplink;
    bool failSends = false;

private:
    bool initialized_ = false;
    bool secretConfigured_ = false;
    std::string appToken_;
    std::string environment_;
    std::vector<AttributionEvent> events_;
};

}  // namespace engine
