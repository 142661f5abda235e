// The remembered session of the sign-in, in the platform's protected credential store.
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "foundation/services/SdkServices.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

namespace Vantor {

std::string kx_SignwellDataBase::RememberCredentials() {
    const std::string key = GetRememberMeKey();
    engine::ICredentialStore& store = SdkServices::CredentialStore();
    std::optional<std::string> stored = store.Get(key);
    if (!stored && engine::PlayerPrefs::HasKey(key)) {
        // An older build kept it among the plain preferences: it moves into the store, and the
        // plain copy goes only once the store holds it.
        const std::string plain = engine::PlayerPrefs::GetString(key);
        if (store.Set(key, plain)) {
            engine::PlayerPrefs::DeleteKey(key);
            engine::PlayerPrefs::Save();
        }
        stored = plain;
    }
    return stored ? kx_DataBaseUtils::Decrypt(*stored) : std::string();
}

void kx_SignwellDataBase::SetRememberCredentials(const std::string& value) {
    const std::string key = GetRememberMeKey();
    const std::string cipher = kx_DataBaseUtils::Encrypt(value);
    if (cipher.empty()) {
        DeleteRememberCredentials();
        return;
    }
    if (!SdkServices::CredentialStore().Set(key, cipher))
        engine::Debug::LogWarning("The session could not be remembered on this device.");
}

void kx_SignwellDataBase::DeleteRememberCredentials() {
    const std::string key = GetRememberMeKey();
    SdkServices::CredentialStore().Delete(key);
    if (engine::PlayerPrefs::HasKey(key)) {
        engine::PlayerPrefs::DeleteKey(key);
        engine::PlayerPrefs::Save();
    }
}

void kx_SignwellDataBase::SignOut() {
    DeleteRememberCredentials();
    if (kx_DataBase* db = kx_DataBase::Instance()) db->SignOut();
    engine::SceneManager::LoadScene("Login");
}

}  // namespace Vantor
