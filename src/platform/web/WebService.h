#pragma once
// The web layer of the current client as an engine service: its WebClient is
// polled in the inbound phase of every frame, so request completions,
// websocket messages and outside-service callbacks reach game code there, on
// the client's thread, before the fixed steps and updates.

#include "platform/core/Engine.h"
#include "platform/web/BundleCache.h"
#include "platform/web/WebClient.h"

#include <filesystem>

namespace engine {

class WebService : public EngineService {
public:
    explicit WebService(Engine& engine) : EngineService(engine) {}

    // Early in the inbound phase: replies are there for everything after it.
    int order() const override { return -50; }
    void OnInbound() override { client_.Poll(); }

    WebClient& client() { return client_; }

    // Where downloaded bundles are kept (a setting of the client; tests use a
    // temporary folder). Empty until set: downloads then skip the cache.
    void SetCacheDirectory(std::filesystem::path directory) { cacheDirectory_ = std::move(directory); }
    const std::filesystem::path& cacheDirectory() const { return cacheDirectory_; }
    BundleCache bundleCache() const {
        return BundleCache(cacheDirectory_.empty() ? std::filesystem::path() : cacheDirectory_ / "bundles");
    }

    // The current client's web service and client.
    static WebService& Current() { return Engine::Current().GetService<WebService>(); }
    static WebClient& Client() { return Current().client(); }
    // Sends on the current client.
    static WebRequest::Ptr Send(WebRequest::Ptr request) { return Client().Send(std::move(request)); }

private:
    WebClient client_;
    std::filesystem::path cacheDirectory_;
};

}  // namespace engine
