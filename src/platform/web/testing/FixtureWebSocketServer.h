#pragma once

// Kept free of websocketpp types and of C++20-only features: its
// implementation is compiled as C++17.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace testing {

// A websocket server on 127.0.0.1 at a free port. By default it echoes every
// text message; a responder script replaces the echo with any replies.
class FixtureWebSocketServer {
public:
    using Responder = std::function<std::vector<std::string>(const std::string& message)>;

    FixtureWebSocketServer();
    ~FixtureWebSocketServer();
    FixtureWebSocketServer(const FixtureWebSocketServer&) = delete;
    FixtureWebSocketServer& operator=(const FixtureWebSocketServer&) = delete;

    int port() const;
    std::string Url(const std::string& path = "/") const;  // "ws://127.0.0.1:<port>/"

    void SetResponder(Responder responder);
    // Refuse the opening handshake of new connections (HTTP 403).
    void RefuseHandshakes(bool refuse);
    void Broadcast(const std::string& text);
    void CloseAll(int code, const std::string& reason);

    std::vector<std::string> received() const;
    std::vector<std::string> requestedPaths() const;
    std::size_t openConnections() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace testing
}  // namespace engine
