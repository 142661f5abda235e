/*
 * Switches on analytics and crash reporting once a dependency check reports that they are
 * available. The two behaviours each start their own check and react in its callback, so
 * collection may still be off when Start returns. Both use EnableCollection, which sets the same
 * two switches, so running both behaviours only repeats the setting. AnalyticsStartup also
 * attaches the attribution id as a user property.
 */
#include "foundation/services/AnalyticsStartup.h"

#include "foundation/services/AttributionData.h"
#include "foundation/services/SdkServices.h"

namespace Vantor {

namespace {
// Having no default case lets the compiler warn when a new status is not handled; the return after
// the switch covers values outside the enumeration.
const char* StatusName(engine::DependencyStatus status) {
    switch (status) {
        case engine::DependencyStatus::Available: return "Available";
        case engine::DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case engine::DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case engine::DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case engine::DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case engine::DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case engine::DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case engine::DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

// Called only from the branches where the check completed with Available.
void EnableCollection() {
    SdkServices::Analytics().SetAnalyticsCollectionEnabled(true);
    SdkServices::CrashReporting().SetCrashCollectionEnabled(true);
}
}  // namespace

void AnalyticsStartup::InitializeAnalytics() {
    SdkServices::Analytics().CheckAndFixDependencies([](const engine::DependencyCheckResult& result) {
        // Both parts are needed: the status is relied on only when the check completed, and the
        // error log below makes the same distinction.
        if (result.completed && result.status == engine::DependencyStatus::Available) {
            engine::Debug::Log("Analytics dependencies resolved; analytics and crash reports are on.");
            EnableCollection();
            // Sent after collection is on. A refusal is only logged and leaves collection running.
            const engine::SdkStatus status =
                SdkServices::Analytics().SetUserProperty("ct_objectId", AttributionData::GetAttributionID());
            if (!status.ok) engine::Debug::Log("Analytics service: user property refused: " + status.error);
            return;
        }
        engine::Debug::LogError(std::string("Could not resolve all analytics dependencies: ") +
                                (result.completed ? StatusName(result.status) : "the check did not complete"));
    });
}

void InitCrashAnalytics::Start() {
    SdkServices::Analytics().CheckAndFixDependencies([](const engine::DependencyCheckResult& result) {
        // An incomplete check is sorted out first, so the later branches can rely on the status.
        if (!result.completed) {
            engine::Debug::LogError("The crash-reporting initialisation task failed.");
        } else if (result.status == engine::DependencyStatus::Available) {
            EnableCollection();
            engine::Debug::Log("Analytics and crash reporting are initialised.");
        } else {
            engine::Debug::LogError(std::string("Could not resolve all crash-reporting dependencies: ") +
                                    StatusName(result.status));
        }
    });
}

}  // namespace Vantor
