/*
 * Open sends a GET and turns the finished request into a Visit, logged with the address cut at its
 * query and then passed to done. InstallAsOpenUrlHandler routes the application's OpenURL calls
 * through the same path, copying done into the handler so it serves each address.
 */
#include "platform/web/HeadlessBrowser.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/web/WebService.h"

namespace engine {

namespace {
constexpr double kTimeoutSeconds = 20.0;

// The address without its query (which can carry codes and states).
std::string Shown(const std::string& url) { return url.substr(0, url.find('?')); }
}  // namespace

void HeadlessBrowser::Open(const std::string& url, std::function<void(const Visit&)> done) {
    auto request = WebRequest::Get(url);
    request->SetTimeout(kTimeoutSeconds).SetMaxRedirects(kMaxRedirects);
    request->OnComplete([url, done = std::move(done)](WebRequest& finished) {
        Visit visit;
        visit.url = url;
        // Response code 0 means no page answered; a 404 is a failed result too, but it counts as a
        // visit with status 404.
        if (IsFailure(finished.result()) && finished.responseCode() == 0) {
            visit.error = finished.error();
            Debug::LogWarning("Browser: " + Shown(url) + " could not be opened: " + visit.error);
        } else {
            visit.status = finished.responseCode();
            Debug::Log("Browser: " + Shown(url) + " answered " + std::to_string(visit.status));
        }
        if (done) done(visit);
    });
    WebService::Send(request);
}

void HeadlessBrowser::InstallAsOpenUrlHandler(std::function<void(const Visit&)> done) {
    Application::SetOpenURLHandler([done](const std::string& url) { Open(url, done); });
}

}  // namespace engine
