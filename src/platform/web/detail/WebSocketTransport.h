#pragma once

// Kept free of websocketpp types and of C++20-only features: its
// implementation is compiled as C++17.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebSocketEvent {
    enum class Kind { Open, Message, Error, Closed };
    Kind kind = Kind::Message;
    std::string text;  // the message, the error text or the close reason
    int code = 0;      // close code
};

// One websocket connection with its own I/O thread. Events reach the sink
// on that thread, in order; Open is followed by Messages and then exactly one
// Error or Closed.
class WebSocketTransport {
public:
    using Sink = std::function<void(WebSocketEvent)>;
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // nullptr with *error set for a URL that is not ws:// or wss://.
    static std::unique_ptr<WebSocketTransport> Open(const std::string& url, const Headers& headers, Sink sink,
                                                    std::string* error);
    virtual ~WebSocketTransport() = default;
    virtual void Send(std::string text) = 0;
    virtual void Close(int code, std::string reason) = 0;
};

}  // namespace engine
