// The room-service message decoder: bytes as whatever message kind their
// header names. Reading never overruns; what decodes encodes again to bytes
// that decode to the same encoding; the relay's value check (which steps over
// values without building them) accepts exactly what the full reader accepts.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/RelayMessages.h"
#include "platform/net/ValueCodec.h"

using namespace engine::net;

namespace {

using AllMessages =
    MessageList<AuthenticateOp, JoinLobbyOp, LeaveLobbyOp, CreateRoomOp, JoinRoomOp, JoinRandomOp, LeaveRoomOp,
                SetPropertiesOp, RaiseEventOp, RpcOp, InstantiateOp, DestroyOp, SerializeOp, OwnershipRequestOp,
                OwnershipTransferOp, ClearBufferedOp, SetMasterOp, CloseConnectionOp, FindFriendsOp, PingOp,
                GetLobbyStatsOp, AuthResultMsg, JoinedLobbyMsg, LeftLobbyMsg, RoomListMsg, LobbyStatsMsg,
                JoinFailedMsg, JoinedRoomMsg, LeftRoomMsg, PlayerJoinedMsg, PlayerLeftMsg, MasterChangedMsg,
                PropertiesChangedMsg, EventMsg, RpcMsg, InstantiatedMsg, DestroyedMsg, SerializedMsg,
                OwnershipRequestedMsg, OwnershipChangedMsg, FriendListMsg, PongMsg, DisconnectedMsg, ErrorInfoMsg>;

void CheckMessage(std::span<const std::uint8_t> bytes) {
    WireReader r(bytes);
    MessageKind kind{};
    std::string error;
    if (!ReadHeader(r, kind, error)) return;
    DecodeAndHandle(AllMessages{}, kind, r, error, [&](const auto& message) {
        std::vector<std::uint8_t> once = EncodeBytes(message);
        std::decay_t<decltype(message)> again;
        std::string why;
        FUZZ_CHECK(Decode(once, again, why));
        FUZZ_CHECK(EncodeBytes(again) == once);
    });
}

void CheckValue(std::span<const std::uint8_t> bytes) {
    WireReader full(bytes), skip(bytes);
    NetValue value;
    bool read = ReadValue(full, value) && full.ok();
    bool stepped = SkipValue(skip) && skip.ok();
    FUZZ_CHECK(read == stepped);
    if (read) FUZZ_CHECK(full.position() == skip.position());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxMessageBytes) return 0;
    std::span<const std::uint8_t> bytes(data, size);
    CheckMessage(bytes);
    CheckValue(bytes);
    return 0;
}
