// Random, truncated and mutated bytes against every message decoder and the
// server core: never a crash, an overrun or a runaway allocation (run under
// the sanitizer build too).

#include <random>

#include "CoreFixture.h"
#include "platform/net/RelayMessages.h"

using namespace nettest;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Carries a pack of message types and holds no data. Passing a value of it lets DecodeAnyImpl
// deduce M from an argument; a message type left out of AllMessages is refused by DecodeAny
// whatever its body.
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
    // The fold below calls this once per listed type with a default-built message. Types of
    // another kind return before touching r, so the matching one starts reading right after the
    // header. A kind that matches no type leaves accepted false.
    auto tryOne = [&](auto message) {
        if (decltype(message)::kKind != kind) return;
        accepted = DecodeBody(r, message, error);
    };
    (tryOne(M{}), ...);
    return accepted;
}
bool DecodeAny(std::span<const std::uint8_t> bytes) { return DecodeAnyImpl(bytes, AllMessages{}); }

// Valid encodings that the mutating tests start from, picked to reach nested tables, arrays,
// vectors, enums, byte arrays and an empty value. Each must be longer than the 3 header bytes: the
// tests take a remainder by size minus 3, which must not be zero.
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

// The baseline for the next test: a seed that never decoded would make its refused prefixes
// meaningless.
TEST(DecoderFuzz, ValidSeedsDecode) {
    for (auto& s : Seeds()) EXPECT_TRUE(DecodeAny(s));
}

TEST(DecoderFuzz, TruncationsOfValidMessagesAreRefused) {
    // n stops one short of the full size, so just the proper prefixes are tried. Lengths 0 to 2
    // end inside the header and the rest inside the body, so a message field that may be missing
    // at the end would fail here.
    for (auto& s : Seeds())
        for (std::size_t n = 0; n < s.size(); ++n) EXPECT_FALSE(DecodeAny(std::span(s.data(), n))) << n;
}

TEST(DecoderFuzz, RandomAndMutatedBytesNeverCrash) {
    // The fixed seed makes the generator give the same sequence on each run, so a failure can be
    // repeated.
    std::mt19937 rng(20240611);
    auto seeds = Seeds();
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::vector<std::uint8_t> bytes;
        if (i % 2 == 0) {
            // Pure noise behind a valid header of a random kind.
            bytes = {kProtocolMagic, kProtocolVersion, static_cast<std::uint8_t>(rng() % 100)};
            // The body is 0 to 63 bytes. The kind above runs from 0 to 99 while AllMessages lists
            // 44 types, so many rounds also cover kinds that nobody decodes.
            std::size_t n = rng() % 64;
            for (std::size_t k = 0; k < n; ++k) bytes.push_back(static_cast<std::uint8_t>(rng()));
        } else {
            bytes = seeds[rng() % seeds.size()];
            int flips = 1 + static_cast<int>(rng() % 4);
            // The offset runs from 3 to the last index, which keeps the header valid so that the
            // damage reaches a body decoder. Flips can hit the same byte twice or write the value
            // already there.
            for (int f = 0; f < flips; ++f) bytes[3 + rng() % (bytes.size() - 3)] = static_cast<std::uint8_t>(rng());
            // About a third of the mutated messages are also cut. The new length lies between 3
            // and the current size, so a 10-byte message becomes 3 to 10 bytes long and never
            // grows.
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
        // The body still belongs to the seed's own kind, so decoders also meet well-formed values
        // in places where they expect other fields.
        bytes[2] = static_cast<std::uint8_t>(1 + rng() % 21);  // any operation kind
        for (int f = 0; f < 3; ++f) bytes[3 + rng() % (bytes.size() - 3)] = static_cast<std::uint8_t>(rng());
        // Goes straight to the core because TestPeer::Send encodes a typed operation and could not
        // carry these bytes. It also skips the Advance that Send makes after each message.
        core.Receive((i % 2 ? a : b).id(), bytes);
    }
    // Still serving.
    TestPeer x = InRoom("x", "fresh-room");
    // Fresh connections in a fresh room, since the noise may have changed the state of a and b. y
    // joins before x raises the event, so there is someone to receive it.
    TestPeer y = InRoom("y", "fresh-room");
    x.Send(RaiseEventOp{9, NetValue(1), 0, {}, 0});
    EXPECT_TRUE(y.Next<EventMsg>());
    EXPECT_GT(core.counters().dropped, 0u);
}

