#pragma once
// A browser without a screen, for runs without a person at the keyboard: it opens an address
// with a GET through the client's web layer, following up to five redirects, and reports where
// it ended and with what status. It keeps no cookies and runs no scripts.

#include <functional>
#include <string>

namespace engine {

class HeadlessBrowser {
public:
    static constexpr int kMaxRedirects = 5;

    struct Visit {
        std::string url;   // the address asked for
        long status = 0;   // the last page's status; 0 when it was not reached
        std::string error; // the transport's error, "" when a page answered
    };

    // Opens the address; `done` runs on the client's thread with the outcome.
    static void Open(const std::string& url, std::function<void(const Visit&)> done = {});
    // Makes Application::OpenURL open every address here instead of handing it to the system.
    static void InstallAsOpenUrlHandler(std::function<void(const Visit&)> done = {});
};

}  // namespace engine
