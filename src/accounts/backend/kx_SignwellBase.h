#pragma once
// Base of every account component that talks to the backend: its own request
// runner (made on first use), form builders and script URLs.

#include <map>
#include <memory>
#include <string>

#include "accounts/backend/LoginUserInfo.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "accounts/backend/kx_SignwellWebRequest.h"
#include "platform/core/Behaviour.h"

namespace Vantor {

class kx_DataBase;

class kx_SignwellBase : public engine::Behaviour {
public:
    kx_SignwellWebRequest& WebRequest();

    SignwellForm CreateForm(bool addBasicHash, bool addSID) { return kx_DataBaseUtils::CreateWWWForm(addBasicHash, addSID); }
    SignwellForm CreateForm(FormHashParm formHashParm, bool addSID) {
        return kx_DataBaseUtils::CreateWWWForm(formHashParm, addSID);
    }
    std::map<std::string, std::string> CreateHeaderContainer() const { return {}; }
    Signwell::SignwellUpdateFields NewUpdateFields() const { return {}; }
    // The script's URL; "" (logged) without the settings asset.
    std::string GetURL(kx_SignwellDataBase::URLType type) const;
    std::string MD5Hash(const std::string& text) const { return kx_DataBaseUtils::Md5Sum(text); }
    kx_DataBase* DataBase() const;
    kx_SignwellDataBase* SignwellSettings() const { return kx_SignwellDataBase::Instance(); }

private:
    std::unique_ptr<kx_SignwellWebRequest> webRequest_;
};

}  // namespace Vantor
