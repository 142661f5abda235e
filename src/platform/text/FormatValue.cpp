// One value to text: integers and floating-point values through the number
// buffer, everything else as its plain text.
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text/Format.h"
#include "platform/text/NumberBuffer.h"

namespace engine {
namespace {

using numfmt::NumberBuffer;

constexpr int kDoubleRoundTrip = 17;  // digits that always read back to the same double
constexpr int kFloatRoundTrip = 9;
constexpr int kDoubleCustom = 15;  // significant digits custom formats start from
constexpr int kFloatCustom = 7;

// The scale counts digits from the left of the number, so dropping zeros on the right leaves the
// value unchanged.
void TrimTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Reads "d.ddde+XX" as written by to_chars in scientific form.
void FromScientific(std::string_view text, NumberBuffer& number) {
    // The sign is skipped here, so callers have to set number.negative themselves.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::string digits;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.') digits.push_back(text[i]);
    }
    int exponent = 0;
    if (i < text.size()) {
        std::string_view e = text.substr(i + 1);
        if (!e.empty() && e[0] == '+') e.remove_prefix(1);
        // from_chars does not accept a leading '+', which is why it was removed first. A '-' is
        // left in place and read as part of the exponent.
        std::from_chars(e.data(), e.data() + e.size(), exponent);
    }
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    // Zero is held as an empty digit string with scale 0, and the rest of the formatter tests for
    // it with digits.empty().
    if (lead == digits.size()) {
        number.digits.clear();
        number.scale = 0;
        return;
    }
    number.digits = digits.substr(lead);
    // Scientific form has one digit before the point while the buffer has none, hence the + 1.
    // "1.25e+02" gives digits "125" and scale 3, that is 0.125 x 10^3. Each leading zero dropped
    // lowers the scale by one.
    number.scale = exponent + 1 - static_cast<int>(lead);
    TrimTrailingZeros(number.digits);
}

// The exact decimal expansion of a finite double (at most 767 significant digits).
void ExactDigits(double value, NumberBuffer& number) {
    // Room for a sign, a point, the exponent and the 801 digits requested below, which is more
    // than any double needs, so nothing is rounded.
    char buffer[1024];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 800);
    FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), number);
}

// Enough digits of a finite double to round it correctly to `cut` significant
// digits (where cut depends on the scale: `fixedDecimals` >= 0 asks for that
// many digits after the point, otherwise `cut` is a count of significant
// digits). A correctly rounded 40-digit form decides every case except an
// apparent tie, which needs the exact expansion.
void DigitsForRounding(double value, int cut, int fixedDecimals, NumberBuffer& number) {
    // One digit before the point and 40 after it.
    constexpr int kGuarded = 41;
    char buffer[96];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kGuarded - 1);
    NumberBuffer guarded;
    FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), guarded);
    // The scale is the number of digits before the point, so 123.456 with two decimals has scale 3
    // and is cut after 5 significant digits.
    if (fixedDecimals >= 0) cut = guarded.scale + fixedDecimals;
    // A cut this close to the end of the guarded digits leaves too few of them to judge the
    // rounding.
    if (cut >= kGuarded - 5) return ExactDigits(value, number);
    if (cut >= 0) {
        // The digits had their trailing zeros trimmed, so they are padded back to full length
        // before being indexed. A negative cut lies left of the first digit and has no digit to
        // look at.
        std::string padded = guarded.digits;
        padded.resize(kGuarded, '0');
        const std::size_t at = static_cast<std::size_t>(cut);
        // A 5 followed only by zeros may be a true half or a value just below it that was rounded
        // up to 41 digits. Rounding that again could go the wrong way, so the exact digits decide.
        if (padded[at] == '5' && padded.find_first_not_of('0', at + 1) == std::string::npos)
            return ExactDigits(value, number);
    }
    number.digits = std::move(guarded.digits);
    number.scale = guarded.scale;
}

// The type matters: to_chars without a precision writes the fewest digits that read back to the
// same T. 0.1f gives "1", but the same value widened to double would give "10000000149011612".
template <class T>
void ShortestDigits(T value, NumberBuffer& number) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), number);
}

