/*
 * Remembers the app token and environment it is started with and keeps the events it accepts,
 * refusing them until Initialize has run.
 */
#include "platform/sdk/FakeAttribution.h"

namespace engine {

void FakeAttributionService::Initialize(const AttributionConfig& config) {
    Record("Initialize");
    initialized_ = true;
    appToken_ = config.appToken;
    environment_ = config.environment;
    // True only with both parts; a lone appSecretId gives false.
    secretConfigured_ = !config.appSecretId.empty() && !config.appSecret.empty();
    if (deferredDeeplink && config.deferredDeeplink) {
        Deliver([handler = config.deferredDeeplink, link = *deferredDeeplink] { handler(link); });
    }
}

SdkStatus FakeAttributionService::TrackEvent(const AttributionEvent& event) {
    Record("TrackEvent:" + event.eventId);
    // failSends is checked first, so its text wins even before Initialize.
    if (failSends) return {false, "attribution unavailable"};
    if (!initialized_) return {false, "attribution SDK not initialised"};
    events_.push_back(event);
    return {};
}

}  // namespace engine
