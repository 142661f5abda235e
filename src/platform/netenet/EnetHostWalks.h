#pragma once
// The walks ENet makes over one host's peer slots, cut to the slots with work.
//
// ENet walks every slot of a host (here: of its window, see EnetRoomServer)
// on each service and each flush, idle connections too, so one routed
// message cost a visit to every connection the host held. A host here shows
// ENet one slot at a time instead:
//   - while it reads, each datagram's sender (found by the peer number in its
//     header, which is rewritten to match) or, for a connection request, the
//     whole window ENet searches for a free slot;
//   - when it sends, each connection something was queued for since the
//     last flush (in runs of nearby slots, one walk each: the few idle
//     slots between them cost less than a walk of its own for each), then
//     (after what every host read) each connection something was read
//     from, for its acknowledgements, in the order read and a share at a
//     time (see EnetRoomServer::Service): a burst of keep-alive pings does
//     not hold up the messages routed meanwhile, and their acknowledgements go out
//     spread, so that the next burst comes spread too (ENet pings a set
//     time after it last heard from the other side);
//   - connections with reliable data unacknowledged, when their resend or
//     time-out is due;
//   - and a run of the window in turn (PeerSweep), so that every connection
//     is looked at a few times a second: that is when a silent one is pinged.
// The bandwidth throttle (ENet's own walk, once a second) walks the whole
// window only when some peer asked for a bandwidth limit.

#include <enet/enet.h>
#include <enet/time.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/netenet/PeerSweep.h"

namespace engine::net {

class EnetHostWalks {
public:
    // `slots`: the peers the host was made with (its window may be fewer).
    EnetHostWalks(ENetHost* host, std::size_t slots);
    EnetHostWalks(const EnetHostWalks&) = delete;
    EnetHostWalks& operator=(const EnetHostWalks&) = delete;

    ENetHost* host() const { return host_; }
    // The slots ENet walks at rest (grown and shrunk by the server).
    std::size_t window() const { return host_->peerCount; }
    void SetWindow(std::size_t window) { host_->peerCount = window; }
    std::size_t slots() const { return slots_; }

    // One ENet service that walks slots [from, from + count) with their
    // resends and time-outs, then reads what arrived (each datagram shown
    // with its sender alone). ENet's result; `event` as enet_host_service.
    int Service(ENetEvent& event, std::size_t from, std::size_t count);
    // The next run of the sweep (possibly none), by the clock in seconds.
    PeerSweep::Turn SweepTurn(double now) { return sweep_.Next(now, window()); }
    // Walks a run of the sweep without reading (sends what is due: pings of
    // silent connections); for a host with nothing to read, where a Service
    // would only ask the socket in vain.
    void Walk(PeerSweep::Turn turn);
    // Slots whose unacknowledged reliable data is due for a resend or its
    // time-out check at `now` (ENet's clock, read once a service for every
    // host); each wants a Service of its own slot. (Slots with data queued
    // that a walk could not send go with the next FlushQueued.)
    const std::vector<std::uint16_t>& DueResends(enet_uint32 now);
    // Something was queued for this peer: the next Flush sends it.
    void Touch(const ENetPeer* peer) { Touch(queued_, static_cast<std::size_t>(peer - base_)); }
    // Sends what was queued for each peer touched above: the slots in order,
    // those at most kQueuedRunGap apart walked together. How many walks.
    std::size_t FlushQueued();
    static constexpr std::size_t kQueuedRunGap = 8;
    // The same for the first `most` peers something was read from, in the
    // order read (their acknowledgements); how many it took.
    std::size_t FlushRead(std::size_t most) { return Flush(read_, most); }
    // Peers read from and not yet flushed (each counts once, however much it sent).
    std::size_t UnflushedReads() const { return read_.list.size() - read_.head; }
    // ENet's bandwidth throttle when due at `now` (see above).
    void ThrottleIfDue(enet_uint32 now);
    bool HasEvents() const { return !enet_list_empty(&host_->dispatchQueue); }
    // Whether a connection request was read since the last call (only one
    // takes a slot, so only then can the window need to grow at once).
    bool TakeConnectionRequests() { return std::exchange(connectionRequests_, false); }

    // Reading: a datagram has arrived (ENet's intercept).
    void OnDatagram();

private:
    struct Slots {
        std::vector<std::uint16_t> list;
        std::vector<bool> in;
        std::size_t head = 0;  // the first not yet flushed
    };
    void Touch(Slots& slots, std::size_t slot);
    std::size_t Flush(Slots& slots, std::size_t most);
    // Watches slots that have reliable data out (or queued) after a walk.
    void NoteInFlight(std::size_t from, std::size_t count);
    std::size_t FirstFreeSlot() const;
    void Rest() {
        host_->peers = base_;
        host_->peerCount = resting_;
    }

    ENetHost* host_;
    ENetPeer* base_;
    std::size_t slots_;
    std::size_t resting_ = 0;  // the window while a service runs
    PeerSweep sweep_;
    Slots queued_, read_;
    std::vector<std::uint16_t> inFlight_;
    std::vector<bool> isInFlight_;
    std::vector<std::uint16_t> due_;
    bool connectionRequests_ = false;
};

}  // namespace engine::net
