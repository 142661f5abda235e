/*
 * Turns text into integers and floating-point numbers by strict rules of its own, with surrounding
 * blanks allowed. The integer functions share one reader of sign and magnitude and differ in the
 * limits they pass and in how they apply the sign. Floating-point text is first checked against a
 * small grammar and copied into a plain form, which from_chars then converts. Each function sets
 * its result to zero at the start, so a failed parse leaves zero and returns false.
 */
#include "platform/text/NumberParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

// A fixed ASCII set, so the result does not depend on the locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Only ASCII letters are folded; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Reads an optional sign and decimal digits; the magnitude must fit `limit`.
bool ParseMagnitude(std::string_view text, bool& negative, std::uint64_t& magnitude, std::uint64_t limitPositive,
                    std::uint64_t limitNegative) {
    text = Trim(text);
    negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // A sign with nothing after it is not a number.
    if (text.empty()) return false;
    std::uint64_t v = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    // Stopping early means stray characters, as in "12a" or a second sign. A value beyond 64 bits
    // is reported through ec.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    // The limits differ by sign because a signed type holds one more negative value than positive.
    // A negative limit of 0 accepts "-0" and rejects "-1".
    if (v > (negative ? limitNegative : limitPositive)) return false;
    magnitude = v;
    return true;
}

template <class T>
bool ParseFloating(std::string_view text, T& value) {
    value = 0;
    text = Trim(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (EqualsNoCase(body, "infinity") || body == "\xE2\x88\x9E") {
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (EqualsNoCase(body, "nan")) {
        value = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    // Grammar: digits with group separators [. digits] [e [sign] digits]; at least one digit.
    std::string clean;
    clean.reserve(body.size() + 1);
    // Only a minus sign is copied, since from_chars rejects a leading plus.
    if (negative) clean.push_back('-');
    std::size_t i = 0;
    int mantissaDigits = 0;
    // Commas are dropped wherever they follow a digit in the integer part, without checking group
    // sizes, so "1,2,3" reads as 123.
    while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || (body[i] == ',' && mantissaDigits > 0))) {
        if (body[i] != ',') {
            clean.push_back(body[i]);
            ++mantissaDigits;
        }
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        clean.push_back('.');
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            clean.push_back(body[i++]);
            ++mantissaDigits;
        }
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." does not.
    if (mantissaDigits == 0) return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) clean.push_back(body[i++]);
        const std::size_t expStart = i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') clean.push_back(body[i++]);
        // An exponent letter needs at least one digit, so "1e" is rejected.
        if (i == expStart) return false;
    }
    if (i != body.size()) return false;
    T parsed = 0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), parsed);
    if (result.ptr != clean.data() + clean.size()) return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for the type: decide by the decimal exponent of the text.
        long double wide = std::strtold(clean.c_str(), nullptr);
        // from_chars reports overflow and underflow with the same error, so a wider parse tells
        // them apart: "1e999" becomes infinity and "1e-999" zero, each keeping its sign.
        const bool huge = std::fabs(wide) > 1;
        parsed = huge ? std::numeric_limits<T>::infinity() : T(0);
        if (negative) parsed = -parsed;
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

bool TryParseInt(std::string_view text, int& value) {
    value = 0;
    bool negative = false;
    std::uint64_t magnitude = 0;
    constexpr std::uint64_t maxPositive = std::numeric_limits<int>::max();
    if (!ParseMagnitude(text, negative, magnitude, maxPositive, maxPositive + 1)) return false;
    // Negated in 64 bits because the magnitude 2147483648 does not fit an int.
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

bool TryParseInt64(std::string_view text, std::int64_t& value) {
    value = 0;
    bool negative = false;
    std::uint64_t magnitude = 0;
    constexpr std::uint64_t maxPositive = std::numeric_limits<std::int64_t>::max();
    if (!ParseMagnitude(text, negative, magnitude, maxPositive, maxPositive + 1)) return false;
    // Unsigned subtraction wraps to the right bit pattern even for the smallest value, whose
    // magnitude has no positive signed form.
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

bool TryParseUInt64(std::string_view text, std::uint64_t& value) {
    value = 0;
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!ParseMagnitude(text, negative, magnitude, std::numeric_limits<std::uint64_t>::max(), 0)) return false;
    value = magnitude;
    return true;
}

bool TryParseFloat(std::string_view text, float& value) { return ParseFloating(text, value); }
bool TryParseDouble(std::string_view text, double& value) { return ParseFloating(text, value); }

}  // namespace engine