// The server relays events and remote calls without building their values:
// its reading must accept exactly what a receiver's full decoder accepts
// (nested arrays and tables, repeated keys, depth), or it would pass on what
// clients drop, or drop what they would read.
TEST(DecoderFuzz, RelayReadingAgreesWithTheFullDecoder) {
    NetHashtable nested{{"a", NetArray{Vector3{1, 2, 3}, std::int32_t{7}}},
                        {std::uint8_t{3}, NetHashtable{{std::int32_t{9}, "x"}, {"b", NetValue()}}},
                        {"c", NetArray::Of(std::vector<std::string>{"p", "q"})}};
    NetHashtable large;
    // Forty distinct integer keys, against three in the table above, so the key check also runs on
    // a larger table.
    for (int k = 0; k < 40; ++k) large.Set(NetKey(std::int32_t{k}), NetValue(k));
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const NetValue& payload : {NetValue(nested), NetValue(large), NetValue(NetArray{NetValue(nested)}),
                                    NetValue(NetArray{Vector3{1, 2, 3}, std::int32_t{7}})}) {
        RaiseEventOp e;
        e.payload = payload;
        seeds.push_back(EncodeBytes(e));
        RpcOp call;
        call.method = "Hit";
        // The call wraps the payload in one more array, so the same value is read one level deeper
        // than in the event.
        call.args = NetArray{payload, std::int32_t{2}};
        seeds.push_back(EncodeBytes(call));
    }
    // A repeated key: refused by both.
    {
        // Written field by field to put key "k" in the table twice, with values 0 and 1, under a
        // count of 2.
        WireWriter w;
        w.U8(kProtocolMagic);
        w.U8(kProtocolVersion);
        w.U8(static_cast<std::uint8_t>(MessageKind::RaiseEvent));
        w.U8(1);  // code
        w.U8(static_cast<std::uint8_t>(NetType::Hashtable));
        w.VarU32(2);
        for (int k = 0; k < 2; ++k) {
            w.U8(static_cast<std::uint8_t>(NetType::String));
            w.String("k");
            WriteValue(w, NetValue(k));
        }
        w.U8(0);      // receivers
        w.VarU32(0);  // no target actors
        w.U8(0);      // caching
        seeds.push_back(w.Take());
    }
    // Compares only whether both decoders accept, not the values or error texts. Bytes too short
    // to hold a kind go to the event pair.
    auto agree = [](const std::vector<std::uint8_t>& bytes) {
        std::string e1, e2;
        RaiseEventOp full;
        RelayEventOp relay;
        RpcOp fullCall;
        RelayRpcOp relayCall;
        if (bytes.size() > 2 && bytes[2] == static_cast<std::uint8_t>(MessageKind::Rpc))
            return Decode(bytes, fullCall, e1) == Decode(bytes, relayCall, e2);
        return Decode(bytes, full, e1) == Decode(bytes, relay, e2);
    };
    // The repeated-key message was pushed last, so a seed added after it would break this line. It
    // needs its own check because agree also holds when both decoders accept.
    std::vector<std::uint8_t> dup = seeds.back();
    {
        std::string error;
        RaiseEventOp full;
        RelayEventOp relay;
        EXPECT_FALSE(Decode(dup, full, error));
        EXPECT_FALSE(Decode(dup, relay, error)) << "a repeated key is refused by the relay too";
    }
    std::mt19937 rng(99);
    int accepted = 0, total = 0;
    for (auto& s : seeds) {
        ASSERT_TRUE(agree(s));
        for (std::size_t n = 0; n < s.size(); ++n) ASSERT_TRUE(agree({s.begin(), s.begin() + n})) << n;
        for (int i = 0; i < 4000; ++i) {
            std::vector<std::uint8_t> bytes = s;
            int flips = 1 + static_cast<int>(rng() % 3);
            for (int f = 0; f < flips; ++f) bytes[3 + rng() % (bytes.size() - 3)] = static_cast<std::uint8_t>(rng());
            ASSERT_TRUE(agree(bytes)) << "seed " << (&s - seeds.data()) << " mutation " << i;
            std::string error;
            RaiseEventOp full;
            accepted += Decode(bytes, full, error);
            ++total;
        }
    }
    // Agreement would also hold if both sides refused everything, so some mutated events must
    // still decode.
    EXPECT_GT(accepted, 0);
}
