// kx_Signwell's password requests: the signed-in account's change, the reset key asked for by
// login name and e-mail, and the reset with that key. Each shows the loading overlay while it
// runs; the backend's plain reply holds "success" or an error code of the error table.
#include "accounts/auth/kx_Signwell.h"
#include "accounts/backend/kx_DataBase.h"
#include "platform/core/Log.h"

namespace Vantor {

namespace {

// The account's remembered session is revoked by the backend with a new password: its stored
// value goes too, so that the next start asks for the password instead of failing.
void ForgetRememberedSessionOf(const std::string& user) {
    const std::string stored = kx_SignwellDataBase::RememberCredentials();
    if (!user.empty() && stored.rfind("0:" + user + ":", 0) == 0) kx_SignwellDataBase::DeleteRememberCredentials();
}

}  // namespace

bool kx_Signwell::StartPasswordRequest() {
    if (isRequesting) return false;
    if (!SignwellSettings()) {
        engine::Debug::LogError("The account settings could not be loaded; no password request.");
        return false;
    }
    return true;
}

void kx_Signwell::ChangePassword(const std::string& currentPassword, const std::string& newPassword) {
    if (!StartPasswordRequest()) return;
    std::shared_ptr<LoginUserInfo> user = kx_DataBase::LocalUserInstance();
    if (!isLogin || !user) {
        SetLogText(kNeedLoginForChange);
        return;
    }
    SignwellForm form = CreateForm(FormHashParm::ID, true);
    const std::string id = std::to_string(user->ID);
    kx_DataBaseUtils::AddSecureField(form, "id", id);
    kx_DataBaseUtils::AddSecureField(form, "type", 1);
    kx_DataBaseUtils::AddSecureField(form, "password", currentPassword);
    kx_DataBaseUtils::AddSecureField(form, "data", newPassword);
    kx_DataBaseUtils::AddSecureField(form, "hash", kx_DataBaseUtils::CreateSecretHash(id));
    isRequesting = true;
    StartCoroutine(PasswordRequest(PasswordRequestKind::Change, std::move(form), user->LoginName, newPassword),
                   "ChangePassword");
}

void kx_Signwell::RequestNewPassword(const std::string& user, const std::string& email) {
    if (!StartPasswordRequest()) return;
    SignwellForm form = CreateForm(FormHashParm::None, true);
    kx_DataBaseUtils::AddSecureField(form, "id", user);
    kx_DataBaseUtils::AddSecureField(form, "email", email);
    kx_DataBaseUtils::AddSecureField(form, "type", 2);
    kx_DataBaseUtils::AddSecureField(form, "hash", kx_DataBaseUtils::CreateSecretHash(user));
    isRequesting = true;
    StartCoroutine(PasswordRequest(PasswordRequestKind::ResetRequest, std::move(form), user, {}), "RequestNewPassword");
}

void kx_Signwell::ResetPassword(const std::string& user, const std::string& newPassword, const std::string& resetKey) {
    if (!StartPasswordRequest()) return;
    SignwellForm form = CreateForm(FormHashParm::None, true);
    kx_DataBaseUtils::AddSecureField(form, "id", user);
    kx_DataBaseUtils::AddSecureField(form, "password", newPassword);
    kx_DataBaseUtils::AddSecureField(form, "type", 3);
    kx_DataBaseUtils::AddSecureField(form, "data", resetKey);
    kx_DataBaseUtils::AddSecureField(form, "hash", kx_DataBaseUtils::CreateSecretHash(user));
    isRequesting = true;
    StartCoroutine(PasswordRequest(PasswordRequestKind::Reset, std::move(form), user, newPassword), "ResetPassword");
}

engine::Routine kx_Signwell::PasswordRequest(PasswordRequestKind kind, SignwellForm form, std::string user,
                                             std::string newPassword) {
    if (LoadingUI) LoadingUI->SetActive(true);
    SetLogText("");
    auto answer = std::make_shared<std::optional<SignwellResult>>();
    co_await Post(GetURL(kx_SignwellDataBase::URLType::Account), std::move(form), answer);
    const SignwellResult& result = **answer;
    if (result.isError() || result.HTTPCode() >= 400) {
        engine::Debug::LogError("Error: " + (result.ErrorText().empty() ? std::to_string(result.HTTPCode()) : result.ErrorText()));
    } else {
        // The reply in clear: an encrypted "success" never reads as one as it comes.
        const std::string text = result.RawTextReadable();
        if (text.find("success") == std::string::npos) {
            ErrorType(text);
        } else if (kind == PasswordRequestKind::Change) {
            if (kx_DataBase* db = kx_DataBase::Instance()) db->CacheAccessToken = kx_DataBase::AccessTokenOf(newPassword);
            ForgetRememberedSessionOf(user);
            SetLogText(kPasswordChanged);
            ChangePanel(3);
        } else if (kind == PasswordRequestKind::ResetRequest) {
            SetLogText(kResetKeySent);
            ChangePanel(7);
        } else {
            ForgetRememberedSessionOf(user);
            SetLogText(kPasswordReset);
            ChangePanel(0);
        }
    }
    if (LoadingUI) LoadingUI->SetActive(false);
    isRequesting = false;
}

}  // namespace Vantor
