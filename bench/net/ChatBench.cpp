// The chat channel service in the server core: one message published to a
// channel of 100 subscribers, and a subscribe that fetches a full history of
// 100 messages.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/net/ChatProtocol.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/ServerCore.h"

using namespace engine;
using namespace engine::net;

namespace {

// Stands in for the network: each packet is dropped once it is added to the two totals, so a
// benchmark measures traffic as the difference between two readings.
class CountingOutput : public IServerOutput {
public:
    void Send(ConnectionId, const Packet& packet, bool) override {
        ++sent;
        bytes += packet->size();
    }
    void Close(ConnectionId) override {}
    std::uint64_t sent = 0, bytes = 0;
};

ServerOptions Unlimited() {
    ServerOptions o{{}, [](std::string_view) {}};
    // Rate and burst are set far above what the loop can publish, because one connection sends
    // every message as fast as it can.
    o.chat.messagesPerSecond = 1e12;
    o.chat.messageBurst = 1e12;
    return o;
}

// `users` chat sessions, each subscribed to "global".
struct Channel {
    explicit Channel(int users) : core(out, Unlimited()) {
        for (int n = 0; n < users; ++n) {
            ConnectionId id = core.Open();
            core.Receive(id, EncodeBytes(AuthenticateOp{"1", "eu", "p" + std::to_string(n), "u" + std::to_string(n), {}}));
            core.Receive(id, EncodeBytes(ChatConnectOp{"vantor", "1", {}}));
            core.Receive(id, EncodeBytes(ChatSubscribeOp{{"global"}, 0}));
            ids.push_back(id);
        }
    }
    // Must stay declared before core, which is constructed with a reference to it and is destroyed
    // first.
    CountingOutput out;
    ServerCore core;
    std::vector<ConnectionId> ids;
};

std::vector<std::uint8_t> Publish(const std::string& text) {
    return EncodeBytes(ChatPublishOp{"global", WireChatMessage{{}, false, text, {}}});
}

void BM_ChatPublishTo100(benchmark::State& state) {
    Channel channel(100);
    const auto message = Publish("a line of lobby chat, as long as most are");
    // Read after the setup, so that packets sent while the 100 users connected and subscribed are
    // not counted as deliveries.
    std::uint64_t before = channel.out.sent;
    for (auto _ : state) channel.core.Receive(channel.ids[0], message);
    state.counters["deliveries"] =
        benchmark::Counter(static_cast<double>(channel.out.sent - before), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChatPublishTo100);

void BM_ChatHistoryFetch100(benchmark::State& state) {
    Channel channel(2);
    for (int m = 0; m < 100; ++m) channel.core.Receive(channel.ids[0], Publish("history line " + std::to_string(m)));
    // Each iteration leaves before it joins, so that the subscribe is a new one each time. User 0
    // stays subscribed throughout and keeps the channel occupied. Both operations are encoded
    // here, outside the timed loop.
    const auto leave = EncodeBytes(ChatUnsubscribeOp{{"global"}});
    const auto join = EncodeBytes(ChatSubscribeOp{{"global"}, 100});
    const std::uint64_t before = channel.out.bytes;
    for (auto _ : state) {
        channel.core.Receive(channel.ids[1], leave);
        channel.core.Receive(channel.ids[1], join);
    }
    // Covers everything sent during one leave and join pair, to either user, not the history
    // alone.
    state.counters["bytes/fetch"] = static_cast<double>(channel.out.bytes - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChatHistoryFetch100);

}  // namespace
