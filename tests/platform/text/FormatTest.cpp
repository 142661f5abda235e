/*
 * Pins the exact text that FormatNumber and Format produce. Tables of value, specifier and
 * expected text run through one shared check, so a new number case is one more row. The composite
 * tests then place the same specifiers inside items of a larger string and add width, brace
 * escapes and items that cannot be filled. Strings are compared exactly, so signs, padding and
 * exponent width all matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/text/Format.h"

namespace engine {
namespace {

// The C++ type of a value shapes the result as much as its size does. With "X", -1 as an int gives
// FFFFFFFF but as std::int16_t gives FFFF, so the suffixes and casts in the rows must stay.
struct Case {
    FormatArg value;
    const char* specifier;
    const char* expected;
};

// The rows of a table fail on the same source line, so the specifier in the message helps find the
// row. A failed expectation does not stop the rows after it.
void Check(const Case& c) {
    EXPECT_EQ(FormatNumber(c.value, c.specifier), c.expected) << "specifier \"" << c.specifier << "\"";
}

// Shortest means the fewest digits that read back as the same value of the same type: 0.1f gives
// 0.1, not 0.100000001. Small values switch to an exponent between 0.0001 and 0.00001. Infinity,
// booleans and strings ignore the specifier, as -inf with "F2" shows.
TEST(FormatNumber, DefaultTextIsShortestRoundTrip) {
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1.5f, "", "1.5"},
        {0.1f, "", "0.1"},
        {3.14159f, "", "3.14159"},
        {16777216.0f, "", "16777216"},
        {1e10f, "", "1E+10"},
        {std::numeric_limits<float>::max(), "", "3.4028235E+38"},
        {0.1, "", "0.1"},
        {1.0 / 3.0, "", "0.3333333333333333"},
        {-60.0, "", "-60"},
        {123456789.0, "", "123456789"},
        {1e17, "", "1E+17"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {-0.0, "", "-0"},
        {0.0, "", "0"},
        {std::nan(""), "", "NaN"},
        {inf, "", "Infinity"},
        {-inf, "F2", "-Infinity"},
        {0.1, "R", "0.1"},
        {1.5, "G", "1.5"},
        {true, "", "True"},
        {false, "X", "False"},
        {'A', "", "A"},
        {std::uint8_t{65}, "", "65"},
        {-42, "", "-42"},
        {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "", "18446744073709551615"},
        {"text", "F2", "text"},
    };
    for (const Case& c : cases) Check(c);
}

// Rounding comes before grouping: 999.9999 with "N2" first becomes 1000.00, and only then gets its
// comma. A negative value that rounds to zero keeps its sign, and "D3" pads digits without
// counting the minus, so -5 gives -005. "G3" turns 12345 into 1.23E+04 because five integer digits
// exceed the precision of three.
TEST(FormatNumber, StandardFormatsRoundTheExactValueWithHalvesAwayFromZero) {
    const Case cases[] = {
        // F: 2.675 is stored as 2.67499999..., 0.125 and 2.5 are exact ties.
        {2.675, "F2", "2.67"},
        {0.125, "F2", "0.13"},
        {-0.125, "F2", "-0.13"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {0.5, "F0", "1"},
        {1.005, "F2", "1.00"},
        {-0.001, "F2", "-0.00"},
        {3.0f, "F", "3.00"},
        {42, "F1", "42.0"},
        {0.1f, "F10", "0.1000000015"},
        // N: grouping of three.
        {1234567.5, "N0", "1,234,568"},
        {-1234.567, "N2", "-1,234.57"},
        {1234567, "N0", "1,234,567"},
        {999.9999, "N2", "1,000.00"},
        {0.5, "N0", "1"},
        {12, "N", "12.00"},
        // P: times 100, invariant "n %".
        {0.1234, "P", "12.34 %"},
        {0.5, "P0", "50 %"},
        {-0.12345, "P1", "-12.3 %"},
        {12.345, "P0", "1,235 %"},
        // D and X: integers only.
        {42, "D5", "00042"},
        {-42, "D", "-42"},
        {-5, "D3", "-005"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFF"},
        {std::int16_t{-1}, "X", "FFFF"},
        {std::int64_t{-1}, "X", "FFFFFFFFFFFFFFFF"},
        {std::uint8_t{200}, "X2", "C8"},
        // E and G.
        {12345.6789, "E", "1.234568E+004"},
        {0.000123, "E2", "1.23E-004"},
        {12345.6789, "e3", "1.235e+004"},
        {0.0, "E2", "0.00E+000"},
        {12345, "G3", "1.23E+04"},
        {0.000012345, "G", "1.2345E-05"},
        {123.456, "G4", "123.5"},
    };
    for (const Case& c : cases) Check(c);
}

// 2.675 cut to 15 digits is an exact tie and gives 2.68, where "F2" gives 2.67. A float is cut
// shorter still: 9.995f is really about 9.9949999, yet gives 10.00. Each comma after the last
// digit placeholder divides by 1000, so "0,," turns 1234567890 into 1235. Sections split by
// semicolons serve positive, negative and zero values, and the negative one supplies its own sign.
// An escaped percent is plain text and does not multiply by 100.
TEST(FormatNumber, CustomFormats) {
    const Case cases[] = {
        {5, "00", "05"},
        {123, "00", "123"},
        {-7, "00", "-07"},
        {3.14159, "0.00", "3.14"},
        {2.675, "0.00", "2.68"},  // custom formats start from 15 significant digits
        {2.5, "0.##", "2.5"},
        {2.0, "0.##", "2"},
        {0.004, "0.##", "0"},
        {1234567, "#,##0", "1,234,567"},
        {12, "#,##0", "12"},
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {0, "#", ""},
        {0.5, "#", "1"},
        {-5, "0;(0);zero", "(5)"},
        {0, "0;(0);zero", "zero"},
        {5, "0;(0);zero", "5"},
        {0.25, "0%", "25%"},
        {1234567890, "0,,", "1235"},
        {12345, "0.0E+00", "1.2E+04"},
        {0.00012, "0.0e0", "1.2e-4"},
        {7, "'#'0\\%", "#7%"},
        {42, "[0]", "[42]"},
        {9.995f, "0.00", "10.00"},
    };
    for (const Case& c : cases) Check(c);
}

// A refused specifier comes back as the item that would hold it, always with index 0, instead of
// an exception. Doubles are refused for D and X, integers for R, and a precision of 5000 is too
// large.
TEST(FormatNumber, InvalidSpecificationGivesMarker) {
    EXPECT_EQ(FormatNumber(1.5, "D2"), "{0:D2}");
    EXPECT_EQ(FormatNumber(1.5, "X"), "{0:X}");
    EXPECT_EQ(FormatNumber(3, "Q"), "{0:Q}");
    EXPECT_EQ(FormatNumber(3, "R"), "{0:R}");
    EXPECT_EQ(FormatNumber(3, "F5000"), "{0:F5000}");
}

// Its ToString calls Format itself, so printing a Point runs one Format call inside another.
struct Point {
    int x = 1, y = 2;
    std::string ToString() const { return Format("({0}, {1})", x, y); }
};
enum class Colour { Red = 3 };

// Width applies after the specifier: 3.14159 becomes 3.14, then two spaces on the left fill six
// places. A negative width pads on the right. An enum without a ToString prints its number.
TEST(FormatComposite, ItemsAlignmentAndEscapes) {
    EXPECT_EQ(Format("{0,5}|{1,-5}|", 42, "ab"), "   42|ab   |");
    EXPECT_EQ(Format("{0,6:F2}|", 3.14159), "  3.14|");
    EXPECT_EQ(Format("{0,-3}|", "\xC3\xA9"), "\xC3\xA9  |");  // width counts code points
    EXPECT_EQ(Format("{{0}} {0}", 7), "{0} 7");
    EXPECT_EQ(Format("}}{{"), "}{");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(Format("at {0} is {1}", Point{}, Colour::Red), "at (1, 2) is 3");
    EXPECT_EQ(Format("[{0}]", static_cast<const char*>(nullptr)), "[]");
    EXPECT_EQ(Format("{0:00} {1:F2} {2:N0}", 5, 2.0f, 12345), "05 2.00 12,345");
}

// A bad item is copied through while its neighbours are still filled. After a lone brace the scan
// goes on with the next character, so "{ {0}" still fills its item. An index too large for 32 bits
// must count as missing, not wrap round.
TEST(FormatComposite, MalformedItemsStayAsWritten) {
    EXPECT_EQ(Format("{2} and {0}", 1), "{2} and 1");
    EXPECT_EQ(Format("{0:Q} x", 1), "{0:Q} x");
    EXPECT_EQ(Format("open {0", 1), "open {0");
    EXPECT_EQ(Format("a}b {x} {0,} {0,a}", 1), "a}b {x} {0,} {0,a}");
    EXPECT_EQ(Format("{ {0}", 1), "{ 1");
    EXPECT_EQ(Format("{99999999999}", 1), "{99999999999}");
    EXPECT_EQ(Format("no items"), "no items");
    EXPECT_EQ(Format(""), "");
}

}  // namespace
}  // namespace engine
