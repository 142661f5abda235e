/*
 * Runs one server core for clients of the same process, passing messages through timed queues.
 * What a client sends waits in toServer_, sorted by due time, until PumpLocked hands it to the
 * core; what the core sends goes through Output into the receiving link's inbox, until that
 * client's receive call collects it. One mutex guards the core, links and clock; the core calls
 * Output with it already held, so Output must not lock. Time moves only when a receive or
 * AdvanceClock brings a later clock.
 */
#include "platform/net/InProcessServer.h"

#include <algorithm>

namespace engine::net {

// Connect's shared_from_this() needs a shared_ptr owner, which the private constructor enforces.
std::shared_ptr<InProcessServer> InProcessServer::Create(InProcessOptions options) {
    return std::shared_ptr<InProcessServer>(new InProcessServer(std::move(options)));
}

InProcessServer::InProcessServer(InProcessOptions options)
    : output_(*this), core_(output_, std::move(options.server)), lossRate_(options.lossRate), rng_(options.seed) {}

InProcessServer::~InProcessServer() = default;

std::unique_ptr<ClientTransport> InProcessServer::Connect(int latencyMs) {
    std::lock_guard lock(mutex_);
    ConnectionId id = core_.Open();
    links_.Add(id).latencyMs = std::max(0, latencyMs);
    return std::make_unique<InProcessTransport>(shared_from_this(), id);
}

void InProcessServer::SetLossRate(double rate) {
    std::lock_guard lock(mutex_);
    lossRate_ = std::clamp(rate, 0.0, 1.0);
}

void InProcessServer::AdvanceClock(double now) {
    std::lock_guard lock(mutex_);
    PumpLocked(now);
}

double InProcessServer::Now() {
    std::lock_guard lock(mutex_);
    return now_;
}

ServerCounters InProcessServer::Counters() {
    std::lock_guard lock(mutex_);
    return core_.counters();
}

bool InProcessServer::LoseLocked(bool reliable) {
    // Reliable messages return before the draw, so they use up no numbers of the seeded sequence.
    if (reliable || lossRate_ <= 0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < lossRate_;
}

void InProcessServer::PumpLocked(double now) {
    // A client whose clock is behind cannot turn time back: at now_ 5.0, a call with 4.8 pumps at
    // 5.0.
    double target = std::max(now_, now);
    // Each waiting message reaches the core at its own due time.
    while (!toServer_.empty() && toServer_.front().due <= target) {
        Timed t = std::move(toServer_.front());
        toServer_.pop_front();
        now_ = std::max(now_, t.due);
        core_.Advance(now_);
        // Once a client has read the server's close its link is gone, but messages it sent may
        // still wait here; they are dropped.
        if (links_.Find(t.from)) core_.Receive(t.from, *t.packet, t.reliable);
    }
    now_ = target;
    core_.Advance(now_);
}

void InProcessServer::SendFrom(ConnectionId from, const Packet& message, bool reliable) {
    std::lock_guard lock(mutex_);
    Link* link = links_.Find(from);
    if (!link || !link->open || !message) return;
    if (LoseLocked(reliable)) return;
    // Hands over waiting messages already due, so the direct delivery below cannot overtake them.
    PumpLocked(now_);
    // Half the round trip, in seconds: 100 ms gives 0.05.
    double due = now_ + link->latencyMs / 2000.0;
    if (due <= now_ && toServer_.empty()) {
        core_.Receive(from, *message, reliable);
        return;
    }
    // Keep each link's own order: never before an earlier message of it.
    for (auto& t : toServer_)
        if (t.from == from) due = std::max(due, t.due);
    Timed t{due, seq_++, message, from, reliable};
    // upper_bound places equal due times behind those already waiting, which keeps their send
    // order.
    auto pos = std::upper_bound(toServer_.begin(), toServer_.end(), t,
                                [](const Timed& a, const Timed& b) { return a.due < b.due; });
    toServer_.insert(pos, std::move(t));
}

void InProcessServer::ReceiveFor(ConnectionId id, double now, std::vector<Packet>& out, bool& open) {
    std::lock_guard lock(mutex_);
    PumpLocked(now);
    Link* link = links_.Find(id);
    if (!link) {
        open = false;
        return;
    }
    auto& inbox = link->inbox;
    while (!inbox.empty() && inbox.front().due <= now_) {
        Timed t = std::move(inbox.front());
        inbox.pop_front();
        if (!t.packet) {
            // The server closed the link after what came before.
            links_.Erase(id);
            open = false;
            return;
        }
        out.push_back(std::move(t.packet));
    }
}

void InProcessServer::CloseFrom(ConnectionId id) {
    std::lock_guard lock(mutex_);
    Link* link = links_.Find(id);
    if (!link) return;
    bool closedByServer = !link->open;
    // With the link erased first, Output drops whatever the core sends to this id during Lost.
    links_.Erase(id);
    std::erase_if(toServer_, [&](const Timed& t) { return t.from == id; });
    if (!closedByServer) core_.Lost(id);
}

void InProcessServer::SetLatency(ConnectionId id, int latencyMs) {
    std::lock_guard lock(mutex_);
    if (Link* link = links_.Find(id)) link->latencyMs = std::max(0, latencyMs);
}

void InProcessServer::Output::Send(ConnectionId to, const Packet& packet, bool reliable) {
    Link* link = s_.links_.Find(to);
    if (!link || !link->open) return;
    if (s_.LoseLocked(reliable)) return;
    auto& inbox = link->inbox;
    double due = s_.now_ + link->latencyMs / 2000.0;
    // Keeps order when latency falls: with 1.1 due at the back, a message computed as 1.05 becomes
    // 1.1.
    if (!inbox.empty()) due = std::max(due, inbox.back().due);
    inbox.push_back(Timed{due, s_.seq_++, packet, 0, reliable});
}

void InProcessServer::Output::Close(ConnectionId connection) {
    Link* link = s_.links_.Find(connection);
    if (!link || !link->open) return;
    link->open = false;
    auto& inbox = link->inbox;
    double due = inbox.empty() ? s_.now_ + link->latencyMs / 2000.0 : inbox.back().due;
    // The null packet stays last because Send refuses once open is false; the link remains so the
    // client can still collect what precedes it.
    inbox.push_back(Timed{due, s_.seq_++, nullptr, 0, true});
}

void InProcessTransport::Send(const Packet& message, bool reliable) {
    if (open_) server_->SendFrom(id_, message, reliable);
}

void InProcessTransport::Receive(double now, std::vector<Packet>& out) {
    if (!open_) return;
    // ReceiveFor clears open_ through the reference when the link has ended, after which Close
    // does nothing.
    server_->ReceiveFor(id_, now, out, open_);
}

void InProcessTransport::Close() {
    if (!open_) return;
    open_ = false;
    server_->CloseFrom(id_);
}

void InProcessTransport::SetLatency(int latencyMs) { server_->SetLatency(id_, latencyMs); }

}  // namespace engine::net
