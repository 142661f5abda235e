// Stream updates travel in their wire form: the checks made while decoding a
// message must accept exactly what the value decoder accepts, and a stream
// read from the wire form must give the values a decoded array gives.

#include <gtest/gtest.h>

#include <random>

#include "platform/net/MessageCodec.h"
#include "platform/net/NetStream.h"
#include "platform/net/StreamValues.h"
#include "platform/net/ValueCodec.h"

using namespace engine;
using namespace engine::net;

namespace {

NetArray PlayerUpdate() {
    return NetArray{Vector3{1, 2, 3}, Quaternion{0, 0.38f, 0, 0.92f}, std::uint8_t{3}, true, std::int16_t{-4},
                    0.25f,           std::int64_t{-9},                2.5,             "a name longer than sixteen",
                    NetValue(PlayerRef{2}), NetValue(NetEnum{7, 1}), ByteArray{1, 2, 3}, NetValue(),
                    NetHashtable{{"k", std::int32_t{1}}}, NetArray::Of(std::vector<std::int32_t>{4, 5})};
}

std::vector<std::uint8_t> Encoded(const NetArray& a) {
    WireWriter w;
    WriteArray(w, a);
    return w.Take();
}

TEST(StreamValues, AStreamReadFromTheWireGivesTheDecodedValues) {
    const std::vector<NetArray> cases = {
        PlayerUpdate(),
        NetArray{},                                            // no values
        NetArray::Of(std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}),  // a typed array
        NetArray::Of(std::vector<std::string>{"x", std::string(200, 'y')}),  // past the inline bytes
    };
    for (const NetArray& values : cases) {
        SerializedMsg sent;
        sent.sender = 3;
        sent.updates.push_back(WireViewUpdate{1001, values});
        SerializedMsg got;
        std::string error;
        ASSERT_TRUE(Decode(EncodeBytes(sent), got, error)) << error;
        ASSERT_EQ(got.updates.size(), 1u);
        EXPECT_EQ(got.updates[0].values, sent.updates[0].values);

        NetStream stream = NetStream::ForReading(got.updates[0].values);
        ASSERT_EQ(stream.Count(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(stream.ReceiveNext(), values[i]) << i;
        EXPECT_TRUE(stream.ReceiveNext().IsNull());  // past the end
        EXPECT_EQ(stream.Remaining(), 0u);
        EXPECT_EQ(NetStream::ForReading(got.updates[0].values).values(), values);
    }
}

TEST(StreamValues, TypedReadsAndAllValuesMixInOrder) {
    const StreamValues wire(PlayerUpdate());
    NetStream stream = NetStream::ForReading(wire);
    Vector3 position;
    Quaternion rotation;
    float wrongType = 7;
    EXPECT_TRUE(stream.Serialize(position));
    EXPECT_TRUE(stream.Serialize(rotation));
    EXPECT_FALSE(stream.Serialize(wrongType));  // a byte: skipped, value kept
    EXPECT_EQ(wrongType, 7);
    EXPECT_EQ(position, (Vector3{1, 2, 3}));
    // Asking for all of them later still reads on from where the stream stands.
    EXPECT_EQ(stream.values(), PlayerUpdate());
    EXPECT_EQ(stream.ReceiveNext(), NetValue(true));
}

TEST(StreamValues, MessagesWithMoreUpdatesThanFitInsideKeepTheirOrder) {
    SerializedMsg sent;
    for (int i = 0; i < 5; ++i) sent.updates.push_back(WireViewUpdate{1000 + i, NetArray{std::int32_t{i}}});
    SerializedMsg got;
    std::string error;
    ASSERT_TRUE(Decode(EncodeBytes(sent), got, error)) << error;
    ASSERT_EQ(got.updates.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(got.updates[static_cast<std::size_t>(i)].viewId, 1000 + i);
        EXPECT_EQ(NetStream::ForReading(got.updates[static_cast<std::size_t>(i)].values).ReceiveNext(),
                  NetValue(std::int32_t{i}));
    }
}

// The check that builds no values accepts an array exactly when the value
// decoder does, and stops where it stops: over every truncation and over
// random mutations of a full update.
TEST(StreamValues, TheCheckAcceptsExactlyWhatTheDecoderAccepts) {
    const auto bytes = Encoded(PlayerUpdate());
    auto agree = [](std::span<const std::uint8_t> input, const std::string& what) {
        WireReader full(input), skip(input);
        NetArray decoded;
        std::uint32_t count = 0;
        const bool read = ReadArray(full, decoded);
        const bool skipped = SkipArray(skip, count);
        ASSERT_EQ(read, skipped) << what;
        if (read) {
            EXPECT_EQ(full.position(), skip.position()) << what;
            EXPECT_EQ(count, decoded.size()) << what;
        }
    };
    for (std::size_t n = 0; n <= bytes.size(); ++n) agree(std::span(bytes.data(), n), "prefix " + std::to_string(n));
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        auto mutated = bytes;
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits; ++e) mutated[rng() % mutated.size()] = static_cast<std::uint8_t>(rng());
        agree(mutated, "mutation round " + std::to_string(round));
    }
    // Nested deeper than the limit.
    std::vector<std::uint8_t> deep = {0, 1};
    for (int i = 0; i < kMaxValueDepth + 4; ++i) deep.insert(deep.end(), {15, 0, 1});
    deep.push_back(0);
    agree(deep, "deep");
}

}  // namespace
