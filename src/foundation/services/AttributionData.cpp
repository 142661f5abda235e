/*
 * Serves the attribution settings and posts revenue events to the attribution service.
 * SendAttributionEvent has BuildRevenueBody assemble the JSON from the settings, the attribution
 * id and the buyer's details, then sends it and reports back through a callback. The buyer comes
 * from a function given to SetBuyerLookup, which must be registered before the first event for its
 * details to be included.
 */
#include "foundation/services/AttributionData.h"

#include "foundation/services/SdkServices.h"
#include "platform/assets/AssetService.h"
#include "platform/data/Json.h"
#include "platform/web/WebService.h"

namespace Vantor {

namespace {
// Each thread has its own lookup, so it must be set on the thread that builds the revenue body.
thread_local AttributionData::BuyerLookup t_buyerLookup = nullptr;
}  // namespace

void AttributionData::SetBuyerLookup(BuyerLookup lookup) { t_buyerLookup = lookup; }

std::shared_ptr<const AttributionData> AttributionData::Instance() {
    return engine::Assets::Load<AttributionData>(kAssetName);
}

// This and the getters below return by value, because the pointer from Instance() lasts only for
// the expression.
std::string AttributionData::GetSDKKey() { return Instance()->SDK_KEY_ANDROID; }
std::string AttributionData::GetAppId() { return Instance()->APP_ID_ANDROID; }
std::string AttributionData::GetAppSecret() { return Instance()->APP_SECRET_ANDROID; }
std::string AttributionData::GetAPIKey() { return Instance()->API_KEY_ANDROID; }
std::string AttributionData::GetSecretKeyVersion() { return Instance()->SECRET_KEY_ANDROID; }
std::string AttributionData::GetAttributionID() { return SdkServices::Attribution().attributionId(); }

std::string AttributionData::BuildRevenueBody(const AttributionData& data, const std::string& currency,
                                              const std::string& revenue, const std::string& transactionID) {
    // With no lookup registered a default Buyer is used, so the address and email fields are still
    // present in the body.
    const Buyer buyer = t_buyerLookup ? t_buyerLookup() : Buyer{};
    const std::string& ip = buyer.ip;
    const std::string& email = buyer.email;
    engine::Json body = engine::Json::object();
    body["app_token"] = data.API_KEY_S2S_ANDROID;
    body["tr_id"] = GetAttributionID();
    body["event_id"] = data.REVENUE_EVENT_ID;
    body["ip"] = ip;
    body["customer_email"] = email;
    body["currency"] = currency;
    // Sent as the caller's text, so the amount is not rounded or reformatted here.
    body["revenue"] = revenue;
    body["param1"] = transactionID;
    return engine::JsonDump(body);
}

engine::WebRequest::Ptr AttributionData::SendAttributionEvent(const std::string& currency, const std::string& revenue,
                                                              const std::string& transactionID,
                                                              std::function<void(engine::WebRequest&)> callback) {
    const auto data = Instance();
    // An empty address means the event is dropped: the caller gets null and the callback is not
    // called.
    if (data->S2S_BASE_URL.empty()) {
        engine::Debug::LogWarning("Attribution revenue event not sent: no server-to-server address is configured.");
        return nullptr;
    }
    auto request = engine::WebRequest::Post(data->S2S_BASE_URL + kS2SPath,
                                            BuildRevenueBody(*data, currency, revenue, transactionID),
                                            "application/json");
    request->SetRequestHeader("Accept", "application/json");
    request->SetRequestHeader("x-api-key", data->API_KEY_ANDROID);
    // The callback is moved into the handler because the answer can arrive after this function has
    // returned.
    request->OnComplete([callback = std::move(callback)](engine::WebRequest& done) {
        if (done.result() != engine::WebResult::Success) {
            // The status and the transport's reason only: the request's keys stay out of the log.
            engine::Debug::LogWarningFormat("Attribution revenue event failed: {0} (status {1}) {2}",
                                            engine::ToString(done.result()), static_cast<int>(done.responseCode()),
                                            done.error());
        }
        // The callback hears every answer of the service, whatever its status; a
        // transport failure (no answer at all) ends with the log line above.
        if (callback && done.responseCode() != 0) callback(done);
    });
    // Ownership passes to the service here, so headers and the handler have to be set before this
    // line.
    return engine::WebService::Send(std::move(request));
}

}  // namespace Vantor
