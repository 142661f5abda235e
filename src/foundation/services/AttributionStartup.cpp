/*
 * Starts the attribution SDK from the configuration asset: Start fills a config, hands it to the
 * service that SdkServices supplies, and includes a static callback that logs a deferred deeplink.
 */
#include "foundation/services/AttributionStartup.h"

#include "foundation/services/AttributionData.h"
#include "foundation/services/SdkServices.h"

#include "platform/core/LoggableUrl.h"

namespace Vantor {

void AttributionStartup::Start() {
    const auto data = AttributionData::Instance();
    engine::AttributionConfig config;
    config.appToken = data->SDK_KEY_ANDROID;
    config.environment = "production";
    config.appSecretId = data->APP_ID_ANDROID;
    config.appSecret = data->APP_SECRET_ANDROID;
    config.deferredDeeplink = &AttributionStartup::DeferredDeeplinkCallback;
    // An empty key only warns: Initialize still runs, with an empty token.
    if (config.appToken.empty()) engine::Debug::LogWarning("The attribution SDK key is not configured.");
    SdkServices::Attribution().Initialize(config);
    engine::Debug::Log("Attribution SDK initialised (environment production).");
}

void AttributionStartup::DeferredDeeplinkCallback(const std::optional<std::string>& deeplinkURL) {
    engine::Debug::Log("Deferred deeplink reported!");
    // An absent link gets its own log line; a present one passes through LoggableUrl before it is
    // logged.
    if (deeplinkURL)
        engine::Debug::Log("Deeplink URL: " + engine::LoggableUrl(*deeplinkURL));
    else
        engine::Debug::Log("Deeplink URL is null!");
}

}  // namespace Vantor
