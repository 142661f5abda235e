// The server's log cannot be filled by one client: lines are limited per
// peer address and in total, and what was held back is counted once a second.

#include <gtest/gtest.h>

#include "RoomdProcess.h"
#include "platform/net/Protocol.h"
#include "platform/netenet/EnetClientTransport.h"
#include "platform/netenet/ServerLog.h"

using namespace engine::net;

TEST(LogThrottle, LimitsEachAddressAndTheTotalAndCountsWhatItHeldBack) {
    LogThrottle::Limits limits;
    limits.perSource = 2, limits.sourceBurst = 3;
    limits.total = 10, limits.totalBurst = 10;
    LogThrottle t(limits);
    int allowed = 0;
    for (int i = 0; i < 50; ++i) allowed += t.Allow("10.0.0.1", 0.0);
    EXPECT_EQ(allowed, 3);  // the address's burst
    EXPECT_TRUE(t.Allow("10.0.0.2", 0.0));  // another address is not held back by it
    // Many addresses at once meet the total's limit.
    int others = 0;
    for (int i = 0; i < 40; ++i) others += t.Allow("10.1.0." + std::to_string(i), 0.0);
    EXPECT_EQ(others, 10 - 3 - 1);
    // The server's own lines (no address) count against the total only.
    EXPECT_FALSE(t.Allow("", 0.0));

    std::string summary = t.TakeSummary(1.0);
    EXPECT_NE(summary.find("suppressed " + std::to_string(47 + 34 + 1) + " log lines"), std::string::npos) << summary;
    EXPECT_NE(summary.find("47 of them about 10.0.0.1"), std::string::npos) << summary;
    EXPECT_EQ(t.TakeSummary(1.5), "");  // at most once a second
    EXPECT_EQ(t.TakeSummary(2.5), "");  // nothing held back since
    // The address's rate refills with time.
    EXPECT_TRUE(t.Allow("10.0.0.1", 3.0));
    EXPECT_EQ(AddressOnly("127.0.0.1:40123"), "127.0.0.1");
}

// One socket reconnecting and misbehaving over and over: the server keeps a
// few lines about it and a count of the rest.
TEST(LogThrottle, AReconnectFloodFromOneAddressLeavesAFewLinesAndACount) {
    nettest::RoomdProcess roomd({"--summary-interval", "0"});
    ASSERT_NE(roomd.endpoint().port, 0);
    EnetClientOptions options;
    options.server = roomd.endpoint();
    options.log = [](const std::string&) {};
    const int kFlood = 60;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < kFlood && std::chrono::steady_clock::now() < deadline; ++i) {
        EnetClientTransport link(options);
        while (!link.established() && link.connected() && std::chrono::steady_clock::now() < deadline) link.Service(1);
        ASSERT_TRUE(link.established());
        link.Send(std::make_shared<const std::vector<std::uint8_t>>(
                      std::vector<std::uint8_t>{kProtocolMagic, kProtocolVersion, 1, 0xff, 0xff, 0xff}),
                  true);
        std::vector<Packet> sink;
        while (link.connected() && std::chrono::steady_clock::now() < deadline) {
            link.Service(1);
            link.Receive(0, sink);
        }
    }
    ASSERT_TRUE(roomd.WaitForLine("suppressed", std::chrono::seconds(3)));
    // Each round trip logs two or three lines; far fewer than that reached the log.
    EXPECT_LT(roomd.CountLines("connection "), kFlood);
    EXPECT_GE(roomd.CountLines("connection "), 10);
}
