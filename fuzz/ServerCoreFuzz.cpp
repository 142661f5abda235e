// The server core fed encoded operations from a few connections: a fresh
// core per input with four players (two in a room that keeps inactive
// players), then the input's steps. Every message the server sends decodes
// on a client, every step returns, and afterwards two newcomers still meet in
// a room and hear each other.
//
// Input: steps of [connection byte][action byte][length byte][length bytes].

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/net/ChatProtocol.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/ServerCore.h"

using namespace engine::net;

namespace {

using ServerMessages =
    MessageList<AuthResultMsg, JoinedLobbyMsg, LeftLobbyMsg, RoomListMsg, LobbyStatsMsg, JoinFailedMsg, JoinedRoomMsg,
                LeftRoomMsg, PlayerJoinedMsg, PlayerLeftMsg, MasterChangedMsg, PropertiesChangedMsg, EventMsg, RpcMsg,
                InstantiatedMsg, DestroyedMsg, SerializedMsg, OwnershipRequestedMsg, OwnershipChangedMsg,
                FriendListMsg, PongMsg, DisconnectedMsg, ErrorInfoMsg>;
// The chat channels' replies share the connection.
using ChatReplies = MessageList<ChatConnectedMsg, ChatDisconnectedMsg, ChatSubscribedMsg, ChatUnsubscribedMsg,
                                ChatMessagesMsg, ChatPrivateMessageMsg, ChatStatusMsg, ChatErrorMsg>;

class CheckingOutput : public IServerOutput {
public:
    void Send(ConnectionId to, const Packet& packet, bool) override {
        FUZZ_CHECK(packet && !packet->empty());
        WireReader r(*packet);
        MessageKind kind{};
        std::string error;
        FUZZ_CHECK(ReadHeader(r, kind, error));
        DecodeResult result = DecodeAndHandle(ServerMessages{}, kind, r, error, [](const auto&) {});
        if (result == DecodeResult::NotListed) result = DecodeAndHandle(ChatReplies{}, kind, r, error, [](const auto&) {});
        FUZZ_CHECK(result == DecodeResult::Handled);
        if (kind == MessageKind::EventMsg) eventsTo.push_back(to);
    }
    void Close(ConnectionId) override {}
    std::vector<ConnectionId> eventsTo;
};

void Join(ServerCore& core, ConnectionId c, const std::string& room, std::int32_t playerTtl) {
    core.Receive(c, EncodeBytes(AuthenticateOp{"1.0", "eu", "n" + std::to_string(c), "u" + std::to_string(c), {}}));
    JoinRoomOp join;
    join.name = room;
    join.createIfMissing = true;
    join.options.maxPlayers = 4;
    join.options.playerTtl = playerTtl;
    join.options.emptyRoomTtl = 1000;
    core.Receive(c, EncodeBytes(join));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingOutput out;
    ServerOptions options;
    options.log = [](std::string_view) {};
    options.cache.roomBytes = 64 * 1024;
    options.cache.roomEntries = 64;
    ServerCore core(out, options);
    std::vector<ConnectionId> peers;
    for (int i = 0; i < 4; ++i) peers.push_back(core.Open());
    Join(core, peers[0], "r", -1);
    Join(core, peers[1], "r", -1);
    Join(core, peers[2], "other", 2000);
    core.Receive(peers[3], EncodeBytes(AuthenticateOp{"1.0", "eu", "lobby", "u3", {}}));
    double now = 0;
    std::span<const std::uint8_t> in(data, size);
    while (in.size() >= 3) {
        const std::uint8_t who = in[0], action = in[1];
        const std::size_t length = std::min<std::size_t>(in[2], in.size() - 3);
        std::span<const std::uint8_t> bytes = in.subspan(3, length);
        in = in.subspan(3 + length);
        ConnectionId c = peers[who % peers.size()];
        switch (action % 8) {
            case 0: core.Lost(c); break;
            case 1:
                if (peers.size() < 16) peers.push_back(core.Open());
                break;
            case 2: now += (bytes.empty() ? 1 : bytes[0]) * 0.05; break;
            default: {
                // An operation: the bytes after a valid header of the kind chosen.
                std::vector<std::uint8_t> message = {kProtocolMagic, kProtocolVersion,
                                                     static_cast<std::uint8_t>(action % 32)};
                message.insert(message.end(), bytes.begin(), bytes.end());
                core.Receive(c, message, action & 0x80);
                if (action & 0x40) core.Receive(c, bytes);  // as sent, header and all
            }
        }
        core.Advance(now);
    }
    for (int i = 0; i < 20; ++i) core.Advance(now += 1000);

    // Still serving: two newcomers meet and one hears the other.
    ConnectionId a = core.Open(), b = core.Open();
    Join(core, a, "after", 0);
    Join(core, b, "after", 0);
    out.eventsTo.clear();
    core.Receive(a, EncodeBytes(RaiseEventOp{9, NetValue(1), 0, {}, 0}));
    core.Advance(now + 1);
    FUZZ_CHECK(out.eventsTo.size() == 1 && out.eventsTo[0] == b);
    return 0;
}
