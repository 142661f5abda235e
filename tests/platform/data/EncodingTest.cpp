/*
 * Pins down the exact bytes and text that the Base64, hex, UTF-16LE, ASCII and URL converters
 * produce. The Base64 and hex decoders return an optional that is empty on bad input, while the
 * text and URL converters carry on, substituting a character or leaving the malformed part as
 * written. Fixed vectors stand beside the round trips, because a round trip alone would miss an
 * encoder and decoder that share the same mistake.
 */
#include <gtest/gtest.h>

#include "platform/data/Base64.h"
#include "platform/data/Hex.h"
#include "platform/data/TextEncoding.h"
#include "platform/data/UrlEncoding.h"

namespace engine {
namespace {

TEST(Base64, Rfc4648VectorsRoundTrip) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(std::string_view(plain)), encoded);
        const auto decoded = Base64Decode(encoded);
        // Stops the test here on failure, since the next line dereferences the optional.
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(ToText(*decoded), plain);
    }
    // Covers the whole byte range, including zero and values above 127. 256 is 85 * 3 + 1, so the
    // last group holds a single byte and the padding path runs too.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
    EXPECT_EQ(Base64UrlDecode(Base64UrlEncode(all)), all);
}

TEST(Base64, UrlSafeAlphabetAndOptionalPadding) {
    // The bits 11111011 11111111 split into 62, 63 and 60 (the last filled with two zero bits),
    // which hits both characters that differ between the alphabets: "+/8" against "-_8".
    const Bytes bytes{0xFB, 0xFF};
    EXPECT_EQ(Base64Encode(bytes), "+/8=");
    EXPECT_EQ(Base64UrlEncode(bytes), "-_8");
    EXPECT_EQ(Base64UrlDecode("-_8"), bytes);
    EXPECT_EQ(Base64UrlDecode("-_8="), bytes);
    EXPECT_FALSE(Base64UrlDecode("+/8=").has_value());
    EXPECT_FALSE(Base64Decode("-_8=").has_value());
}

TEST(Base64, StrictDecodingRejectsBadInput) {
    // "Zh==" has the right shape, but h is 33, so its unused low bits are not zero; "Zg==" is the
    // only accepted spelling of that byte. "Zm9vY" leaves one character over, and its 6 bits
    // cannot make a byte.
    for (const char* bad : {"Zg=", "Zg", "Z", "Zm9v!", "Zh==", "Zg==Zg==", "Zg===", "=Zg=", "Zm9vY", "\xC3\xA9Zg=="}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
    // Line breaks and blanks between groups are skipped.
    const auto wrapped = Base64Decode("Zm9v\r\nYmFy \t");
    ASSERT_TRUE(wrapped.has_value());
    EXPECT_EQ(ToText(*wrapped), "foobar");
}

TEST(Hex, RoundTripAndBadInput) {
    const Bytes bytes{0x00, 0x7F, 0xAB, 0xFF};
    EXPECT_EQ(HexEncode(bytes), "007fabff");
    EXPECT_EQ(HexEncode(bytes, true), "007FABFF");
    EXPECT_EQ(HexDecode("007fABff"), bytes);
    // Empty text is a success holding no bytes, not an empty optional.
    EXPECT_EQ(HexDecode(""), Bytes{});
    EXPECT_FALSE(HexDecode("abc").has_value());
    EXPECT_FALSE(HexDecode("0g").has_value());
    EXPECT_FALSE(HexDecode("0x12").has_value());
}

TEST(Utf16Le, RoundTripsEveryPlane) {
    // A, e-acute, euro sign, G clef (a surrogate pair).
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";
    // The G clef is U+1D11E: less 0x10000 that is 0xD11E, which splits into 0xD834 and 0xDD1E, low
    // byte first.
    const Bytes expected{0x41, 0x00, 0xE9, 0x00, 0xAC, 0x20, 0x34, 0xD8, 0x1E, 0xDD};
    EXPECT_EQ(Utf8ToUtf16Le(text), expected);
    EXPECT_EQ(Utf16LeToUtf8(expected), text);
    EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le("")), "");
}

TEST(Utf16Le, InvalidInputBecomesReplacementCharacter) {
    const std::string fffd = "\xEF\xBF\xBD";
    // Unpaired high surrogate, lone low surrogate, odd final byte.
    EXPECT_EQ(Utf16LeToUtf8(Bytes{0x34, 0xD8, 0x41, 0x00}), fffd + "A");
    EXPECT_EQ(Utf16LeToUtf8(Bytes{0x1E, 0xDD}), fffd);
    EXPECT_EQ(Utf16LeToUtf8(Bytes{0x41, 0x00, 0x42}), "A" + fffd);
    // Invalid UTF-8: a stray continuation byte, a truncated sequence (one U+FFFD), an overlong '/'.
    EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le("a\x80" "b")), "a" + fffd + "b");
    EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le("\xE2\x82")), fffd);
    // 0xC0 can never start a valid sequence, so both bytes are replaced separately, unlike the
    // valid but unfinished prefix above.
    EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le("\xC0\xAF")), fffd + fffd);
    EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le("\xED\xA0\x80")), fffd + fffd + fffd);  // an encoded surrogate
}

TEST(Ascii, NonAsciiBecomesQuestionMark) {
    // One question mark per character, not per byte: the two-byte and the four-byte sequence give
    // two marks.
    EXPECT_EQ(ToText(Utf8ToAscii("abc \xC3\xA9\xF0\x9D\x84\x9E.")), "abc ??.");
    EXPECT_EQ(AsciiToUtf8(Bytes{'h', 'i', 0xE9}), "hi?");
}

TEST(UrlEncoding, FormAndComponentEncoding) {
    EXPECT_EQ(UrlEncode("a b&c=d/e?~-._"), "a+b%26c%3Dd%2Fe%3F~-._");
    EXPECT_EQ(UrlEncodeComponent("a b+"), "a%20b%2B");
    EXPECT_EQ(UrlEncode("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(UrlDecode("a+b%26c%3dd%C3%A9"), "a b&c=d\xC3\xA9");
    // Only the form variant turns a plus into a space; the component variant leaves it alone.
    EXPECT_EQ(UrlDecodeComponent("a+b%20"), "a+b ");
    // Malformed escapes stay as written.
    EXPECT_EQ(UrlDecode("100%"), "100%");
    EXPECT_EQ(UrlDecode("%zz%4"), "%zz%4");
    const std::string odd = "k\xFF\x01 =&+%";
    // Escaping works on bytes, so even 0xFF, which is not valid UTF-8, survives the trip.
    EXPECT_EQ(UrlDecode(UrlEncode(odd)), odd);
}

TEST(UrlEncoding, FormFieldsKeepOrder) {
    const FormFields fields{{"name", "J\xC3\xB6rg"}, {"hash", "a+b"}, {"sid", ""}};
    const std::string body = FormUrlEncode(fields);
    EXPECT_EQ(body, "name=J%C3%B6rg&hash=a%2Bb&sid=");
    EXPECT_EQ(ParseFormUrlEncoded("?" + body), fields);
    // The empty piece between the two ampersands yields no field, while a name without "=" becomes
    // a field with an empty value.
    EXPECT_EQ(ParseFormUrlEncoded("flag&&x=1"), (FormFields{{"flag", ""}, {"x", "1"}}));
}

}  // namespace
}  // namespace engine
