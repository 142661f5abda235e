/*
 * Requests an RSA public key from the backend and hands it to the account client only when the
 * reply parses as one. The scene component is looked up once per thread and cached until it is
 * destroyed. The request runs as a routine of this component, so its reply is handled later, and
 * only while the component stays active.
 */
#include "accounts/backend/kx_SignwellSecurity.h"

#include "accounts/backend/kx_DataBase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/crypto/Rsa.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_SignwellSecurity> t_instance;
}

kx_SignwellSecurity* kx_SignwellSecurity::Instance() {
    if (!t_instance) t_instance = engine::FindObjectOfType<kx_SignwellSecurity>();
    return t_instance.get();
}

void kx_SignwellSecurity::OnDestroy() {
    // Only the cached component clears the cache; destroying a duplicate leaves the reference in
    // place.
    if (t_instance.get() == this) t_instance.reset();
}

void kx_SignwellSecurity::RequestRSAPublicKey(std::function<void(const std::string&)> callback) {
    SignwellForm form = CreateForm(FormHashParm::None, false);
    form.AddField("keygen", 1);
    form.AddField("session_id", kx_DataBaseUtils::GetAnalyticsSessionID());
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::Security), std::move(form),
                      [callback](const SignwellResult& result) {
                          std::string key;
                          if (result.isError()) {
                              result.PrintError();
                          } else {
                              kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
                              if (settings && settings->FullLogs) result.Print(false);
                              const std::string text = result.Text();
                              // Both tests must pass. A success status with other text, such as an
                              // error page, leaves key empty for the callback and does not
                              // overwrite a key that the account client already holds.
                              if (result.resultState == SignwellResult::Status::Success &&
                                  engine::RsaPublicKey::FromXml(text).ok) {
                                  key = text;
                                  if (kx_DataBase* db = kx_DataBase::Instance()) db->RSAPublicKey = key;
                              } else {
                                  engine::Debug::LogError("The server's public key reply is not a key; none is kept.");
                              }
                          }
                          if (callback) callback(key);
                      });
}

}  // namespace Vantor
