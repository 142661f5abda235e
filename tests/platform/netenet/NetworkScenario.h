#pragma once
// Clients on their harness threads talking to a real vantor-roomd over ENet
// on loopback. Frames are stepped with a short real pause, so that datagrams
// have time to travel; every wait is bounded.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "../net/NetScenario.h"
#include "RoomdProcess.h"
#include "platform/netenet/EnetClientTransport.h"

namespace nettest {

// The client's ENet link, which the test can cut without a goodbye, as if the
// client's process died.
class SeverableTransport : public ClientTransport {
public:
    SeverableTransport(EnetClientOptions options, std::shared_ptr<std::atomic<bool>> cut)
        : link_(std::move(options)), cut_(std::move(cut)) {}
    void Send(const Packet& message, bool reliable) override {
        Check();
        link_.Send(message, reliable);
    }
    void Receive(double now, std::vector<Packet>& out) override {
        Check();
        link_.Receive(now, out);
    }
    bool connected() const override { return link_.connected(); }
    void Close() override {
        Check();
        link_.Close();
    }

private:
    void Check() {
        if (cut_->load()) link_.Sever();
    }
    EnetClientTransport link_;
    std::shared_ptr<std::atomic<bool>> cut_;
};

// The shared room scenarios (see RoomScenario) over clients whose transport
// is a link to the real server.
class NetworkScenario : public RoomScenario {
protected:
    // Server options besides the bind address.
    virtual std::vector<std::string> ServerArgs() { return {"--peer-timeout-ms", "1000", "--summary-interval", "0.5"}; }

    void SetUp() override {
        roomd = std::make_unique<RoomdProcess>(ServerArgs());
        ASSERT_NE(roomd->endpoint().port, 0) << "vantor-roomd did not start";
    }
    // The clients say goodbye while the server still runs.
    void TearDown() override {
        if (HasFailure() && roomd) for (auto& l : roomd->Lines()) fprintf(stderr, "ROOMD %s\n", l.c_str());
        harness.reset();
    }

    void Start(int clients, std::string appVersion = "1.0") {
        cut_.clear();
        for (int i = 0; i < clients; ++i) cut_.push_back(std::make_shared<std::atomic<bool>>(false));
        StartClients(clients, [this, appVersion](int i, NetworkService& net) {
            EnetClientOptions link;
            link.server = roomd->endpoint();
            link.connectTimeoutMs = 3000;
            link.peerTimeoutMs = 3000;
            auto cut = cut_[i];
            net.UseTransportFactory([link, cut] { return std::make_unique<SeverableTransport>(link, cut); });
            net.appVersion = appVersion;
        });
    }

    // Frames with a millisecond of real time each, for at most `seconds`.
    bool StepUntil(const std::function<bool()>& pred, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            harness->Step();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool WaitFor(const std::function<bool()>& pred) override { return StepUntil(pred); }
    // Steps for a while of real time (lets traffic settle).
    void StepFor(double seconds) {
        StepUntil([] { return false; }, seconds);
    }
    // Waits for a server log line while the clients keep running.
    bool ServerSays(const std::string& text, double seconds = 5) {
        return StepUntil([&] { return roomd->CountLines(text) > 0; }, seconds);
    }
    // Cuts client i's link without a goodbye.
    void Kill(int i) { cut_[i]->store(true); }

    std::unique_ptr<RoomdProcess> roomd;
    std::vector<std::shared_ptr<std::atomic<bool>>> cut_;
};

}  // namespace nettest
