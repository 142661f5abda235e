// The account client's queries and staff operations: posted at once (they save nothing of the
// signed-in account, so they need no turn in the outbox).
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "platform/core/Log.h"

namespace Vantor {

// Asks the backend whether a record has the value index in the column where. The callback receives
// true only for a reply with the success marker; a readable reply without it and a transport error
// both give false, so false alone does not prove that the user is absent.
void kx_DataBase::CheckIfUserExist(engine::Behaviour* reference, const std::string& where, const std::string& index,
                                   std::function<void(bool)> callback) {
    SignwellForm form = kx_DataBaseUtils::CreateWWWForm(FormHashParm::Name, true);
    kx_DataBaseUtils::AddSecureField(form, "typ", 4);
    kx_DataBaseUtils::AddSecureField(form, "key", where);
    kx_DataBaseUtils::AddSecureField(form, "values", index);
    kx_DataBase* db = Instance();
    const std::string url = db ? db->DataBaseURL() : std::string();
    kx_SignwellWebRequest runner(reference);
    runner.POST(url, std::move(form), [callback = std::move(callback)](const SignwellResult& result) {
        if (!result.isError()) {
            if (callback) callback(result.resultState == SignwellResult::Status::Success);
            return;
        }
        // A 409 is passed on as false like other errors, but is not logged.
        if (result.HTTPCode() != 409) result.PrintError();
        if (callback) callback(false);
    });
}

void kx_DataBase::DeleteAccount(int userId, const std::string& loginName, std::function<void(bool)> callback) {
    kx_DataBase* db = Instance();
    // Without the account object nothing is sent and the callback is not called, unlike the
    // refusals below, which report false.
    if (!db) return;
    if (!IsUserLogged()) {
        engine::Debug::LogWarning("User doesn't have an account");
        if (callback) callback(false);
        return;
    }
    // Comes after the login test, which guarantees that LocalUser is not null. Only the signed-in
    // account's own ID goes on to the request.
    if (userId != db->LocalUser->ID) {
        engine::Debug::LogWarning("Deleting other users accounts is not allowed from here.");
        if (callback) callback(false);
        return;
    }
    SignwellForm form = db->CreateForm(FormHashParm::ID, true);
    kx_DataBaseUtils::AddSecureField(form, "id", userId);
    kx_DataBaseUtils::AddSecureField(form, "data", loginName);
    kx_DataBaseUtils::AddSecureField(form, "type", 6);
    db->WebRequest().POST(db->GetURL(kx_SignwellDataBase::URLType::Account), std::move(form),
                          [callback = std::move(callback)](const SignwellResult& result) {
                              if (result.isError()) {
                                  if (callback) callback(false);
                                  result.PrintError();
                                  if (result.HTTPCode() == 405)
                                      engine::Debug::LogWarning(
                                          "Account parameters doesn't match, players can only delete the account they "
                                          "are currently login.");
                                  return;
                              }
                              // The status code alone confirms the deletion; a success marker
                              // under another code still ends as false. Nothing here signs the
                              // account out, so the caller has to clear the local session after
                              // true.
                              if (result.HTTPCode() == 202) {
                                  if (callback) callback(true);
                                  return;
                              }
                              engine::Debug::LogWarning("Unexpected response: " + result.Text());
                              if (callback) callback(false);
                          });
}

// Sends the new role of the user userId and reports the outcome through onResult. Local data is
// not changed: if the target is the signed-in account, its record keeps the old role until the
// caller updates it. Without the account object the call returns without running onResult.
void kx_DataBase::SetUserRole(int userId, SignwellAccountRoleRef roleId, std::function<void(bool)> onResult) {
    kx_DataBase* db = Instance();
    if (!db) return;
    const std::string target = std::to_string(userId);
    SignwellForm form;
    // SignwellResult passes the value of this same function to the decryption when the reply comes
    // back encrypted.
    form.AddField("sid", kx_DataBaseUtils::GetAnalyticsSessionID());
    kx_DataBaseUtils::AddSecureField(form, "name", target);
    kx_DataBaseUtils::AddSecureField(form, "type", 8);
    // The conversion to int gives the zero-based position, not the stored index: the third role
    // has index 3 and is sent as 2, and no role is sent as -1.
    kx_DataBaseUtils::AddSecureField(form, "data", static_cast<int>(roleId));
    // Computed from the same text as the "name" field, so the two must be changed together.
    form.AddField("hash", kx_DataBaseUtils::CreateSecretHash(target));
    db->WebRequest().POST(db->GetURL(kx_SignwellDataBase::URLType::Admin), std::move(form),
                          [onResult = std::move(onResult)](const SignwellResult& result) {
                              if (result.isError()) {
                                  result.PrintError();
                                  if (onResult) onResult(false);
                                  return;
                              }
                              // Here the marker in the body decides, not the status code as in
                              // DeleteAccount. A reply that arrives without it is printed as a
                              // warning, with secret lines hidden, and reported as false.
                              const bool success = result.resultState == SignwellResult::Status::Success;
                              if (!success) result.Print(true);
                              if (onResult) onResult(success);
                          });
}

}  // namespace Vantor