// A float arrives widened to double, which loses nothing, and `single` selects the float digit
// counts. The specifier is checked before the value, so an unsupported letter fails even for NaN
// and infinity.
bool FormatFloating(std::string& out, double value, bool single, std::string_view specifier) {
    int precision = -1;
    bool valid = true;
    const char fmt = numfmt::ParseSpecifier(specifier, precision, valid);
    if (!valid) return false;
    switch (fmt) {
        case '\0':
        case 'E':
        case 'e':
        case 'F':
        case 'f':
        case 'G':
        case 'g':
        case 'N':
        case 'n':
        case 'P':
        case 'p':
        case 'R':
        case 'r': break;
        default: return false;
    }
    if (std::isnan(value)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    NumberBuffer number;
    number.floating = true;
    number.negative = std::signbit(value);
    // R, and G without a positive precision, use the shortest digits that read back to the same
    // value. The other formats need digits that round correctly at a known place.
    const bool shortest = fmt == 'R' || fmt == 'r' || ((fmt == 'G' || fmt == 'g') && precision <= 0);
    // Zero skips digit generation and keeps empty digits and scale 0. Its sign was already taken
    // from signbit, so -0.0 stays negative.
    if (value != 0.0) {
        if (shortest) {
            if (single)
                ShortestDigits(static_cast<float>(value), number);
            else
                ShortestDigits(value, number);
        } else {
            int cut = precision;
            int fixedDecimals = -1;
            switch (fmt) {
                case '\0': cut = single ? kFloatCustom : kDoubleCustom; break;
                case 'E':
                // The precision of E counts digits after the point, so one more is needed for the
                // digit before it.
                case 'e': cut = (precision < 0 ? 6 : precision) + 1; break;
                case 'F':
                case 'f':
                case 'N':
                case 'n': fixedDecimals = precision < 0 ? 2 : precision; break;
                case 'P':
                // A percentage is the value times 100, so two more decimals of the value itself
                // are needed: 0.12345 with P1 is cut after 0.123 to give 12.3.
                case 'p': fixedDecimals = (precision < 0 ? 2 : precision) + 2; break;
                default: break;  // G with a precision
            }
            DigitsForRounding(value, cut, fixedDecimals, number);
        }
    }
    if (fmt == '\0') {
        // Rounding to 15 or 7 digits first hides binary noise: 0.30000000000000004 is laid out as
        // 0.3.
        numfmt::RoundNumber(number, single ? kFloatCustom : kDoubleCustom);
        numfmt::FormatCustom(out, number, specifier);
        return true;
    }
    if (shortest) {
        const int roundTrip = single ? kFloatRoundTrip : kDoubleRoundTrip;
        // The precision is never below the number of digits held, so the layout does not round the
        // shortest digits. R is then laid out as G in the same letter case.
        precision = std::max(static_cast<int>(number.digits.size()), roundTrip);
        return numfmt::FormatStandard(out, number, fmt == 'r' ? 'g' : (fmt == 'R' ? 'G' : fmt), precision);
    }
    return numfmt::FormatStandard(out, number, fmt, precision);
}

// Digits are produced lowest first and written back in reverse. The do-while gives zero one digit,
// and a precision of -1 adds no padding.
void AppendHex(std::string& out, std::uint64_t value, bool upper, int minDigits) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buffer[16];
    int n = 0;
    do {
        buffer[n++] = alphabet[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int i = n; i < minDigits; ++i) out.push_back('0');
    while (n > 0) out.push_back(buffer[--n]);
}

// Takes the number in two forms: sign and magnitude for the decimal formats, and the bit pattern
// for X, which shows negative values without a minus sign.
bool FormatInteger(std::string& out, bool negative, std::uint64_t magnitude, std::uint64_t twosComplement,
                   std::string_view specifier) {
    int precision = -1;
    bool valid = true;
    const char fmt = numfmt::ParseSpecifier(specifier, precision, valid);
    if (!valid) return false;
    // Clearing bit 0x20 turns an ASCII lower-case letter into upper case.
    const char upper = static_cast<char>(fmt & 0xDF);
    if (fmt != '\0' && (upper == 'D' || (upper == 'G' && precision < 1))) {
        if (negative) out.push_back('-');
        const std::string digits = std::to_string(magnitude);
        // The minus sign does not count towards the precision: -42 with D5 gives "-00042".
        if (upper == 'D' && precision > static_cast<int>(digits.size()))
            out.append(static_cast<std::size_t>(precision) - digits.size(), '0');
        out += digits;
        return true;
    }
    if (fmt != '\0' && upper == 'X') {
        AppendHex(out, twosComplement, fmt == 'X', precision);
        return true;
    }
    NumberBuffer number;
    number.negative = negative;
    if (magnitude != 0) {
        number.digits = std::to_string(magnitude);
        // The scale is taken before the zeros are trimmed: 1500 becomes digits "15" with scale 4.
        number.scale = static_cast<int>(number.digits.size());
        TrimTrailingZeros(number.digits);
    }
    if (fmt == '\0') {
        numfmt::FormatCustom(out, number, specifier);
        return true;
    }
    if (upper == 'R') return false;
    return numfmt::FormatStandard(out, number, fmt, precision);
}

}  // namespace

// Null, bool, char and text ignore the specifier and always succeed. Only numbers and custom
// values can return false.
bool TryFormatValue(std::string& out, const FormatArg& value, std::string_view specifier) {
    switch (value.kind()) {
        case FormatArg::Kind::Null: return true;
        case FormatArg::Kind::Bool: out += value.AsBool() ? "True" : "False"; return true;
        case FormatArg::Kind::Char: out.push_back(value.AsChar()); return true;
        case FormatArg::Kind::String: out += value.AsString(); return true;
        case FormatArg::Kind::Custom: return value.FormatCustom(out, specifier);
        case FormatArg::Kind::Float: return FormatFloating(out, value.AsFloat(), true, specifier);
        case FormatArg::Kind::Double: return FormatFloating(out, value.AsDouble(), false, specifier);
        case FormatArg::Kind::Signed: {
            const std::int64_t v = value.AsSigned();
            // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose
            // magnitude does not fit a signed 64-bit integer.
            const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            std::uint64_t bits = static_cast<std::uint64_t>(v);
            // Drops the sign-extended bits above the original width, so an 8-bit -1 prints as FF
            // in hexadecimal. 64-bit values skip this because shifting by 64 is undefined.
            if (value.bits() < 64) bits &= (std::uint64_t{1} << value.bits()) - 1;
            return FormatInteger(out, v < 0, magnitude, bits, specifier);
        }
        case FormatArg::Kind::Unsigned:
            return FormatInteger(out, false, value.AsUnsigned(), value.AsUnsigned(), specifier);
    }
    return false;
}

std::string FormatNumber(const FormatArg& value, std::string_view specifier) {
    std::string out;
    if (!TryFormatValue(out, value, specifier)) {
        // A failed format gives back the placeholder itself, for example "{0:Q}". The assignment
        // also discards any text appended before the failure.
        out = "{0:";
        out += specifier;
        out += '}';
    }
    return out;
}

}  // namespace engine
