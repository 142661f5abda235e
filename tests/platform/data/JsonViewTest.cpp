/*
 * Checks reading JSON text into a document, dumping it again, and looking values up through a
 * view. The parser reports failure with a byte position instead of throwing, and its documents are
 * compared with those of the library's own reader. The view is then laid over a parsed document,
 * where a lookup that finds nothing usable gives a fallback, so lookups can be chained without
 * checks in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/Json.h"
#include "platform/data/JsonView.h"

namespace engine {
namespace {

TEST(JsonParse, ReportsErrorPosition) {
    const JsonParseResult bad = JsonParse(R"({"a":})");
    EXPECT_FALSE(bad.ok);
    // The position is a zero-based byte offset: the closing brace, found where a value should
    // start, is byte 5.
    EXPECT_EQ(bad.position, 5u);
    EXPECT_FALSE(bad.error.empty());
    EXPECT_TRUE(bad.value.is_null());
    EXPECT_FALSE(JsonParse("").ok);
    EXPECT_FALSE(JsonParse("{} trailing").ok);
    EXPECT_TRUE(JsonParse(" [1, 2] ").ok);
}

TEST(JsonParse, RefusesDeepNesting) {
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    const JsonParseResult r = JsonParse(deep);
    EXPECT_FALSE(r.ok);
    // With nothing but brackets in front, the offset equals the number of levels already open, so
    // the parser stops at the first bracket beyond the limit.
    EXPECT_EQ(r.position, static_cast<std::size_t>(kMaxJsonDepth));
    // Brackets inside a string are plain characters and add no depth.
    const std::string inString = "[\"" + std::string(1000, '[') + "\"]";
    EXPECT_TRUE(JsonParse(inString).ok);
}

// Reading builds the same document as the library's own reader: key order, a repeated key keeping
// the first place and the last value (in small and in large objects), nesting, every value type.
TEST(JsonParse, BuildsTheSameDocumentAsTheLibraryReader) {
    std::string large = "{";
    // 7919 and 2000 share no factor, so the first 2000 rounds produce each key once in scrambled
    // order, and the last 1000 rounds repeat keys that already exist.
    for (int i = 0; i < 3000; ++i) large += "\"k" + std::to_string((i * 7919) % 2000) + "\":" + std::to_string(i) + ",";
    // Follows the loop's trailing comma, which would otherwise be invalid. The second "a" replaces
    // the whole array, leaving {"a":{"z":1}}.
    large += "\"nested\":{\"a\":[1,{\"b\":2,\"b\":3}],\"a\":{\"z\":1}}}";
    const std::string cases[] = {
        R"({"b":1,"a":2,"b":{"x":[true,null,-1,18446744073709551615,1.5e3,"\u00e9"]},"c":[],"d":{}})",
        R"([{"k":1,"k":2},[[]],"s",{"":0}])",
        R"("top")",
        R"(42)",
        large,
    };
    for (const std::string& text : cases) {
        const JsonParseResult ours = JsonParse(text);
        ASSERT_TRUE(ours.ok) << ours.error;
        const Json theirs = Json::parse(text);
        // Comparing the dumped text also compares the order of the members.
        EXPECT_EQ(JsonDump(ours.value), JsonDump(theirs)) << text.substr(0, 80);
    }
    const JsonParseResult doc = JsonParse(large);
    ASSERT_TRUE(doc.ok);
    // 2000 distinct "k" keys plus "nested".
    EXPECT_EQ(doc.value.size(), 2001u);
    EXPECT_EQ(doc.value.begin().key(), "k0");
    EXPECT_EQ(doc.value["k0"], 2000);  // i = 2000 is the last i with (i * 7919) % 2000 == 0
    EXPECT_EQ(JsonDump(doc.value["nested"]), R"({"a":{"z":1}})");
}

TEST(JsonDump, InvalidUtf8DoesNotThrow) {
    Json j = Json::object();
    // The literal is split because "\xFFb" would be read as one long hex escape. 0xFF never occurs
    // in valid UTF-8, so the dump writes U+FFFD in its place.
    j["name"] = std::string("a\xFF" "b");
    EXPECT_EQ(JsonDump(j), "{\"name\":\"a\xEF\xBF\xBD" "b\"}");
}

TEST(JsonView, WalksRepliesWithoutThrowing) {
    const JsonParseResult doc = JsonParse(
        R"({"rawData":{"coins":"120","adData":{"watched":3},"list":[{"n":"a"},{"n":"b"}],"ok":true,"rate":0.5},"s":5})");
    ASSERT_TRUE(doc.ok);
    const JsonView root(doc.value);
    const JsonView data = root["rawData"];
    EXPECT_TRUE(data.IsObject());
    // Text holding a number is read as that number, and further down a number is read as text.
    EXPECT_EQ(data.GetInt("coins"), 120);
    EXPECT_EQ(data["adData"].GetInt("watched", -1), 3);
    EXPECT_EQ(data["list"].Size(), 2u);
    EXPECT_EQ(data["list"][1].GetString("n"), "b");
    EXPECT_EQ(data["list"][5].GetString("n", "none"), "none");
    EXPECT_EQ(data["list"][-1].GetString("n", "none"), "none");
    EXPECT_TRUE(data.GetBool("ok"));
    EXPECT_FLOAT_EQ(data.GetFloat("rate"), 0.5f);
    EXPECT_EQ(root.GetString("s"), "5");
    // Missing keys, wrong kinds and indexing into scalars fall back.
    EXPECT_FALSE(root["missing"]["deeper"][0].Exists());
    // A failed lookup gives a view that can be indexed again; the fallback is applied only at the
    // final read.
    EXPECT_EQ(root["missing"]["deeper"].GetInt("x", 7), 7);
    EXPECT_EQ(root["s"]["x"].AsString("fallback"), "fallback");
    EXPECT_EQ(data["adData"].GetString("watched"), "3");
    EXPECT_EQ(data.GetInt("list", -2), -2);
    EXPECT_EQ(root.Keys(), (std::vector<std::string>{"rawData", "s"}));
    // A view over nothing dumps as empty text rather than "null", although json() returns a null
    // value.
    EXPECT_EQ(JsonView().Dump(), "");
    EXPECT_TRUE(JsonView().json().is_null());
    EXPECT_EQ(data["adData"].Dump(), R"({"watched":3})");
}

TEST(JsonView, IntRangeFallsBack) {
    const JsonParseResult doc = JsonParse(R"({"big":4294967296,"neg":-3,"frac":1.5})");
    const JsonView v(doc.value);
    // 4294967296 is 2^32, whose low 32 bits are zero. Plain truncation would give 0, so the -1
    // shows that the range is checked.
    EXPECT_EQ(v.GetInt("big", -1), -1);
    EXPECT_EQ(v.GetInt64("big"), 4294967296LL);
    EXPECT_EQ(v.GetInt("neg"), -3);
    // A fraction is not cut down to 1; the fallback is returned.
    EXPECT_EQ(v.GetInt("frac", 9), 9);
    EXPECT_DOUBLE_EQ(v.GetDouble("frac"), 1.5);
}

TEST(JsonView, FloatOutOfRangeFallsBack) {
    const JsonParseResult doc = JsonParse(R"({"huge":1e300,"low":-1e39,"fine":0.25})");
    const JsonView v(doc.value);
    EXPECT_FLOAT_EQ(v["huge"].AsFloat(-1.0f), -1.0f);
    EXPECT_FLOAT_EQ(v["low"].AsFloat(-1.0f), -1.0f);
    EXPECT_FLOAT_EQ(v["fine"].AsFloat(-1.0f), 0.25f);
    // The same number is still readable as a double, so the fallback above comes from float's
    // range and not from the value itself.
    EXPECT_DOUBLE_EQ(v["huge"].AsDouble(), 1e300);
}

}  // namespace
}  // namespace engine
