#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebClient;

enum class WebSocketState { Closed, Connecting, Open, Closing };

// A text websocket (ws:// or wss://, certificates verified). The I/O runs on
// an internal thread; every event is queued and delivered on the client's
// thread when the owning WebClient polls (the inbound phase). After an error
// or a close the socket is Closed and may Connect again.
class WebSocketClient {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    explicit WebSocketClient(WebClient& client);
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Starts connecting; a running connection is dropped first. A malformed
    // URL reports through OnError at the next poll.
    void Connect(const std::string& url, const Headers& headers = {});
    // Queues one text frame; false (logged) unless the socket is Open.
    bool Send(const std::string& text);
    void Close(int code = 1000, const std::string& reason = {});

    WebSocketState state() const;
    bool isOpen() const { return state() == WebSocketState::Open; }

    void OnOpen(std::function<void()> handler);
    void OnMessage(std::function<void(const std::string&)> handler);
    void OnError(std::function<void(const std::string&)> handler);
    void OnClose(std::function<void(int code, const std::string& reason)> handler);

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
