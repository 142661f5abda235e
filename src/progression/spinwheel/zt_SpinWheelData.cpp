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
    request->SetTimeout(timeoutSeconds > 0 ? timeoutSeconds : 0);
    request->OnComplete([callback = std::move(callback)](engine::WebRequest& done) {
        const bool failed = engine::IsFailure(done.result());
        if (failed) engine::Debug::LogWarning("Spin wheel data could not be fetched: " + done.error());
        if (callback) callback(failed ? std::string("error") : done.text());
    });
    engine::WebService::Send(std::move(request));
}

engine::Routine zt_SpinWheelData::AwaitServerData(std::shared_ptr<std::string> reply, float timeoutSeconds) {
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
    engine::JsonParseResult parsed = engine::JsonParse(text);
    if (!parsed || !parsed.value.is_object() || !parsed.value.contains("metadata") ||
        !parsed.value["metadata"].is_string()) {
        engine::Debug::LogWarning("Spin wheel reply is not the wheel's JSON; the wheel is kept.");
        return std::nullopt;
    }
    SpinWheelInternalData data;
    std::int64_t version = 0;
    if (parsed.value.contains("version") && engine::JsonToInt64(parsed.value["version"], version))
        data.version = static_cast<int>(version);
    const std::string sectors = parsed.value["metadata"].get<std::string>();
    if (!sectors.empty()) {
        engine::JsonReadResult read = engine::FromJsonText(sectors, data.metadata);
        if (!read.parsed || !read.errors.empty()) {
            engine::Debug::LogWarning("Spin wheel sectors are not a list of sectors; the wheel is kept.");
            return std::nullopt;
        }
    }
    return data;
}

}  // namespace Vantor
