/*
 * Carries websocket events from the transport's I/O thread to game handlers on the polling thread.
 * The transport's sink only appends to a locked queue; Poll empties that queue, updates the state
 * and calls the handlers. Every queued event bears the generation number of its connection, so
 * leftovers of a dropped connection are recognised and skipped. The public class forwards to a
 * shared Impl, which is attached to the WebClient as a Pollable.
 */
#include "platform/web/WebSocketClient.h"

#include "platform/core/CallGame.h"
#include "platform/core/Log.h"
#include "platform/web/WebClient.h"
#include "platform/web/detail/WebSocketTransport.h"

#include <deque>
#include <mutex>

namespace engine {

class WebSocketClient::Impl final : public Pollable {
public:
    // The transport goes while mutex_ and events_, which its sink uses, still exist.
    ~Impl() override { transport_.reset(); }

    void Connect(const std::string& url, const Headers& headers) {
        // Dropping the old transport joins its I/O thread, so it can queue nothing after this
        // line. It must happen before mutex_ is taken: that thread may be waiting for the lock
        // inside the sink, and the join would then never end.
        transport_.reset();
        {
            std::lock_guard lock(mutex_);
            events_.clear();
        }
        // Clearing the queue does not reach events that a running Poll has already taken out; the
        // new number marks those as stale.
        ++generation_;
        url_ = url;
        const unsigned generation = generation_;
        std::string error;
        state_ = WebSocketState::Connecting;
        // The sink runs on the I/O thread, so it captures its generation by value and touches
        // nothing but the queue.
        transport_ = WebSocketTransport::Open(
            url, headers,
            [this, generation](WebSocketEvent event) {
                std::lock_guard lock(mutex_);
                events_.push_back({generation, std::move(event)});
            },
            &error);
        // A connection that could not be started is reported through the queue like any later
        // error. The handler therefore runs in Poll and not inside Connect, and the state stays
        // Connecting until then.
        if (!transport_) {
            std::lock_guard lock(mutex_);
            events_.push_back({generation, {WebSocketEvent::Kind::Error, error, 0}});
        }
    }

    bool Send(const std::string& text) {
        if (state_ != WebSocketState::Open || !transport_) {
            Debug::LogWarning("WebSocket is not open; message dropped");
            return false;
        }
        transport_->Send(text);
        return true;
    }

    void Close(int code, const std::string& reason) {
        if (!transport_ || state_ == WebSocketState::Closed || state_ == WebSocketState::Closing) return;
        state_ = WebSocketState::Closing;
        transport_->Close(code, reason);
    }

    void Poll() override {
        GamePass pass;
        std::deque<Queued> batch;
        {
            // The whole queue is taken in one swap so that handlers run without the lock. A
            // handler may call Connect, which locks mutex_ itself, and a std::mutex cannot be
            // locked twice by one thread.
            std::lock_guard lock(mutex_);
            batch.swap(events_);
        }
        for (auto& [generation, event] : batch) {
            if (generation != generation_) continue;  // from a connection dropped since
            switch (event.kind) {
                case WebSocketEvent::Kind::Open:
                    // An Open event that arrives after Close was called must not turn Closing back
                    // into Open.
                    if (state_ == WebSocketState::Connecting) state_ = WebSocketState::Open;
                    Dispatch("onOpen", onOpen);
                    break;
                case WebSocketEvent::Kind::Message:
                    Dispatch("onMessage", onMessage, event.text);
                    break;
                case WebSocketEvent::Kind::Error:
                    // The state is set before the handler runs, so a handler that calls Connect at
                    // once does not have its Connecting state overwritten.
                    state_ = WebSocketState::Closed;
                    Dispatch("onError", onError, event.text);
                    break;
                case WebSocketEvent::Kind::Closed:
                    state_ = WebSocketState::Closed;
                    Dispatch("onClose", onClose, event.code, event.text);
                    break;
            }
            // With events A, B and C of generation 1 in the batch, a Connect inside A's handler
            // makes generation_ 2, and B and C are dropped. Events of the new connection are in
            // events_ and wait for the next Poll.
            if (generation != generation_) break;  // a handler reconnected
        }
    }

    // Runs a handler of game code on a copy, so a handler that replaces itself or drops its
    // socket keeps its captures until it returns; a throwing handler is logged and the
    // events after it are still delivered.
    template <class Handler, class... Args>
    void Dispatch(const char* what, const Handler& handler, const Args&... args) {
        if (!handler) return;
        const Handler running = handler;
        const std::string url = url_;  // the handler may connect elsewhere
        CallGame(what, url, [&] { running(args...); });
    }

    void ClearHandlers() {
        onOpen = nullptr;
        onMessage = nullptr;
        onError = nullptr;
        onClose = nullptr;
    }

    WebSocketState state_ = WebSocketState::Closed;
    std::string url_;
    std::function<void()> onOpen;
    std::function<void(const std::string&)> onMessage;
    std::function<void(const std::string&)> onError;
    std::function<void(int, const std::string&)> onClose;

private:
    struct Queued {
        unsigned generation;
        WebSocketEvent event;
    };
    // Guards events_, the one member that the I/O thread writes; the others belong to the polling
    // thread.
    std::mutex mutex_;
    std::deque<Queued> events_;
    unsigned generation_ = 0;
    std::unique_ptr<WebSocketTransport> transport_;
};

WebSocketClient::WebSocketClient(WebClient& client) : impl_(std::make_shared<Impl>()) { client.Attach(impl_); }

WebSocketClient::~WebSocketClient() {
    // Handlers go first, so an Impl that something else still holds calls no game code for the
    // events that follow.
    impl_->ClearHandlers();
    impl_->Close(1001, {});
}

void WebSocketClient::Connect(const std::string& url, const Headers& headers) { impl_->Connect(url, headers); }
bool WebSocketClient::Send(const std::string& text) { return impl_->Send(text); }
void WebSocketClient::Close(int code, const std::string& reason) { impl_->Close(code, reason); }
WebSocketState WebSocketClient::state() const { return impl_->state_; }
void WebSocketClient::OnOpen(std::function<void()> handler) { impl_->onOpen = std::move(handler); }
void WebSocketClient::OnMessage(std::function<void(const std::string&)> handler) {
    impl_->onMessage = std::move(handler);
}
void WebSocketClient::OnError(std::function<void(const std::string&)> handler) { impl_->onError = std::move(handler); }
void WebSocketClient::OnClose(std::function<void(int, const std::string&)> handler) {
    impl_->onClose = std::move(handler);
}

}  // namespace engine
