/*
 * Each call is logged before its outcome is decided, so refused and throwing sends still show in
 * the call log, while the stored events and properties hold accepted ones only.
 */
#include "platform/sdk/FakeAnalytics.h"

#include <stdexcept>

namespace engine {

void FakeAnalyticsService::CheckAndFixDependencies(std::function<void(const DependencyCheckResult&)> callback) {
    Record("CheckAndFixDependencies");
    if (!callback) return;
    // Copies the result now, so changing dependencyResult before delivery does not alter this
    // answer.
    Deliver([callback = std::move(callback), result = dependencyResult] { callback(result); });
}

SdkStatus FakeAnalyticsService::LogEvent(const std::string& name, const EventParameters& parameters) {
    Record("LogEvent:" + name);
    // Tested first, so throwing wins when both failure flags are set.
    if (throwSends) throw std::runtime_error(failureText);
    if (failSends) return {false, failureText};
    events_.push_back({name, parameters});
    return {};
}

SdkStatus FakeAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    Record("SetUserProperty:" + name);
    if (failSends) return {false, failureText};
    // A repeated name overwrites its value, whereas repeated events accumulate.
    userProperties_[name] = value;
    return {};
}

void FakeAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    Record(enabled ? "SetAnalyticsCollectionEnabled:true" : "SetAnalyticsCollectionEnabled:false");
    // Only stored and reported back; LogEvent accepts events either way.
    collectionEnabled_ = enabled;
}

void FakeCrashReporting::SetCrashCollectionEnabled(bool enabled) {
    Record(enabled ? "SetCrashCollectionEnabled:true" : "SetCrashCollectionEnabled:false");
    enabled_ = enabled;
}

}  // namespace engine
