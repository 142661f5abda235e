/*
 * Post and Get build a WebRequest and pass it to Send, which adds headers, the timeout and a
 * completion callback before handing it to the client. When the request finishes, ToResponse
 * reduces it to a JsonResponse. The body is passed on as text and is not parsed here.
 */
#include "platform/web/JsonHttpClient.h"

#include "platform/web/WebClient.h"

namespace engine {

JsonResponse JsonHttpClient::ToResponse(const WebRequest& request) {
    JsonResponse response;
    // An HTTP error status still counts as a reply: a 404 gives transportOk true and status 404,
    // and isSuccessStatus() is false.
    const bool replied = request.result() == WebResult::Success || request.result() == WebResult::ProtocolError;
    response.transportOk = replied;
    // A connection that breaks after the headers can leave a code in the request; 0 is reported to
    // agree with transportOk.
    response.status = replied ? request.responseCode() : 0;
    response.body = request.text();
    if (!replied) response.error = request.error();
    return response;
}

WebRequest::Ptr JsonHttpClient::Post(WebClient& client, const std::string& url, std::string jsonBody,
                                     const Headers& headers, Callback callback, double timeoutSeconds) {
    return Send(client, WebRequest::Post(url, std::move(jsonBody), "application/json; charset=utf-8"), headers,
                std::move(callback), timeoutSeconds);
}

WebRequest::Ptr JsonHttpClient::Get(WebClient& client, const std::string& url, const Headers& headers,
                                    Callback callback, double timeoutSeconds) {
    return Send(client, WebRequest::Get(url), headers, std::move(callback), timeoutSeconds);
}

WebRequest::Ptr JsonHttpClient::Send(WebClient& client, WebRequest::Ptr request, const Headers& headers,
                                     Callback callback, double timeoutSeconds) {
    bool hasAccept = false;
    for (const auto& [name, value] : headers) {
        request->SetRequestHeader(name, value);
        if (name == "Accept" || name == "accept") hasAccept = true;
    }
    if (!hasAccept) request->SetRequestHeader("Accept", "application/json");
    request->SetTimeout(timeoutSeconds);
    if (callback) {
        request->OnComplete([callback = std::move(callback)](WebRequest& done) { callback(ToResponse(done)); });
    }
    return client.Send(std::move(request));
}

}  // namespace engine
