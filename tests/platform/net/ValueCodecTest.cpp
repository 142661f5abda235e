/*
 * Round-trips network values and messages through their byte form, and feeds the readers bytes
 * that they must refuse. The value tests share two helpers: Sample builds one nested table of many
 * value kinds, and EncodeValue turns a value into bytes, which the tests read back whole, cut
 * short or altered. The message tests work one level up with EncodeBytes and Decode, where magic
 * and version bytes come before the fields. Other tests use no bytes at all and check the
 * containers themselves: how types and keys compare, and what merging does with null.
 */
#include <gtest/gtest.h>

#include "platform/net/MessageCodec.h"
#include "platform/net/ValueCodec.h"

using namespace engine;
using namespace engine::net;

namespace {

std::vector<std::uint8_t> EncodeValue(const NetValue& v) {
    WireWriter w;
    WriteValue(w, v);
    return w.Take();
}

// The inner table occurs both as a plain value and as an element of a typed array, next to an
// empty table, so both ways of storing a table are covered.
NetValue Sample() {
    NetHashtable inner{{"name", "BOT 7"}, {std::uint8_t{3}, std::int16_t{-2}}, {std::int32_t{42}, 1.5}};
    // This array has no fixed element type, so each element needs its own type tag on the wire,
    // the leading null included. The arrays made with NetArray::Of name their element type once
    // for all elements.
    NetArray mixed{NetValue(), true, std::uint8_t{255}, std::int64_t{-1234567890123}, 0.25f, "x",
                   NetValue(PlayerRef{3}), NetValue(NetEnum{7, 2})};
    NetHashtable t{
        {"i", std::int32_t{-7}},
        {"s", std::string("Team1")},
        {"v2", Vector2{1, 2}},
        {"v3", Vector3{1, -2, 3.5f}},
        {"q", Quaternion{0, 0.7071f, 0, 0.7071f}},
        {"bytes", ByteArray{0, 1, 2, 250}},
        {"ints", NetArray::Of(std::vector<std::int32_t>{1, 2, 3})},
        {"strs", NetArray::Of(std::vector<std::string>{"a", "", "ccc"})},
        {"vecs", NetArray::Of(std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}})},
        {"bools", NetArray::Of(std::vector<bool>{true, false, true})},
        {"mixed", mixed},
        {"inner", inner},
        {"tables", NetArray::Of(std::vector<NetHashtable>{inner, {}})},
    };
    return NetValue(t);
}

}  // namespace

TEST(NetValueCodec, EveryTypeRoundTripsExactly) {
    const NetValue cases[] = {
        NetValue(),
        NetValue(false),
        NetValue(std::uint8_t{200}),
        NetValue(std::int16_t{-32768}),
        NetValue(std::int32_t{2147483647}),
        NetValue(std::int64_t{-9000000000000000000}),
        NetValue(3.25f),
        NetValue(-1e300),
        NetValue(""),
        NetValue("unicode \xc3\xa9"),
        NetValue(Vector2{-1, 1}),
        NetValue(Vector3{0.1f, 0.2f, 0.3f}),
        NetValue(Quaternion{1, 2, 3, 4}),
        NetValue(PlayerRef{12}),
        NetValue(NetEnum{65535, -5}),
        NetValue(ByteArray{}),
        NetValue(NetArray{}),
        NetValue(NetArray(NetType::Float)),
        NetValue(NetHashtable{}),
        Sample(),
    };
    for (const NetValue& v : cases) {
        auto bytes = EncodeValue(v);
        WireReader r(bytes);
        NetValue back;
        ASSERT_TRUE(ReadValue(r, back)) << v.ToString();
        // Reading must stop exactly where writing stopped, or whatever follows a value in a larger
        // message would be read from the wrong place.
        EXPECT_TRUE(r.AtEnd()) << v.ToString();
        EXPECT_EQ(back, v) << v.ToString() << " came back as " << back.ToString();
        EXPECT_EQ(back.type(), v.type());
    }
}

