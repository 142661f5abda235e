// The inbound phase of the client: the transport's messages, decoded in
// order and handed to their handlers; pings.

#include "platform/net/NetworkService.h"

#include "platform/core/Log.h"
#include "platform/net/ChatClient.h"
#include "platform/net/detail/ServiceSend.h"

namespace engine::net {

namespace {
// What a server sends to a client.
using ServerMessages =
    MessageList<AuthResultMsg, JoinedLobbyMsg, LeftLobbyMsg, RoomListMsg, LobbyStatsMsg, JoinFailedMsg, JoinedRoomMsg,
                LeftRoomMsg, PlayerJoinedMsg, PlayerLeftMsg, MasterChangedMsg, PropertiesChangedMsg, EventMsg, RpcMsg,
                InstantiatedMsg, DestroyedMsg, SerializedMsg, OwnershipRequestedMsg, OwnershipChangedMsg,
                FriendListMsg, PongMsg, DisconnectedMsg, ErrorInfoMsg>;
}  // namespace

void NetworkService::OnInbound() {
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : deferred) fn();
    Pump();
}

void NetworkService::Pump() {
    bool lost = false;
    if (transport_) {
        transport_->Receive(LocalClock(), inbox_);
        lost = !transport_->connected();
    }
    if (!queueRunning_) return;
    if (!offlineInbox_.empty()) {
        inbox_.insert(inbox_.end(), offlineInbox_.begin(), offlineInbox_.end());
        offlineInbox_.clear();
    }
    auto batch = std::move(inbox_);
    inbox_.clear();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Handle(batch[i]);
        if (!queueRunning_) {
            // Paused by a callback: the rest waits, in order.
            inbox_.insert(inbox_.begin(), batch.begin() + static_cast<std::ptrdiff_t>(i) + 1, batch.end());
            return;
        }
        if (!transport_ && !offline_) return;  // disconnected meanwhile
    }
    if (lost && transport_) {
        ConnectionLost(pendingCause_ != DisconnectCause::None ? pendingCause_ : DisconnectCause::ServerTimeout);
        return;
    }
    // A few quick pings after connecting settle the clock estimate; then one a second.
    const double pingInterval = pingsSinceConnect_ < 5 ? 0.2 : 1.0;
    if (transport_ && IsConnectedAndReady() && LocalClock() - lastPingSent_ >= pingInterval) {
        lastPingSent_ = LocalClock();
        ++pingsSinceConnect_;
        Send(PingOp{LocalClock()});
    }
}

void NetworkService::Handle(const Packet& packet) {
    ++traffic_.messagesIn;
    traffic_.bytesIn += packet->size();
    WireReader r(*packet);
    MessageKind kind{};
    std::string error;
    if (ReadHeader(r, kind, error)) {
        if (IsChatKind(kind)) {
            // A chat client that is no longer serviced keeps a bounded backlog.
            if (auto inbox = chatInbox_.lock(); inbox && inbox->packets.size() < ChatInbox::kMaxPackets)
                inbox->packets.push_back(packet);
            else if (inbox)
                ++traffic_.dropped;
            return;
        }
        bool roomMessage = kind >= MessageKind::PlayerJoined && kind <= MessageKind::OwnershipChanged;
        if (roomMessage && !InRoom()) return;  // left meanwhile
        switch (DecodeAndHandle(ServerMessages{}, kind, r, error, [this](const auto& m) { On(m); })) {
            case DecodeResult::Handled: return;
            case DecodeResult::Malformed: break;
            case DecodeResult::NotListed: error = std::string("unexpected ") + MessageKindName(kind); break;
        }
    }
    ++traffic_.dropped;
    Debug::LogWarning("Dropped a malformed room-service message: " + error);
}

}  // namespace engine::net
