#pragma once
// App analytics and crash reporting as the game uses them.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Outcome of a call that an SDK may refuse; the game logs a refusal and goes on.
struct SdkStatus {
    bool ok = true;
    std::string error;
};

using EventParameters = std::vector<std::pair<std::string, std::string>>;

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

struct DependencyCheckResult {
    bool completed = true;  // false: the check itself failed
    DependencyStatus status = DependencyStatus::Available;
};

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // Checks (and where possible fixes) the platform dependencies of the SDK.
    virtual void CheckAndFixDependencies(std::function<void(const DependencyCheckResult&)> callback) = 0;
    virtual SdkStatus LogEvent(const std::string& name, const EventParameters& parameters = {}) = 0;
    virtual SdkStatus SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual bool analyticsCollectionEnabled() const = 0;
};

class ICrashReporting {
public:
    virtual ~ICrashReporting() = default;
    virtual void SetCrashCollectionEnabled(bool enabled) = 0;
    virtual bool crashCollectionEnabled() const = 0;
    virtual void Log(const std::string& message) = 0;
    virtual void RecordError(const std::string& message) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
};

}  // namespace engine