TEST(NetValueCodec, TypesStayDistinct) {
    // An int is not a short, a byte key is not an int key, a typed array keeps its element type.
    EXPECT_NE(NetValue(std::int32_t{1}), NetValue(std::int16_t{1}));
    // Get gives a null pointer when the type asked for is not the stored one. It does not convert,
    // even though 1 would fit a short.
    EXPECT_EQ(NetValue(std::int32_t{1}).Get<std::int16_t>(), nullptr);
    // Keys compare by type as well as content, so these three forms of 1 are separate entries and
    // none replaces another.
    NetHashtable t{{std::uint8_t{1}, "byte"}, {std::int32_t{1}, "int"}, {"1", "text"}};
    EXPECT_EQ(t.size(), 3u);
    EXPECT_EQ(t.ValueOr<std::string>(NetKey(std::uint8_t{1}), ""), "byte");
    EXPECT_EQ(t.ValueOr<std::string>(NetKey(std::int32_t{1}), ""), "int");
    NetArray ints = NetArray::Of(std::vector<std::int32_t>{1});
    // A typed array answers false to an element of another type and stays as it was, so a caller
    // that ignores the result loses the element without notice.
    EXPECT_FALSE(ints.Push(NetValue("no")));
    EXPECT_EQ(ints.size(), 1u);
    EXPECT_NE(NetValue(ints), NetValue(NetArray{std::int32_t{1}}));
}

TEST(NetValueCodec, HashtableMergeDeletesWithNull) {
    NetHashtable t{{"a", 1}, {"b", 2}};
    // Null in the changes means delete: "a" goes, "c" is added, and "b" changes from 2 to 5.
    t.Merge(NetHashtable{{"a", NetValue()}, {"c", 3}, {"b", 5}});
    EXPECT_EQ(t, (NetHashtable{{"b", 5}, {"c", 3}}));
    EXPECT_FALSE(t.Contains("a"));
}

TEST(NetValueCodec, ALargeMergeEqualsApplyingEachChangeInOrder) {
    NetHashtable base;
    for (std::int32_t i = 0; i < 300; ++i) base.Set(NetKey(i), NetValue(i));
    base.Set("text", "t");
    NetHashtable changes;
    // Odd multiples of 3 delete and even ones set -i. Keys from 300 up are not in the base, so
    // 303, for example, deletes something absent, which must change nothing.
    for (std::int32_t i = 0; i < 600; i += 3) changes.Set(NetKey(i), i % 2 ? NetValue() : NetValue(-i));
    changes.Set("text", NetValue());
    changes.Set(std::uint8_t{1}, "byte key");
    NetHashtable expected = base;
    for (auto& [k, v] : changes) {
        if (v.IsNull())
            expected.Remove(k);
        else
            expected.Set(k, v);
    }
    NetHashtable merged = base;
    merged.Merge(changes);
    // Both sizes are 301, the same as the base: 50 int keys and "text" go, 50 int keys and the
    // byte key come. Size alone would therefore not expose a merge that did nothing. It still has
    // to match before the walk below, or e could run past the end.
    ASSERT_EQ(merged.size(), expected.size());
    auto e = expected.begin();
    for (auto& [k, v] : merged) {  // same keys and values in the same order
        EXPECT_EQ(k, e->first);
        EXPECT_EQ(v, e->second) << k.ToString();
        ++e;
    }
}

TEST(NetValueCodec, EveryTruncationIsRefused) {
    auto bytes = EncodeValue(Sample());
    // The loop stops one byte short of the full size, because the whole buffer is valid; n = 0 is
    // empty input.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        WireReader r(std::span(bytes.data(), n));
        NetValue v;
        EXPECT_FALSE(ReadValue(r, v) && r.AtEnd()) << "prefix " << n;
    }
}

