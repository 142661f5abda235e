/*
 * Gives each account component its own request runner, made on first use, and answers script URL
 * and account client lookups from the shared singletons, with an error logged when the settings
 * asset is absent.
 */
#include "accounts/backend/kx_SignwellBase.h"

#include "accounts/backend/kx_DataBase.h"
#include "platform/core/Log.h"

namespace Vantor {

kx_SignwellWebRequest& kx_SignwellBase::WebRequest() {
    if (!webRequest_) webRequest_ = std::make_unique<kx_SignwellWebRequest>(this);
    return *webRequest_;
}

std::string kx_SignwellBase::GetURL(kx_SignwellDataBase::URLType type) const {
    kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (!settings) {
        engine::Debug::LogError("The account settings asset \"SignwellDataBase\" is missing.");
        return {};
    }
    return settings->GetUrl(type);
}

kx_DataBase* kx_SignwellBase::DataBase() const { return kx_DataBase::Instance(); }

}  // namespace Vantor
