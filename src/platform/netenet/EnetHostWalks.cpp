#include "platform/netenet/EnetHostWalks.h"

#include <algorithm>

// What follows reads and sets ENet's host and peer fields as 1.3.17 lays them
// out and uses them; another version wants them checked again.
static_assert(ENET_VERSION == ENET_VERSION_CREATE(1, 3, 17), "the peer walks are written against ENet 1.3.17");

namespace engine::net {

namespace {

// A run of the sweep: every slot of a window is looked at ten times a second,
// at most 128 at once.
constexpr double kSweepRoundSeconds = 0.1;
constexpr std::size_t kLongestSweepTurn = 128;

// The host whose service is reading now (ENet's intercept has no user data).
thread_local EnetHostWalks* reading = nullptr;

int ENET_CALLBACK OnReceived(ENetHost* host, ENetEvent*) {
    if (reading && reading->host() == host) reading->OnDatagram();
    return 0;  // ENet handles the datagram as usual
}

bool Live(const ENetPeer& peer) {
    return peer.state != ENET_PEER_STATE_DISCONNECTED && peer.state != ENET_PEER_STATE_ZOMBIE;
}

bool HasOutstanding(const ENetPeer& peer) {
    return !enet_list_empty(&peer.sentReliableCommands) || !enet_list_empty(&peer.outgoingCommands);
}

}  // namespace

EnetHostWalks::EnetHostWalks(ENetHost* host, std::size_t slots)
    : host_(host),
      base_(host->peers),
      slots_(slots),
      sweep_(kSweepRoundSeconds, kLongestSweepTurn),
      isInFlight_(slots, false) {
    queued_.in.assign(slots, false);
    read_.in.assign(slots, false);
    host_->intercept = OnReceived;
}

int EnetHostWalks::Service(ENetEvent& event, std::size_t from, std::size_t count) {
    resting_ = host_->peerCount;
    from = std::min(from, slots_);
    count = std::min(count, slots_ - from);
    host_->peers = base_ + from;
    host_->peerCount = count;
    EnetHostWalks* const outer = reading;
    reading = this;
    const int result = enet_host_service(host_, &event, 0);
    reading = outer;
    Rest();
    NoteInFlight(from, count);
    return result;
}

void EnetHostWalks::Walk(PeerSweep::Turn turn) {
    if (turn.count == 0) return;
    resting_ = host_->peerCount;
    const std::size_t from = std::min(turn.from, slots_), count = std::min(turn.count, slots_ - from);
    host_->peers = base_ + from;
    host_->peerCount = count;
    enet_host_flush(host_);
    Rest();
    NoteInFlight(from, count);
}

void EnetHostWalks::OnDatagram() {
    // Unless shown otherwise below, ENet drops the datagram (no slot matches).
    host_->peers = base_;
    host_->peerCount = 0;
    if (host_->receivedDataLength < sizeof(enet_uint16)) return;
    if (host_->checksum) {
        // A checksum covers the header: it is left as it came, with the window
        // (any datagram may then be a connection request).
        host_->peerCount = resting_;
        connectionRequests_ = true;
        return;
    }
    enet_uint8* header = host_->receivedData;
    const auto raw = static_cast<enet_uint16>(header[0] << 8 | header[1]);
    const enet_uint16 keep = ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK;
    const std::size_t slot = raw & ~keep & 0xFFFF;
    if (slot == ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        // A connection request: ENet looks through the window for a
        // duplicate and takes the first free slot, which then answers.
        host_->peerCount = resting_;
        connectionRequests_ = true;
        if (std::size_t free = FirstFreeSlot(); free < resting_) Touch(queued_, free);
        return;
    }
    if (slot >= resting_) return;
    const auto shown = static_cast<enet_uint16>(raw & keep);  // the sender is slot 0 of a window of one
    header[0] = static_cast<enet_uint8>(shown >> 8);
    header[1] = static_cast<enet_uint8>(shown & 0xFF);
    host_->peers = base_ + slot;
    host_->peerCount = 1;
    Touch(read_, slot);
}

std::size_t EnetHostWalks::FirstFreeSlot() const {
    for (std::size_t i = 0; i < resting_; ++i)
        if (base_[i].state == ENET_PEER_STATE_DISCONNECTED) return i;
    return resting_;
}

void EnetHostWalks::Touch(Slots& slots, std::size_t slot) {
    if (slot >= slots_ || slots.in[slot]) return;
    slots.in[slot] = true;
    slots.list.push_back(static_cast<std::uint16_t>(slot));
}

std::size_t EnetHostWalks::Flush(Slots& slots, std::size_t most) {
    const std::size_t from = slots.head, to = from + std::min(most, slots.list.size() - from);
    if (from == to) return 0;
    resting_ = host_->peerCount;
    for (std::size_t i = from; i < to; ++i) {
        host_->peers = base_ + slots.list[i];
        host_->peerCount = 1;
        enet_host_flush(host_);
    }
    Rest();
    for (std::size_t i = from; i < to; ++i) {
        slots.in[slots.list[i]] = false;
        NoteInFlight(slots.list[i], 1);
    }
    slots.head = to;
    if (slots.head == slots.list.size()) {
        slots.list.clear();
        slots.head = 0;
    }
    return to - from;
}

std::size_t EnetHostWalks::FlushQueued() {
    std::vector<std::uint16_t>& list = queued_.list;
    if (list.empty()) return 0;
    std::sort(list.begin(), list.end());
    resting_ = host_->peerCount;
    std::size_t walks = 0;
    for (std::size_t i = 0; i < list.size();) {
        const std::size_t from = list[i];
        std::size_t to = from + 1;
        for (; i < list.size() && list[i] <= to - 1 + kQueuedRunGap; ++i) {
            to = static_cast<std::size_t>(list[i]) + 1;
            queued_.in[list[i]] = false;
        }
        host_->peers = base_ + from;
        host_->peerCount = to - from;
        enet_host_flush(host_);
        ++walks;
        NoteInFlight(from, to - from);
    }
    Rest();
    list.clear();
    queued_.head = 0;
    return walks;
}

void EnetHostWalks::NoteInFlight(std::size_t from, std::size_t count) {
    for (std::size_t slot = from; slot < from + count && slot < slots_; ++slot) {
        const ENetPeer& peer = base_[slot];
        if (isInFlight_[slot] || !Live(peer) || !HasOutstanding(peer)) continue;
        isInFlight_[slot] = true;
        inFlight_.push_back(static_cast<std::uint16_t>(slot));
    }
}

const std::vector<std::uint16_t>& EnetHostWalks::DueResends(enet_uint32 now) {
    due_.clear();
    for (std::size_t i = 0; i < inFlight_.size();) {
        const std::uint16_t slot = inFlight_[i];
        const ENetPeer& peer = base_[slot];
        if (!Live(peer) || !HasOutstanding(peer)) {
            isInFlight_[slot] = false;
            inFlight_[i] = inFlight_.back();
            inFlight_.pop_back();
            continue;
        }
        // Sent and unacknowledged: due at ENet's next time-out; queued only
        // (a walk could not send it all): flushed with the next sends.
        if (enet_list_empty(&peer.sentReliableCommands))
            Touch(queued_, slot);
        else if (ENET_TIME_GREATER_EQUAL(now, peer.nextTimeout))
            due_.push_back(slot);
        ++i;
    }
    return due_;
}

void EnetHostWalks::ThrottleIfDue(enet_uint32 now) {
    if (ENET_TIME_DIFFERENCE(now, host_->bandwidthThrottleEpoch) < ENET_HOST_BANDWIDTH_THROTTLE_INTERVAL)
        return;
    // Without bandwidth limits on this host the throttle's messages after a
    // connection only repeat the limits each peer was told when it connected
    // (none), one reliable message to every connection of the host; and with
    // no peer asking for a limit either it changes nothing on any peer. Then
    // it only restarts its interval.
    const bool unlimited = host_->incomingBandwidth == 0 && host_->outgoingBandwidth == 0;
    if (unlimited) host_->recalculateBandwidthLimits = 0;
    const bool walk = !unlimited || host_->bandwidthLimitedPeers > 0;
    resting_ = host_->peerCount;
    if (!walk) host_->peerCount = 0;
    enet_host_bandwidth_throttle(host_);
    Rest();
    if (walk) NoteInFlight(0, resting_);
}

}  // namespace engine::net
