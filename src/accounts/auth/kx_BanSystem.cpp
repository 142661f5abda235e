/*
 * Asks the account backend whether a client or an account is banned and shows the banned screen if
 * so. Both checks post to the same ban list address and differ in the "typ" field: 2 asks by IP
 * and device, 4 adds the login name. Status 202 is the reply that means banned, and its body
 * carries the record that fills the screen. A request that fails lets the player go on, and a
 * component destroyed before the reply drops it without calling back.
 */
#include "accounts/auth/kx_BanSystem.h"

#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/app/Display.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Vantor::Signwell {

kx_Signwell* kx_BanSystem::Login() { return kx_Signwell::Instance(); }

void kx_BanSystem::Start() {
    // Drawn above every other window of the sign-in screen.
    if (BannedUI) BannedUI->transform()->SetAsLastSibling();
}

// With device ids switched off the form still carries the field, holding "none".
std::string kx_BanSystem::DeviceField() {
    return kx_SignwellDataBase::UseDeviceId() ? kx_DataBaseUtils::DeviceIdentifier() : std::string("none");
}

// The caller has already seen status 202; here only the body is judged. Two callers treat an empty
// result differently: VerifyIP lets the client go on, CheckAccount still answers false.
std::optional<kx_BanSystem::BanUserInfo> kx_BanSystem::ReadBan(const SignwellResult& result) const {
    engine::Json json = result.FromJson(SignwellResult::JsonConversion::Default);
    BanUserInfo ban;
    if (!json.is_object() || !engine::FromJson(json, ban).parsed) {
        engine::Debug::LogWarning("Detected ban but receive wrong response from server: " + result.RawText());
        return std::nullopt;
    }
    return ban;
}

void kx_BanSystem::ShowBanned(const BanUserInfo& ban) {
    // The backend's texts are shown as text: they cannot open tags of the labels.
    if (BannedText) BannedText->SetText("<b>Reason:</b> " + kx_Extensions::EscapeRichText(ban.reason));
    if (authorText) authorText->SetText("<b>Author:</b> " + kx_Extensions::EscapeRichText(ban.by));
    if (BannedUI) BannedUI->SetActive(true);
    // The loading window would otherwise stay up, as the caller's next step does not run after a
    // ban. The cursor is freed below so the screen can be used with the mouse.
    if (kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance()) loading->HideNow();
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
}

// The callback runs at most once: at once without an IP, otherwise from the reply. It is the only
// signal to go on, so the sign-in waits for as long as the request is open.
void kx_BanSystem::VerifyIP(std::function<void()> callback) {
    const std::string ip = kx_Signwell::CurrentIp();
    // Without a known IP no request is sent, so the device id is not checked here either.
    if (ip.empty()) {
        if (callback) callback();
        return;
    }
    if (kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance())
        loading->SetText("Checking client status with server...");
    SignwellForm form;
    form.AddField("typ", 2);
    form.AddField("ip", ip);
    form.AddField("deviceId", DeviceField());
    engine::Ref<kx_BanSystem> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::BanList), std::move(form),
                      [self, callback = std::move(callback)](const SignwellResult& result) {
                          // The Ref turns false when the component is destroyed while the request
                          // is under way; the callback is then dropped too.
                          if (!self) return;
                          if (result.isError()) {
                              result.PrintError();
                              if (callback) callback();
                              return;
                          }
                          if (result.HTTPCode() == 202) {
                              if (std::optional<BanUserInfo> ban = self->ReadBan(result)) {
                                  self->banUserInfo = ban;
                                  self->ShowBanned(*ban);
                                  // Returning without the callback is what holds a banned client
                                  // on this screen.
                                  return;
                              }
                              if (callback) callback();
                              return;
                          }
                          if (!result.Text().empty()) result.Print(false);
                          if (callback) callback();
                      });
}

// Unlike VerifyIP this one reports a ban to its caller through false, after the screen is up. The
// DetectBan setting is tested here only; with it off, or without settings, the answer is true at
// once and nothing is sent.
void kx_BanSystem::CheckAccount(const LoginUserInfo& account, std::function<void(bool)> callback) {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (!settings || !settings->DetectBan) {
        if (callback) callback(true);
        return;
    }
    SignwellForm form;
    form.AddField("typ", 4);
    form.AddField("name", account.LoginName);
    form.AddField("ip", account.IP);
    form.AddField("deviceId", DeviceField());
    engine::Ref<kx_BanSystem> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::BanList), std::move(form),
                      [self, callback = std::move(callback)](const SignwellResult& result) {
                          if (!self) return;
                          if (result.isError()) {
                              result.PrintError();
                              if (callback) callback(true);
                              return;
                          }
                          if (result.HTTPCode() == 202) {
                              if (std::optional<BanUserInfo> ban = self->ReadBan(result)) {
                                  self->banUserInfo = ban;
                                  self->ShowBanned(*ban);
                              }
                              // Outside the inner test on purpose of the status: a 202 with an
                              // unreadable body answers false as well, only without a screen.
                              if (callback) callback(false);
                              return;
                          }
                          if (!result.Text().empty()) result.Print(false);
                          if (callback) callback(true);
                      });
}

}  // namespace Vantor::Signwell
