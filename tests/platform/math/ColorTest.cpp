/*
 * Checks colour parsing, hex output, arithmetic, byte conversion and the HSV round trip. Parsed
 * colours are compared as Color32, so the expected values can be written as exact bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MathTestUtil.h"
#include "platform/math/Color.h"
#include "platform/math/ColorUtility.h"

namespace engine {
namespace {

TEST(ColorUtility, ParsesHexInEveryLength) {
    struct Case { const char* text; Color32 expected; };
    // Short forms double each digit: #F0A becomes FF00AA, or 255, 0, 170, and a fourth digit 8
    // becomes 0x88 = 136. Without alpha digits the alpha is 255.
    const Case cases[] = {
        {"#FF0000", {255, 0, 0, 255}},     {"#00ff7f", {0, 255, 127, 255}},  {"#12345678", {0x12, 0x34, 0x56, 0x78}},
        {"#aBcDeF80", {171, 205, 239, 128}}, {"#F0A", {255, 0, 170, 255}},    {"#F0A8", {255, 0, 170, 136}},
        {"#00000000", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Color color;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, color)) << c.text;
        EXPECT_EQ(Color32::FromColor(color), c.expected) << c.text;
    }
}

TEST(ColorUtility, ParsesNamedColoursInAnyCase) {
    struct Case { const char* text; Color32 expected; };
    // The names follow HTML, where green is 0, 128, 0 and lime is the full 0, 255, 0.
    // Color::green() is the full green, so it differs from the text "green".
    const Case cases[] = {{"red", {255, 0, 0, 255}},     {"White", {255, 255, 255, 255}}, {"ORANGE", {255, 165, 0, 255}},
                          {"grey", {128, 128, 128, 255}}, {"lime", {0, 255, 0, 255}},      {"green", {0, 128, 0, 255}}};
    for (const Case& c : cases) {
        Color color;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, color)) << c.text;
        EXPECT_EQ(Color32::FromColor(color), c.expected) << c.text;
    }
}

TEST(ColorUtility, RejectsMalformedTextAndLeavesTheColour) {
    // Only 3, 4, 6 or 8 hex digits after the # are accepted, and spaces are not trimmed.
    const char* bad[] = {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "FF0000", "redd", " red", "#FF 000"};
    for (const char* text : bad) {
        // Starts from a known colour, so a failed parse that wrote to its output would show.
        Color color = Color::magenta();
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color)) << '"' << text << '"';
        EXPECT_EQ(color, Color::magenta()) << text;
    }
}

TEST(ColorUtility, WritesUpperCaseHexAndRoundTrips) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color::red()), "FF0000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color::red()), "FF0000FF");
    // 0.2 * 255 = 51 = 0x33, and 0.5 * 255 = 127.5 rounds up to 128 = 0x80.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color{0.2f, 0.4f, 0.6f, 0.5f}), "33669980");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color::clear()), "00000000");
    // Out-of-range components are clamped.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color{2.0f, -1.0f, 0.5f}), "FF0080");
    // NaN is written as 00 and infinity as FF.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color{std::nanf(""), Mathf::Infinity, 0}), "00FF00");
    for (const char* hex : {"0A1B2C3D", "FFFFFFFF", "80808080", "C0FFEE00"}) {
        Color c;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(std::string("#") + hex, c));
        EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c), hex);
    }
}

TEST(Color, ConstantsArithmeticAndBytes) {
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_EQ((Color{1, 0, 0}).a, 1.0f);
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    // Lerp clamps its factor, so 3 gives the end colour.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
    // Adding includes alpha and does not clamp: 1 + 1 = 2.
    EXPECT_EQ(Color::red() + Color::green(), (Color{1, 1, 0, 2}));
    EXPECT_EQ(Color::white() * (Color{0.5f, 0.25f, 1, 1}), (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(Color::white() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ((Color{0.5f, 0.5f, 0.5f}).ToString(), "RGBA(0.500, 0.500, 0.500, 1.000)");
    // Bytes are rounded, not cut off: 0.002 * 255 = 0.51 gives 1, and 0.998 * 255 = 254.49 gives
    // 254.
    EXPECT_EQ(Color32::FromColor(Color{0.5f, 0.002f, 0.998f, 1}), (Color32{128, 1, 254, 255}));
    EXPECT_EQ((Color32{255, 0, 51, 255}).ToColor(), (Color{1, 0, 0.2f, 1}));
    EXPECT_EQ(Color32::Lerp(Color32{0, 0, 0, 0}, Color32{255, 255, 255, 255}, 0.5f), (Color32{128, 128, 128, 128}));
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
}

TEST(Color, HsvRoundTrip) {
    const Color colours[] = {Color::red(), Color::cyan(), Color{0.2f, 0.7f, 0.4f}, Color{0.9f, 0.1f, 0.6f}};
    for (const Color& c : colours) {
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c) << c.ToString();
    }
    float h, s, v;
    Color::RGBToHSV(Color::blue(), h, s, v);
    // Hue runs from 0 to 1, so blue at 240 of 360 degrees is 2/3.
    EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6f);
    // With zero saturation the hue has no effect and all three channels equal the value.
    EXPECT_EQ(Color::HSVToRGB(0.5f, 0, 0.3f), (Color{0.3f, 0.3f, 0.3f}));
}

}  // namespace
}  // namespace engine
