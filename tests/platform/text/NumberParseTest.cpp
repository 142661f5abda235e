/*
 * Checks that number parsing accepts a text as a whole or not at all, returning success and
 * writing the value through a reference. A failed parse must set the target to zero, which is why
 * targets start at -1 in the tables. Integers out of range fail, whereas floating-point values out
 * of range succeed as infinity or signed zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text/NumberParse.h"

namespace engine {
namespace {

TEST(NumberParse, IntegersRejectTrailingGarbageAndOverflow) {
    // The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
    const std::pair<const char*, int> good[] = {
        {"0", 0}, {"42", 42}, {"-42", -42}, {"+7", 7}, {"  12 \t", 12}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, expected] : good) {
        int v = -1;
        EXPECT_TRUE(TryParseInt(text, v)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    // The last text is a full-width digit one: digits outside ASCII are refused.
    for (const char* bad : {"", " ", "-", "+-1", "12a", "1.0", "1,000", "0x10", "2147483648", "-2147483649", "1 2",
                            "- 1", "\xEF\xBC\x91"}) {
        int v = -1;
        EXPECT_FALSE(TryParseInt(bad, v)) << bad;
        EXPECT_EQ(v, 0) << bad;
    }
    std::int64_t big = 0;
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(TryParseInt64("9223372036854775808", big));
    std::uint64_t u = 0;
    EXPECT_TRUE(TryParseUInt64("18446744073709551615", u));
    EXPECT_FALSE(TryParseUInt64("-1", u));
    // A minus sign alone is no reason to refuse an unsigned value; -0 is still zero, while -1 is
    // out of range.
    EXPECT_TRUE(TryParseUInt64("-0", u));
}

TEST(NumberParse, FloatingPointInvariantForms) {
    // Commas before the decimal point are skipped without checking group size, so "1,5." reads as
    // 15. One ahead of the first digit, as in ",5", is refused.
    const std::pair<const char*, double> good[] = {
        {"1.5", 1.5},     {"-0.25", -0.25}, {".5", 0.5},       {"5.", 5.0},         {"1e3", 1000.0},
        {"1.5E-2", 0.015}, {"+2", 2.0},     {" 3.25 ", 3.25},  {"1,234.5", 1234.5}, {"0.1", 0.1}, {"1,5.", 15.0},
    };
    for (const auto& [text, expected] : good) {
        double d = -1;
        EXPECT_TRUE(TryParseDouble(text, d)) << text;
        EXPECT_EQ(d, expected) << text;
        float f = -1;
        EXPECT_TRUE(TryParseFloat(text, f)) << text;
        EXPECT_EQ(f, static_cast<float>(expected)) << text;
    }
    for (const char* bad : {"", ".", "e5", "1e", "1e+", "1.5f", ",5", "1.2.3", "0x1p3", "--1", "1 .5", "inf"}) {
        double d = -1;
        EXPECT_FALSE(TryParseDouble(bad, d)) << bad;
        EXPECT_EQ(d, 0.0) << bad;
    }
    double d = 0;
    EXPECT_TRUE(TryParseDouble("Infinity", d));
    EXPECT_TRUE(std::isinf(d) && d > 0);
    EXPECT_TRUE(TryParseDouble("-infinity", d));
    EXPECT_TRUE(std::isinf(d) && d < 0);
    EXPECT_TRUE(TryParseDouble("NaN", d));
    EXPECT_TRUE(std::isnan(d));
    // Out of range: infinity or zero with the sign, as the runtime reads it.
    EXPECT_TRUE(TryParseDouble("1e400", d));
    EXPECT_TRUE(std::isinf(d));
    EXPECT_TRUE(TryParseDouble("-1e-400", d));
    EXPECT_EQ(d, 0.0);
    // -0.0 compares equal to 0.0, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(d));
    float f = 0;
    // 1e39 fits a double but lies above the float maximum of about 3.4e38.
    EXPECT_TRUE(TryParseFloat("1e39", f));
    EXPECT_TRUE(std::isinf(f));
    // The default text of the largest float must read back as that same float, not as infinity.
    EXPECT_TRUE(TryParseFloat("3.4028235E+38", f));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace engine
