#pragma once

#include "platform/sdk/Analytics.h"
#include "platform/sdk/FakeService.h"

#include <map>

namespace engine {

struct LoggedEvent {
    std::string name;
    EventParameters parameters;
};

// Scriptable analytics SDK: records events and user properties; the
// dependency check answers `dependencyResult` at the next poll; with
// `failSends` every event and property is refused with `failureText`; with
// `throwSends` an event's send throws it instead (as a broken SDK can).
class FakeAnalyticsService : public IAnalyticsService, public FakeService {
public:
    using FakeService::FakeService;

    void CheckAndFixDependencies(std::function<void(const DependencyCheckResult&)> callback) override;
    SdkStatus LogEvent(const std::string& name, const EventParameters& parameters = {}) override;
    SdkStatus SetUserProperty(const std::string& name, const std::string& value) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    bool analyticsCollectionEnabled() const override { return collectionEnabled_; }

    // Holds accepted events only, and ClearCalls does not empty it.
    const std::vector<LoggedEvent>& events() const { return events_; }
    const std::map<std::string, std::string>& userProperties() const { return userProperties_; }

    DependencyCheckResult dependencyResult;
    bool failSends = false;
    bool throwSends = false;
    std::string failureText = "analytics unavailable";

private:
    std::vector<LoggedEvent> events_;
    std::map<std::string, std::string> userProperties_;
    bool collectionEnabled_ = false;
};

class FakeCrashReporting : public ICrashReporting, public FakeService {
public:
    using FakeService::FakeService;

    void SetCrashCollectionEnabled(bool enabled) override;
    bool crashCollectionEnabled() const override { return enabled_; }
    // Log("started") is found with WasCalled("Log:started"), since the whole entry must match.
    void Log(const std::string& message) override { Record("Log:" + message); }
    void RecordError(const std::string& message) override { Record("RecordError:" + message); }
    void SetUserId(const std::string& userId) override { Record("SetUserId:" + userId); }

private:
    bool enabled_ = false;
};

}  // namespace engine
