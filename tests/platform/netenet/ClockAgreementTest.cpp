// Two clients with unrelated local clocks estimate the server clock from
// ping round trips over loopback and agree to a few milliseconds.

#include "NetworkScenario.h"
#include "platform/net/ClockEstimator.h"

using namespace nettest;

namespace {

struct TimedClient {
    double epochShift;  // this client's local clock = steady clock + shift
    std::unique_ptr<EnetClientTransport> link;
    ClockEstimator clock{8};

    double Local() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() + epochShift;
    }
    // One ping, answered within the time-out; false otherwise.
    bool Ping() {
        double sent = Local();
        link->Send(Encode(PingOp{sent}), true);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        std::vector<Packet> in;
        while (std::chrono::steady_clock::now() < deadline) {
            link->Service(1);
            in.clear();
            link->Receive(0, in);
            for (auto& p : in) {
                PongMsg pong;
                std::string error;
                if (Decode(*p, pong, error) && pong.clientTime == sent) {
                    clock.AddSample(sent, pong.serverTime, Local());
                    return true;
                }
            }
        }
        return false;
    }
};

}  // namespace

TEST_F(NetworkScenario, ClientsAgreeOnTheServerClock) {
    EnetClientOptions options;
    options.server = roomd->endpoint();
    TimedClient clients[2] = {{1000.0, nullptr, ClockEstimator(8)}, {-50.0, nullptr, ClockEstimator(8)}};
    for (auto& c : clients) {
        c.link = std::make_unique<EnetClientTransport>(options);
        c.link->Send(Encode(AuthenticateOp{"1.0", "eu", "t", "", {}}), true);
    }
    for (int round = 0; round < 8; ++round)
        for (auto& c : clients) ASSERT_TRUE(c.Ping());
    double a = clients[0].clock.ServerTime(clients[0].Local());
    double b = clients[1].clock.ServerTime(clients[1].Local());
    EXPECT_NEAR(a, b, 0.01);
    // The estimate does not drift from the server by more than a round trip.
    EXPECT_LT(clients[0].clock.BestRoundTrip(), 0.05);
}
