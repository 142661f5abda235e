#pragma once

#include "platform/web/CallbackQueue.h"
#include "platform/web/Pollable.h"
#include "platform/web/WebRequest.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

namespace engine {

// The web layer of one client: one libcurl multi handle, the queue of work
// handed back to the client's thread, and the attached pollables. Everything
// is driven by Poll(), called once per frame in the inbound phase; nothing
// here ever blocks a frame. One per client thread; not shared between threads
// (except its CallbackQueue, which any thread may post to).
class WebClient {
public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts the request; returns it. A request already sent is refused (logged).
    WebRequest::Ptr Send(WebRequest::Ptr request);

    // Runs posted callbacks, advances transfers, completes finished requests
    // (their callbacks run here) and polls the attached pollables.
    void Poll();

    // Blocks up to timeoutMs for network activity or posted work. For tools,
    // tests and benchmarks only; a frame never waits.
    void WaitForActivity(int timeoutMs);

    std::size_t activeCount() const { return inFlight_.size(); }
    const std::shared_ptr<CallbackQueue>& queue() const { return queue_; }
    void Attach(std::weak_ptr<Pollable> pollable);

private:
    void StartTransfer(const WebRequest::Ptr& request);
    void CompleteTransfer(void* easy, int curlCode);
    void ReapAborted();

    void* multi_ = nullptr;
    std::map<void*, WebRequest::Ptr> inFlight_;
    std::vector<WebRequest::Ptr> finishedWithoutTransfer_;
    std::shared_ptr<CallbackQueue> queue_;
    std::vector<std::weak_ptr<Pollable>> pollables_;
};

}  // namespace engine