TEST(NetValueCodec, ForgedCountsAndDepthAreRefusedWithoutAllocating) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Counts are written in groups of seven bits, lowest first, with the top bit set while more
    // follow. So 0x80 0x80 0x80 0x01 claims 2097152 ints with only four bytes behind it.
    const std::vector<Case> cases = {
        {"string longer than input", {8, 0xff, 0xff, 0xff, 0xff, 0x0f, 'a'}},
        {"byte array longer than input", {14, 0xff, 0xff, 0xff, 0x7f}},
        {"typed int array longer than input", {15, 4, 0x80, 0x80, 0x80, 0x01, 1, 2, 3, 4}},
        {"hashtable count larger than input", {16, 0xff, 0xff, 0x03}},
        {"varint with 6 bytes", {8, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
        {"unknown type tag", {99}},
        {"bad bool", {1, 2}},
        {"bad key type", {16, 1, 6, 0, 0, 0, 0, 0}},
        {"hashtable with a repeated key", {16, 2, 2, 7, 0, 2, 7, 0}},
    };
    for (auto& c : cases) {
        WireReader r(c.bytes);
        NetValue v;
        EXPECT_FALSE(ReadValue(r, v)) << c.what;
    }
    // A large table repeating its first key at the end.
    NetHashtable large;
    for (std::int32_t i = 0; i < 1000; ++i) large.Set(NetKey(i), NetValue(i));
    auto big = EncodeValue(NetValue(large));
    big.insert(big.end(), {4, 0, 0, 0, 0, 0});  // int key 0, null
    // 1000 is written as 0xe8 0x07 and 1001 as 0xe9 0x07 (105 + 7 * 128). Both take two bytes, so
    // the count can be changed in place without moving the entries.
    big[1] = 0xe9, big[2] = 0x07;               // count 1001
    {
        WireReader rb(big);
        NetValue vb;
        EXPECT_FALSE(ReadValue(rb, vb)) << "large table with a repeated key";
    }
    // Arrays nested deeper than the limit.
    std::vector<std::uint8_t> deep;
    // Each 15, 0, 1 opens an untyped array whose one element is the next array, and the final 0 is
    // a null in the innermost. Apart from their depth the bytes are well formed, so only the depth
    // limit can refuse them.
    for (int i = 0; i < kMaxValueDepth + 4; ++i) deep.insert(deep.end(), {15, 0, 1});
    deep.push_back(0);
    WireReader r(deep);
    NetValue v;
    EXPECT_FALSE(ReadValue(r, v));
}

TEST(MessageCodec, MessagesRoundTripAndHeadersAreChecked) {
    RpcOp op;
    op.viewId = 2001;
    op.method = "FireSync";
    op.args = NetArray{std::uint8_t{1}, Vector3{1, 2, 3}, Vector3{0, 0, 0}};
    op.target = static_cast<std::uint8_t>(RpcTarget::Others);
    auto bytes = EncodeBytes(op);
    RpcOp back;
    std::string error;
    ASSERT_TRUE(Decode(bytes, back, error)) << error;
    EXPECT_EQ(back.viewId, 2001);
    EXPECT_EQ(back.method, "FireSync");
    EXPECT_EQ(back.args, op.args);

    // Byte 0 is the magic and byte 1 the version. The error has to mention the version, so that a
    // mismatched peer can be told from damaged bytes.
    auto wrongVersion = bytes;
    wrongVersion[1] = kProtocolVersion + 1;
    EXPECT_FALSE(Decode(wrongVersion, back, error));
    EXPECT_NE(error.find("version"), std::string::npos);

    auto wrongMagic = bytes;
    wrongMagic[0] ^= 0xff;
    EXPECT_FALSE(Decode(wrongMagic, back, error));

    auto trailing = bytes;
    trailing.push_back(0);
    EXPECT_FALSE(Decode(trailing, back, error));
    EXPECT_NE(error.find("trailing"), std::string::npos);

    JoinLobbyOp other;
    EXPECT_FALSE(Decode(bytes, other, error));
}

TEST(MessageCodec, RoomSettingsCrossTheWireWholeInEveryRoomRecord) {
    // The structs decoded into start with default settings, so a field lost on the way shows only
    // if its value here differs from its default. This matters when a field is added to
    // RoomSettings.
    RoomSettings s;
    s.maxPlayers = 12;
    s.isVisible = false;
    s.isOpen = false;
    s.playerTtl = -1;
    s.emptyRoomTtl = 60000;
    s.cleanupCacheOnLeave = false;
    s.publishUserId = false;
    std::string error;

    CreateRoomOp create;
    create.name = "r";
    create.options.settings() = s;
    create.options.customProperties.Set(NetKey("m"), NetValue(std::string("dust")));
    create.options.lobbyKeys = {"m"};
    CreateRoomOp createBack;
    ASSERT_TRUE(Decode(EncodeBytes(create), createBack, error)) << error;
    EXPECT_EQ(createBack.options.settings(), s);
    EXPECT_EQ(createBack.options.lobbyKeys, create.options.lobbyKeys);
    EXPECT_EQ(createBack.options.customProperties, create.options.customProperties);

    JoinedRoomMsg joined;
    joined.room.settings() = s;
    joined.room.name = "r";
    joined.room.masterActor = 3;
    joined.room.players.push_back(WirePlayer{3, "n", "u", {}, false});
    JoinedRoomMsg joinedBack;
    ASSERT_TRUE(Decode(EncodeBytes(joined), joinedBack, error)) << error;
    EXPECT_EQ(joinedBack.room.settings(), s);
    EXPECT_EQ(joinedBack.room.masterActor, 3);
    ASSERT_EQ(joinedBack.room.players.size(), 1u);

    // A peer of the version before the settings record is refused, not misread.
    auto old = EncodeBytes(joined);
    // Only the version byte changes and the fields keep their current layout, so nothing else can
    // cause the refusal.
    old[1] = 1;
    EXPECT_FALSE(Decode(old, joinedBack, error));
    EXPECT_NE(error.find("version"), std::string::npos);
}
