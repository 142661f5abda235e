/*
 * Runs web requests as coroutines of the owning component and passes the outcome to a callback.
 * POST and GET both lead to Run, which turns away a form whose secure field was refused, sets the
 * session and caller headers, sends, and waits. Failed requests reach the callback as well as
 * successful ones; an owner that is destroyed or disabled silences it.
 */
#include "accounts/backend/kx_SignwellWebRequest.h"

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/core/Log.h"
#include "platform/web/WebService.h"

namespace Vantor {

namespace {
bool Alive(const engine::Ref<engine::Behaviour>& owner) { return owner && owner->isActiveAndEnabled(); }

// The session goes only to the backend's own host path.
void AddSession(engine::WebRequest& request, const std::string& uri) {
    kx_DataBase* db = kx_DataBase::Instance();
    kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (!db || db->SessionToken.empty() || !settings || settings->PhpHostPath.empty()) return;
    if (uri.compare(0, settings->PhpHostPath.size(), settings->PhpHostPath) != 0) return;
    request.SetRequestHeader("Authorization", "Bearer " + db->SessionToken);
}
}  // namespace

void kx_SignwellWebRequest::POST(const std::string& uri, SignwellForm postData, Callback callBack, const Headers* headers) {
    if (!Alive(instanceReference)) {
        engine::Debug::LogWarning("An account request was dropped: its component is not active.");
        return;
    }
    // The headers are copied because the routine can outlive this call, and the pointer may lead
    // to the caller's local map.
    instanceReference->StartCoroutine(
        Run(instanceReference, uri, std::move(postData), std::move(callBack), headers ? *headers : Headers{}));
}

void kx_SignwellWebRequest::GET(const std::string& uri, Callback callBack, const Headers* headers) {
    if (!Alive(instanceReference)) {
        engine::Debug::LogWarning("An account request was dropped: its component is not active.");
        return;
    }
    instanceReference->StartCoroutine(
        Run(instanceReference, uri, std::nullopt, std::move(callBack), headers ? *headers : Headers{}));
}

// Parameters are taken by value so that the coroutine frame owns them across the wait. A missing
// form selects GET.
engine::Routine kx_SignwellWebRequest::Run(engine::Ref<engine::Behaviour> owner, std::string uri,
                                           std::optional<SignwellForm> form, Callback callBack, Headers headers) {
    if (form && form->secureFieldRefused) {
        engine::Debug::LogError(std::string(kNoKeyError) + ": " + uri);
        // Nothing is sent here, but the caller sees an ordinary connection error with kNoKeyError
        // as its text, so one error path serves both cases.
        SignwellResult refused(SignwellResult::Reply{engine::WebResult::ConnectionError, 0, {}, kNoKeyError});
        if (callBack) callBack(refused);
        co_return;
    }
    engine::WebRequest::Ptr request =
        form ? engine::WebRequest::Post(uri, static_cast<engine::WebForm&&>(std::move(*form))) : engine::WebRequest::Get(uri);
    AddSession(*request, uri);
    // Given headers come last: a queued save carries the session of the account it was made for.
    for (const auto& [name, value] : headers) request->SetRequestHeader(name, value);
    engine::WebService::Send(request);
    // The wait also ends when the owner goes away, so that the request can be aborted instead of
    // running on for nobody.
    engine::WaitUntil finished([request, owner] { return request->IsDone() || !Alive(owner); });
    co_await finished;
    // Tested again even if the request finished, because the callback may refer to a component
    // that no longer exists.
    if (!Alive(owner)) {
        request->Abort();
        co_return;
    }
    SignwellResult result(*request);
    if (callBack) callBack(result);
}

}  // namespace Vantor
