/*
 * Exercises a websocket client against a loopback server through echoes, scripted replies, closes
 * from either end, handlers that throw or destroy their socket, and failed connections. Traffic
 * arrives on an I/O thread, but handlers run on the thread that polls the WebClient, so the tests
 * wait by polling until the recorded state changes. The WebClient is declared before the sockets
 * that use it and so outlives them.
 */
#include "platform/web/WebClient.h"
#include "platform/web/WebSocketClient.h"
#include "platform/web/testing/FixtureWebSocketServer.h"
#include "platform/web/testing/LoopbackPort.h"
#include "platform/web/testing/PollUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

using testing::FixtureWebSocketServer;
using testing::PollUntil;

// The handlers capture this, so a recorder has to stay at its address, and no poll may deliver
// events to it once it is gone.
struct SocketRecorder {
    explicit SocketRecorder(WebSocketClient& socket) {
        socket.OnOpen([this] { ++opened; });
        socket.OnMessage([this](const std::string& text) {
            messages.push_back(text);
            EXPECT_EQ(std::this_thread::get_id(), owner);
        });
        socket.OnError([this](const std::string& text) { errors.push_back(text); });
        socket.OnClose([this](int code, const std::string& reason) {
            closeCode = code;
            closeReason = reason;
            ++closed;
        });
    }
    // Default member initialisers run before the constructor body, so this already holds the
    // constructing thread's id when the handlers are registered.
    std::thread::id owner = std::this_thread::get_id();
    int opened = 0;
    int closed = 0;
    int closeCode = 0;
    std::string closeReason;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
};

TEST(WebSocketClientTest, EchoesTextOnTheClientThreadOnlyWhenPolled) {
    FixtureWebSocketServer server;
    WebClient client;
    WebSocketClient socket(client);
    SocketRecorder recorder(socket);

    // A send before the connection is refused rather than queued: the exact message list checked
    // below does not contain this text.
    EXPECT_FALSE(socket.Send("too early"));
    socket.Connect(server.Url("/verify"));
    EXPECT_EQ(socket.state(), WebSocketState::Connecting);
    ASSERT_TRUE(PollUntil(client, [&] { return socket.isOpen(); }));
    EXPECT_EQ(recorder.opened, 1);

    ASSERT_TRUE(socket.Send("korvane.sol"));
    ASSERT_TRUE(socket.Send("second"));
    // The echo arrives on the I/O thread but is only handed over by a poll.
    ASSERT_TRUE(PollUntil(client, [&] { return server.received().size() == 2; }));
    // This pause does not poll, so no handler runs during it. The polls above may already have
    // delivered zero, one or both echoes, which is why only an upper bound is checked next.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(recorder.messages.size(), 2u);
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.messages.size() == 2; }));
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"korvane.sol", "second"}));
    EXPECT_EQ(server.requestedPaths(), (std::vector<std::string>{"/verify"}));

    socket.Close(1000, "done");
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.closed == 1; }));
    EXPECT_EQ(socket.state(), WebSocketState::Closed);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST(WebSocketClientTest, ScriptedRepliesAndServerClose) {
    FixtureWebSocketServer server;
    // The returned list holds the replies to one incoming message. The unknown name yields one and
    // the known name two, hence the wait for 1 + 2 = 3 messages, in sending order.
    server.SetResponder([](const std::string& name) {
        if (name == "unknown.sol") return std::vector<std::string>{"-1"};
        return std::vector<std::string>{"0", "OwnerAddress111"};
    });
    WebClient client;
    WebSocketClient socket(client);
    SocketRecorder recorder(socket);
    socket.Connect(server.Url());
    ASSERT_TRUE(PollUntil(client, [&] { return socket.isOpen(); }));
    socket.Send("unknown.sol");
    socket.Send("known.sol");
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.messages.size() == 3; }));
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"-1", "0", "OwnerAddress111"}));

    server.CloseAll(4001, "bye");
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.closed == 1; }));
    EXPECT_EQ(recorder.closeCode, 4001);
    EXPECT_EQ(recorder.closeReason, "bye");
    EXPECT_FALSE(socket.Send("after close"));
}

TEST(WebSocketClientTest, HandlersMayThrowOrDestroyTheirSocket) {
    FixtureWebSocketServer server;
    WebClient client;
    auto socket = std::make_unique<WebSocketClient>(client);
    std::vector<std::string> seen;
    socket->OnMessage([&](const std::string& text) {
        seen.push_back(text);
        if (text == "throw") throw std::runtime_error("game code failed");
    });
    socket->Connect(server.Url());
    ASSERT_TRUE(PollUntil(client, [&] { return socket->isOpen(); }));
    socket->Send("throw");
    socket->Send("after");
    // A throwing handler neither escapes the poll nor loses the messages after it.
    ASSERT_TRUE(PollUntil(client, [&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"throw", "after"}));

    // A handler that drops its own socket keeps its captures until it returns.
    std::string last;
    const std::string suffix(64, '!');
    // This replaces the first handler. The 64-character suffix is too long for the usual in-place
    // string storage, so reading it after reset() would touch freed heap memory if the closure
    // died with its socket. The text argument has to outlive the socket in the same way.
    socket->OnMessage([&socket, &last, suffix](const std::string& text) {
        socket.reset();
        last = text + suffix;
    });
    socket->Send("bye");
    // Sent before the next poll, so this message is already under way when the handler for the
    // first echo destroys the socket.
    socket->Send("never seen");
    ASSERT_TRUE(PollUntil(client, [&] { return !socket; }));
    EXPECT_EQ(last, "bye" + suffix);
    // Further polls give a late second echo the chance to appear. If it were still delivered, last
    // would no longer start with "bye".
    for (int i = 0; i < 5; ++i) client.Poll();
    EXPECT_EQ(last, "bye" + suffix);
}

TEST(WebSocketClientTest, FailuresReportErrorsAndLeaveTheSocketClosed) {
    // One client serves all three blocks, so each also shows that the failure before it left the
    // client usable.
    WebClient client;
    {
        WebSocketClient socket(client);
        SocketRecorder recorder(socket);
        socket.Connect("ws://127.0.0.1:" + std::to_string(testing::UnusedLoopbackPort()) + "/");
        ASSERT_TRUE(PollUntil(client, [&] { return !recorder.errors.empty(); }));
        EXPECT_EQ(socket.state(), WebSocketState::Closed);
        EXPECT_EQ(recorder.opened, 0);
    }
    {
        FixtureWebSocketServer server;
        server.RefuseHandshakes(true);
        WebSocketClient socket(client);
        SocketRecorder recorder(socket);
        socket.Connect(server.Url());
        ASSERT_TRUE(PollUntil(client, [&] { return !recorder.errors.empty(); }));
        EXPECT_EQ(recorder.opened, 0);

        server.RefuseHandshakes(false);  // a failed socket may connect again
        socket.Connect(server.Url());
        ASSERT_TRUE(PollUntil(client, [&] { return socket.isOpen(); }));
    }
    {
        WebSocketClient socket(client);
        SocketRecorder recorder(socket);
        // The scheme is rejected without any network wait, so a single poll is enough to deliver
        // the error.
        socket.Connect("http://not-a-websocket/");
        client.Poll();
        ASSERT_EQ(recorder.errors.size(), 1u);
        EXPECT_EQ(recorder.errors[0], "Malformed websocket URL");
    }
}

}  // namespace
}  // namespace engine
