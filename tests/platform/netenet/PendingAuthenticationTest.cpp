// Custom authentication runs aside; clients that leave before their answer
// must still count against the bound on authentications in flight, or a
// client connecting and leaving in a loop piles up waiting workers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/MessageCodec.h"
#include "platform/netenet/EnetClientTransport.h"
#include "platform/netenet/EnetRoomServer.h"

using namespace engine::net;

TEST(EnetRoomServerAuth, ClientsGoneBeforeTheirAnswerStillCountAsPending) {
    std::atomic<int> asked{0};
    std::atomic<bool> release{false};
    RoomServerOptions options;
    options.bind = Endpoint{"127.0.0.1", 0};
    options.maxPendingAuthentications = 2;
    options.summaryIntervalSeconds = 0;
    options.log = [](LogLevel, const std::string&) {};
    options.authenticate = [&](const AuthRequest&) {
        ++asked;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!release && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return AuthDecision{};
    };
    auto server = std::make_unique<EnetRoomServer>(options);
    ASSERT_TRUE(server->Start());
    const Endpoint bound = server->bound();
    std::atomic<bool> stop{false};
    std::thread serving([&] {
        while (!stop) server->Service(1);
    });

    for (int k = 0; k < 4; ++k) {
        EnetClientTransport client(EnetClientOptions{bound, 3000, 10000, kMaxMessageBytes,
                                                     [](const std::string&) {}});
        client.Send(Encode(AuthenticateOp{"1.0", "eu", "p" + std::to_string(k), "u" + std::to_string(k), {}}), true);
        // Until the server asked the hook or answered at once (busy).
        std::vector<Packet> answers;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (asked == std::min(k, 2) && answers.empty() && std::chrono::steady_clock::now() < deadline) {
            client.Service(1);
            client.Receive(0, answers);
        }
        client.Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the server sees it leave
    }
    EXPECT_EQ(asked.load(), 2) << "more authentications in flight than the bound";
    release = true;
    stop = true;
    serving.join();
    server.reset();
}
