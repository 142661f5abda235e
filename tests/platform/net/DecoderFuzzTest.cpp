// Random, truncated and mutated bytes against every message decoder and the
// server core: never a crash, an overrun or a runaway allocation (run under
// the sanitizer build too).

#include <random>

#include "CoreFixture.h"

using namespace nettest;
using engine::Quaternion;
using engine::Vector3;

namespace {

template <class... M>
struct MessageList {};
using AllMessages =
    MessageList<AuthenticateOp, JoinLobbyOp, LeaveLobbyOp, CreateRoomOp, JoinRoomOp, JoinRandomOp, LeaveRoomOp,
                SetPropertiesOp, RaiseEventOp, RpcOp, InstantiateOp, DestroyOp, SerializeOp, OwnershipRequestOp,
                OwnershipTransferOp, ClearBufferedOp, SetMasterOp, CloseConnectionOp, FindFriendsOp, PingOp,
                GetLobbyStatsOp, AuthResultMsg, JoinedLobbyMsg, LeftLobbyMsg, RoomListMsg, LobbyStatsMsg,
                JoinFailedMsg, JoinedRoomMsg, LeftRoomMsg, PlayerJoinedMsg, PlayerLeftMsg, MasterChangedMsg,
                PropertiesChangedMsg, EventMsg, RpcMsg, InstantiatedMsg, DestroyedMsg, SerializedMsg,
                OwnershipRequestedMsg, OwnershipChangedMsg, FriendListMsg, PongMsg, DisconnectedMsg, ErrorInfoMsg>;

// Decodes bytes as whatever kind the header names; true when accepted.
template <class... M>
bool DecodeAnyImpl(std::span<const std::uint8_t> bytes, MessageList<M...>) {
    WireReader r(bytes);
    MessageKind kind;
    std::string error;
    if (!ReadHeader(r, kind, error)) return false;
    bool accepted = false;
    auto tryOne = [&](auto message) {
        if (decltype(message)::kKind != kind) return;
        accepted = DecodeBody(r, message, error);
    };
    (tryOne(M{}), ...);
    return accepted;
}
bool DecodeAny(std::span<const std::uint8_t> bytes) { return DecodeAnyImpl(bytes, AllMessages{}); }

std::vector<std::vector<std::uint8_t>> Seeds() {
    JoinedRoomMsg joined;
    joined.room.name = "room";
    joined.room.properties = NetHashtable{{"rGm", "TDM"}, {"rTr", 600}};
    joined.room.players.push_back(WirePlayer{1, "a", "u1", NetHashtable{{"Team", "Team1"}}, false});
    SerializedMsg stream;
    stream.updates.push_back(WireViewUpdate{1001, NetArray{Vector3{1, 2, 3}, Quaternion{}, std::uint8_t{4}, true}});
    InstantiateOp inst;
    inst.record.templateName = "Player1";
    inst.record.data = NetArray{NetValue(NetEnum{1, 2})};
    inst.record.viewIds = {1001, 1002};
    SetPropertiesOp props;
    props.properties = NetHashtable{{"a", NetArray::Of(std::vector<std::string>{"x", "y"})}, {"b", ByteArray{1, 2}}};
    props.expected = NetHashtable{{std::uint8_t{1}, NetValue()}};
    return {EncodeBytes(joined), EncodeBytes(stream), EncodeBytes(inst), EncodeBytes(props),
            EncodeBytes(RpcOp{5, "M", NetArray{NetHashtable{{std::int32_t{1}, 2.0}}}, 0, 0}),
            EncodeBytes(AuthenticateOp{"1", "eu", "n", "u", NetHashtable{{"type", "0"}}})};
}

}  // namespace

TEST(DecoderFuzz, ValidSeedsDecode) {
    for (auto& s : Seeds()) EXPECT_TRUE(DecodeAny(s));
}

TEST(DecoderFuzz, TruncationsOfValidMessagesAreRefused) {
    for (auto& s : Seeds())
        for (std::size_t n = 0; n < s.size(); ++n) EXPECT_FALSE(DecodeAny(std::span(s.data(), n))) << n;
}

TEST(DecoderFuzz, RandomAndMutatedBytesNeverCrash) {
    std::mt19937 rng(20240611);
    auto seeds = Seeds();
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::vector<std::uint8_t> bytes;
        if (i % 2 == 0) {
            // Pure noise behind a valid header of a random kind.
            bytes = {kProtocolMagic, kProtocolVersion, static_cast<std::uint8_t>(rng() % 100)};
            std::size_t n = rng() % 64;
            for (std::size_t k = 0; k < n; ++k) bytes.push_back(static_cast<std::uint8_t>(rng()));
        } else {
            bytes = seeds[rng() % seeds.size()];
            int flips = 1 + static_cast<int>(rng() % 4);
            for (int f = 0; f < flips; ++f) bytes[3 + rng() % (bytes.size() - 3)] = static_cast<std::uint8_t>(rng());
            if (rng() % 3 == 0) bytes.resize(3 + rng() % (bytes.size() - 2));
        }
        accepted += DecodeAny(bytes) ? 1 : 0;
    }
    // Mutations mostly fail, but some values survive a flip: both paths ran.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 20000);
}

TEST_F(CoreFixture, ServerSurvivesNoiseFromPlayersInARoom) {
    TestPeer a = InRoom("a", "r");
    TestPeer b = InRoom("b", "r");
    std::mt19937 rng(7);
    auto seeds = Seeds();
    for (int i = 0; i < 5000; ++i) {
        std::vector<std::uint8_t> bytes = seeds[rng() % seeds.size()];
        bytes[2] = static_cast<std::uint8_t>(1 + rng() % 21);  // any operation kind
        for (int f = 0; f < 3; ++f) bytes[3 + rng() % (bytes.size() - 3)] = static_cast<std::uint8_t>(rng());
        core.Receive((i % 2 ? a : b).id(), bytes);
    }
    // Still serving.
    TestPeer x = InRoom("x", "fresh-room");
    TestPeer y = InRoom("y", "fresh-room");
    x.Send(RaiseEventOp{9, NetValue(1), 0, {}, 0});
    EXPECT_TRUE(y.Next<EventMsg>());
    EXPECT_GT(core.counters().dropped, 0u);
}
