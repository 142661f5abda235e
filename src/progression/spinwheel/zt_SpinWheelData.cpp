/*
 * Loads the wheel settings and fetches the live wheel data from the account server. GetServerData
 * does the web request and reports through a callback; AwaitServerData wraps it for routines, and
 * the text either one yields can go to ParseServerData. A failed request arrives as the plain text
 * "error", so callers have to tell it from a real reply.
 */
#include "progression/spinwheel/zt_SpinWheelData.h"

#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"
#include "platform/web/WebService.h"

namespace Vantor {

std::shared_ptr<const zt_SpinWheelData> zt_SpinWheelData::Instance() {
    if (!engine::Assets::Exists("SpinWheel")) return std::make_shared<zt_SpinWheelData>();
    return engine::Assets::Load<zt_SpinWheelData>("SpinWheel");
}

std::string zt_SpinWheelData::ScriptUrl() { return kx_SignwellDataBase::GetAPIEndpoint("zt_SpinWheel.php"); }

void zt_SpinWheelData::GetServerData(std::function<void(const std::string&)> callback, float timeoutSeconds) {
    engine::WebForm form;
    form.AddField("type", 1);
    auto request = engine::WebRequest::Post(ScriptUrl(), std::move(form));
    // Zero and negative timeouts are both passed on as 0.
    request->SetTimeout(timeoutSeconds > 0 ? timeoutSeconds : 0);
    request->OnComplete([callback = std::move(callback)](engine::WebRequest& done) {
        const bool failed = engine::IsFailure(done.result());
        if (failed) engine::Debug::LogWarning("Spin wheel data could not be fetched: " + done.error());
        if (callback) callback(failed ? std::string("error") : done.text());
    });
    engine::WebService::Send(std::move(request));
}

engine::Routine zt_SpinWheelData::AwaitServerData(std::shared_ptr<std::string> reply, float timeoutSeconds) {
    // The callback shares ownership of the flag and the reply, so both still exist if the answer
    // comes after this routine is gone.
    auto done = std::make_shared<bool>(false);
    GetServerData(
        [reply, done](const std::string& text) {
            *reply = text;
            *done = true;
        },
        timeoutSeconds);
    engine::WaitUntil finished([done] { return *done; });
    co_await finished;
}

std::optional<SpinWheelInternalData> zt_SpinWheelData::ParseServerData(const std::string& text) {
    return SpinWheelInternalData::Parse(text);
}

}  // namespace Vantor
