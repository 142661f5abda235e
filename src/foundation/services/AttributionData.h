#pragma once
// The attribution service's settings (configuration asset "Attribution Data")
// and its server-to-server revenue event. Keys and secrets are settings of the
// deployment: they come from the asset, never from the code, and are never logged.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/data/JsonRecord.h"
#include "platform/web/WebRequest.h"

namespace Vantor {

class AttributionData {
public:
    std::string API_KEY_ANDROID;
    std::string API_KEY_IOS;
    std::string API_KEY_S2S_ANDROID;
    std::string API_KEY_S2S_IOS;
    std::string SDK_KEY_ANDROID;
    std::string SDK_KEY_IOS;
    std::string SECRET_KEY_ANDROID;
    std::string APP_ID_ANDROID;
    std::string APP_ID_IOS;
    std::string APP_SECRET_ANDROID;
    std::string APP_SECRET_IOS;
    // The server-to-server endpoint's base address ("https://host"); empty: no posts.
    std::string S2S_BASE_URL;
    // The attribution id of the revenue event.
    std::string REVENUE_EVENT_ID;
    // The attribution ids of the analytics events, by event name.
    std::map<std::string, std::string> EVENT_IDS;

    static constexpr const char* kAssetName = "Attribution Data";
    static constexpr const char* kS2SPath = "/v1/s2s-event";

    static std::shared_ptr<const AttributionData> Instance();
    static std::string GetSDKKey();
    static std::string GetAppId();
    static std::string GetAppSecret();
    static std::string GetAPIKey();
    static std::string GetSecretKeyVersion();
    // The id the attribution service gave this install; empty until known.
    static std::string GetAttributionID();

    const std::string& sdkKey() const { return SDK_KEY_ANDROID; }
    const std::string& appId() const { return APP_ID_ANDROID; }
    const std::string& appSecret() const { return APP_SECRET_ANDROID; }
    const std::string& apiKey() const { return API_KEY_ANDROID; }
    const std::string& apiS2SKey() const { return API_KEY_S2S_ANDROID; }
    const std::string& secretKeyVersion() const { return SECRET_KEY_ANDROID; }
    std::string trackerID() const { return GetAttributionID(); }

    // The signed-in buyer's address and e-mail for the revenue event. The account database
    // registers how they are found; without it both are empty.
    struct Buyer {
        std::string ip;
        std::string email;
    };
    using BuyerLookup = Buyer (*)();
    static void SetBuyerLookup(BuyerLookup lookup);

    // The revenue event's JSON body.
    static std::string BuildRevenueBody(const AttributionData& data, const std::string& currency,
                                        const std::string& revenue, const std::string& transactionID);
    // Posts the revenue event. The callback (may be empty) runs with the
    // request once the service answered; a failed post is logged with its
    // status. Returns the request, or nullptr when no endpoint is configured.
    static engine::WebRequest::Ptr SendAttributionEvent(const std::string& currency, const std::string& revenue,
                                                        const std::string& transactionID,
                                                        std::function<void(engine::WebRequest&)> callback);

    VANTOR_FIELDS(AttributionData, API_KEY_ANDROID, API_KEY_IOS, API_KEY_S2S_ANDROID, API_KEY_S2S_IOS, SDK_KEY_ANDROID,
                  SDK_KEY_IOS, SECRET_KEY_ANDROID, APP_ID_ANDROID, APP_ID_IOS, APP_SECRET_ANDROID, APP_SECRET_IOS,
                  S2S_BASE_URL, REVENUE_EVENT_ID, EVENT_IDS)
};

}  // namespace Vantor
