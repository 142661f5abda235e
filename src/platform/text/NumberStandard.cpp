// Standard numeric formats laid out from a NumberBuffer, with the invariant
// culture's symbols: '.' decimal, ',' groups of three, "-n", "n %", "-n %".
#include "platform/text/NumberBuffer.h"

namespace engine::numfmt {
namespace {

constexpr int kMaxPrecision = 999;

// Past the last stored digit this yields '0', so layout code may ask for more digits than the
// buffer holds: digits "5" with scale 3 come out as 500.
char NextDigit(const NumberBuffer& number, std::size_t& at) {
    return at < number.digits.size() ? number.digits[at++] : '0';
}

// Expects a number already rounded to `decimals` places, because digits beyond the last place are
// simply not written. The sign is left to the caller.
void AppendFixed(std::string& out, const NumberBuffer& number, int decimals, bool grouped) {
    std::size_t at = 0;
    int digPos = number.scale;
    if (digPos > 0) {
        const std::size_t start = out.size();
        for (int i = 0; i < digPos; ++i) {
            // A comma goes in when the digits still to write, this one included, are a multiple of
            // three: with scale 4 that is at i = 1, giving 1,234. The i > 0 test prevents a
            // leading comma for scale 3.
            if (grouped && i > 0 && (digPos - i) % 3 == 0) out.push_back(',');
            out.push_back(NextDigit(number, at));
        }
        (void)start;
    } else {
        out.push_back('0');
    }
    if (decimals > 0) {
        out.push_back('.');
        // A negative scale counts the zeros between the point and the first digit: digits "12"
        // with scale -2 are 0.0012. The zeros use up decimals and never exceed them.
        if (digPos < 0) {
            const int zeroes = std::min(-digPos, decimals);
            out.append(static_cast<std::size_t>(zeroes), '0');
            decimals -= zeroes;
        }
        for (; decimals > 0; --decimals) out.push_back(NextDigit(number, at));
    }
}

// `digits` counts the leading digit too, so 1 means no decimal point at all.
void AppendScientific(std::string& out, const NumberBuffer& number, int digits, char letter) {
    std::size_t at = 0;
    out.push_back(NextDigit(number, at));
    if (digits != 1) out.push_back('.');
    while (--digits > 0) out.push_back(NextDigit(number, at));
    // The scale places the point before the first digit, while this layout has one digit in front
    // of it, hence the -1: digits "12345" with scale 3 give 1.2345E+002. Zero has no digits and
    // takes exponent 0.
    const int e = number.digits.empty() ? 0 : number.scale - 1;
    AppendExponent(out, e, letter, 3, true);
}

void AppendGeneral(std::string& out, const NumberBuffer& number, int maxDigits, char letter) {
    int digPos = number.scale;
    bool scientific = false;
    // Scale -3 (0.0001) is still written out, scale -4 gives 1E-05. Setting digPos to 1 makes the
    // code below write one digit before the point; the exponent is later taken from the untouched
    // number.scale.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    std::size_t at = 0;
    if (digPos > 0) {
        do {
            out.push_back(NextDigit(number, at));
        } while (--digPos > 0);
    } else {
        out.push_back('0');
    }
    if (at < number.digits.size() || digPos < 0) {
        out.push_back('.');
        for (; digPos < 0; ++digPos) out.push_back('0');
        out.append(number.digits, at, std::string::npos);
    }
    if (scientific) AppendExponent(out, number.scale - 1, letter, 2, true);
}

}  // namespace

// Splits a specifier such as "F3" into its letter and precision. Precision -1 means none was
// given, which FormatStandard replaces by a default per format. A result of '\0' marks a custom
// format, and `valid` turns false only for a standard one whose precision exceeds kMaxPrecision.
char ParseSpecifier(std::string_view specifier, int& precision, bool& valid) {
    valid = true;
    precision = -1;
    if (specifier.empty()) return 'G';
    const char c = specifier[0];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter) return '\0';
    std::size_t i = 1;
    int n = 0;
    while (i < specifier.size() && specifier[i] >= '0' && specifier[i] <= '9') {
        n = n * 10 + (specifier[i] - '0');
        // Clamping on every digit also keeps n from overflowing on a long run of digits.
        if (n > kMaxPrecision) valid = false, n = kMaxPrecision;
        ++i;
    }
    if (i != specifier.size()) {
        valid = true;
        return '\0';  // a custom format that starts with a letter
    }
    if (specifier.size() > 1) precision = n;
    return c;
}

// Keeps the first `pos` digits, rounding half up on the magnitude, and strips trailing zeros. A
// `pos` below zero is allowed and leaves zero, as when 0.0001 is cut to two decimals.
void RoundNumber(NumberBuffer& number, int pos) {
    std::string& dig = number.digits;
    int i = 0;
    const int count = static_cast<int>(dig.size());
    while (i < pos && i < count) ++i;
    if (i == pos && i < count && dig[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && dig[static_cast<std::size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++dig[static_cast<std::size_t>(i - 1)];
        } else {
            // Every kept digit was a 9, or none was kept, so the carry makes a new leading digit:
            // "99995" with scale 3 cut to 4 digits becomes "1" with scale 4, that is 1000.
            ++number.scale;
            dig[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && dig[static_cast<std::size_t>(i - 1)] == '0') --i;
    }
    if (i <= 0) {
        i = 0;
        // A value rounded to zero loses its sign unless it is floating, where negative zero is
        // kept.
        if (!number.floating) number.negative = false;
        number.scale = 0;
    }
    dig.resize(static_cast<std::size_t>(i));
}

void AppendExponent(std::string& out, int value, char letter, int minDigits, bool positiveSign) {
    out.push_back(letter);
    if (value < 0) {
        out.push_back('-');
        value = -value;
    } else if (positiveSign) {
        out.push_back('+');
    }
    const std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - text.size(), '0');
    out += text;
}

// Rounds `number` in place before writing, so the buffer no longer holds the original value
// afterwards. The sign is written after rounding because RoundNumber may clear it.
bool FormatStandard(std::string& out, NumberBuffer& number, char format, int precision) {
    switch (format) {
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            if (precision < 0) precision = 2;
            RoundNumber(number, number.scale + precision);
            if (number.negative) out.push_back('-');
            AppendFixed(out, number, precision, format == 'N' || format == 'n');
            return true;
        }
        case 'E':
        case 'e': {
            if (precision < 0) precision = 6;
            // From here on the precision includes the digit before the point.
            ++precision;
            RoundNumber(number, precision);
            if (number.negative) out.push_back('-');
            AppendScientific(out, number, precision, format);
            return true;
        }
        case 'R':
        case 'r':
            if (!number.floating) return false;
            [[fallthrough]];
        case 'G':
        case 'g': {
            // The count is taken before RoundNumber strips zeros, so digits "100" with scale 3
            // keep a limit of 3 and print as 100 instead of 1E+02.
            if (precision < 1) precision = static_cast<int>(number.digits.size());
            RoundNumber(number, precision);
            if (number.negative) out.push_back('-');
            AppendGeneral(out, number, precision, (format == 'g' || format == 'r') ? 'e' : 'E');
            return true;
        }
        case 'P':
        case 'p': {
            if (precision < 0) precision = 2;
            // Moving the point two places multiplies by 100 without touching the digits: 0.1234
            // becomes 12.34 %.
            number.scale += 2;
            RoundNumber(number, number.scale + precision);
            if (number.negative) out.push_back('-');
            AppendFixed(out, number, precision, true);
            out += " %";
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine::numfmt
