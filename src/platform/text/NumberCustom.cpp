// Custom numeric formats: '0' and '#' digit places, '.', ',' (groups, or a
// scale of 1000 right before the point), '%', per mille, E0 / E+0 / E-0
// exponents, quoted literals, '\' escapes and up to three ';' sections
// (positive; negative; zero).
#include <vector>

#include "platform/text/NumberBuffer.h"

namespace engine::numfmt {
namespace {

constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // U+2030 in UTF-8

// substr stops at the end of the text, so a truncated sequence simply compares unequal. The index
// must not be past the end.
bool IsPerMilleAt(std::string_view f, std::size_t i) { return f.substr(i, kPerMille.size()) == kPerMille; }

// Start of section `section` (0, 1 or 2); 0 when that section is absent or empty.
std::size_t FindSection(std::string_view f, int section) {
    // In "0;(0);zero" section 1 starts at index 2 and section 2 at index 6. A result of 0 means
    // the first section is used instead.
    if (section == 0) return 0;
    std::size_t src = 0;
    while (src < f.size()) {
        const char ch = f[src++];
        // Semicolons inside quotes or after a backslash are literal text and do not end a section.
        if (ch == '\'' || ch == '"') {
            while (src < f.size() && f[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < f.size()) ++src;
        } else if (ch == ';') {
            if (--section != 0) continue;
            if (src < f.size() && f[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

// Positions count the digit places seen from the left of the section. "#,##0.00" gives digitCount
// 6, decimalPos 4, firstDigit 3 and lastDigit 6. The large initial firstDigit means that no '0'
// place was found.
struct Layout {
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = 0x7FFFFFFF;
    int lastDigit = 0;
    bool scientific = false;
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    int scaleAdjust = 0;
};

// Measures one section without writing anything. It has to skip literals and exponents just as the
// output loop does, or the two would disagree about which characters are digit places.
Layout Scan(std::string_view f, std::size_t src) {
    Layout l;
    while (src < f.size() && f[src] != ';') {
        if (IsPerMilleAt(f, src)) {
            l.scaleAdjust += 3;
            src += kPerMille.size();
            continue;
        }
        const char ch = f[src++];
        switch (ch) {
            case '#': ++l.digitCount; break;
            case '0':
                if (l.firstDigit == 0x7FFFFFFF) l.firstDigit = l.digitCount;
                ++l.digitCount;
                l.lastDigit = l.digitCount;
                break;
            case '.':
                if (l.decimalPos < 0) l.decimalPos = l.digitCount;
                break;
            case ',':
                // Commas count only after a digit place and before the point. Several at the same
                // position add up as scaling, while a comma at a new position shows that the
                // earlier one was for grouping.
                if (l.digitCount > 0 && l.decimalPos < 0) {
                    if (l.thousandPos >= 0) {
                        if (l.thousandPos == l.digitCount) {
                            ++l.thousandCount;
                            break;
                        }
                        l.thousandSeps = true;
                    }
                    l.thousandPos = l.digitCount;
                    l.thousandCount = 1;
                }
                break;
            case '%': l.scaleAdjust += 2; break;
            case '\'':
            case '"':
                while (src < f.size() && f[src++] != ch) {
                }
                break;
            case '\\':
                if (src < f.size()) ++src;
                break;
            case 'E':
            case 'e':
                // An E is an exponent only when a '0', or a sign and a '0', follows. Those zeros
                // are consumed here so that they do not count as digit places.
                if ((src < f.size() && f[src] == '0') ||
                    (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
                    while (++src < f.size() && f[src] == '0') {
                    }
                    l.scientific = true;
                }
                break;
            default: break;
        }
    }
    if (l.decimalPos < 0) l.decimalPos = l.digitCount;
    if (l.thousandPos >= 0) {
        // Commas right before the point each divide by 1000: "0,," has thousandCount 2 and lowers
        // the scale by 6, so 1234567 prints as 1.
        if (l.thousandPos == l.decimalPos)
            l.scaleAdjust -= l.thousandCount * 3;
        else
            l.thousandSeps = true;
    }
    return l;
}

}  // namespace

void FormatCustom(std::string& out, NumberBuffer& number, std::string_view f) {
    std::size_t section = FindSection(f, number.digits.empty() ? 2 : (number.negative ? 1 : 0));
    Layout l;
    for (;;) {
        l = Scan(f, section);
        if (!number.digits.empty()) {
            // Percent, per mille and scaling commas only move the decimal point: 0.5 with "0%"
            // goes from scale 0 to 2, which is 50.
            number.scale += l.scaleAdjust;
            // Keeps the integer digits plus as many decimals as the format has places: 3.14159
            // with "0.00" is rounded to 1 + 3 - 1 = 3 digits. Scientific formats fill every place
            // regardless of the scale.
            const int pos = l.scientific ? l.digitCount : number.scale + l.digitCount - l.decimalPos;
            RoundNumber(number, pos);
            if (number.digits.empty()) {
                // A value that rounds away to nothing is laid out again with the zero section if
                // there is a separate one. The digits are empty on that pass, so the loop ends.
                const std::size_t zero = FindSection(f, 2);
                if (zero != section) {
                    section = zero;
                    continue;
                }
            }
        } else {
            if (!number.floating) number.negative = false;
            number.scale = 0;
        }
        break;
    }

    // From here both limits are measured from the decimal point: "#,##0.00" gives 1 and -2, so
    // zeros are forced from the units place to the second decimal.
    const int firstDigit = l.firstDigit < l.decimalPos ? l.decimalPos - l.firstDigit : 0;
    const int lastDigit = l.lastDigit > l.decimalPos ? l.decimalPos - l.lastDigit : 0;
    int digPos;
    int adjust;
    if (l.scientific) {
        digPos = l.decimalPos;
        adjust = 0;
    } else {
        digPos = number.scale > l.decimalPos ? number.scale : l.decimalPos;
        // Positive when the value has more integer digits than the format has places, negative
        // when leading places have no digit. digPos counts down to 0 at the point.
        adjust = number.scale - l.decimalPos;
    }

    // Positions (counted from the decimal point) after which a group separator goes.
    std::vector<int> groupAt;
    if (l.thousandSeps) {
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        // Seven integer digits give separators at 3 and 6. They are used from the last to the
        // first because digits are written from the left.
        for (int g = 3; numDigits > g; g += 3) groupAt.push_back(g);
    }
    int groupIndex = static_cast<int>(groupAt.size()) - 1;

    const std::size_t start = out.size();
    // The other sections supply their own sign, as in "(0)". With scale 0 the sign waits until the
    // end, when it is known whether anything was written.
    if (number.negative && section == 0 && number.scale != 0) out.push_back('-');

    const std::string& dig = number.digits;
    std::size_t cur = 0;
    auto nextDigit = [&]() -> char { return cur < dig.size() ? dig[cur++] : '\0'; };
    auto maybeGroup = [&]() {
        // digPos is still the position of the digit just written, so the comma for 3 follows the
        // fourth digit from the point.
        if (l.thousandSeps && digPos > 1 && groupIndex >= 0 && digPos == groupAt[static_cast<std::size_t>(groupIndex)] + 1) {
            out.push_back(',');
            --groupIndex;
        }
    };
    bool decimalWritten = false;
    bool scientific = l.scientific;
    std::size_t src = section;
    while (src < f.size() && f[src] != ';') {
        if (IsPerMilleAt(f, src)) {
            out += kPerMille;
            src += kPerMille.size();
            continue;
        }
        char ch = f[src++];
        // Surplus integer digits all go out before the first place: 1234 with "0" writes 123 here
        // and 4 at the place itself. Zeros stand in for the trimmed ones when the stored digits
        // run out.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                const char d = nextDigit();
                out.push_back(d != '\0' ? d : '0');
                maybeGroup();
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char d;
                // This place lies left of the value's first digit, so it shows a zero only from
                // the first '0' place on: 5 with "000" gives "005".
                if (adjust < 0) {
                    ++adjust;
                    d = digPos <= firstDigit ? '0' : '\0';
                } else {
                    d = nextDigit();
                    // Once the digits run out, zeros continue only up to the last '0' place: 1.5
                    // gives "1.50" with "0.00" but "1.5" with "0.0#".
                    if (d == '\0') d = digPos > lastDigit ? '0' : '\0';
                }
                if (d != '\0') {
                    out.push_back(d);
                    maybeGroup();
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point is left out when no decimals would follow it: 2 with "0.##" gives "2".
                if (lastDigit < 0 || (l.decimalPos < l.digitCount && cur < dig.size())) {
                    out.push_back('.');
                    decimalWritten = true;
                }
                break;
            case '%': out.push_back('%'); break;
            case ',': break;
            case '\'':
            case '"':
                while (src < f.size() && f[src] != ch) out.push_back(f[src++]);
                if (src < f.size()) ++src;
                break;
            case '\\':
                if (src < f.size()) out.push_back(f[src++]);
                break;
            case 'E':
            case 'e': {
                bool positiveSign = false;
                int minDigits = 0;
                if (scientific) {
                    if (src < f.size() && f[src] == '0') {
                        ++minDigits;
                    } else if (src + 1 < f.size() && f[src] == '+' && f[src + 1] == '0') {
                        positiveSign = true;
                    } else if (src + 1 < f.size() && f[src] == '-' && f[src + 1] == '0') {
                    } else {
                        out.push_back(ch);
                        break;
                    }
                    while (++src < f.size() && f[src] == '0') ++minDigits;
                    if (minDigits > 10) minDigits = 10;
                    // The exponent makes up for the places before the point: 1234 with "0.00E+0"
                    // has scale 4 and decimalPos 1, giving 1.23E+3.
                    const int exp = dig.empty() ? 0 : number.scale - l.decimalPos;
                    AppendExponent(out, exp, ch, minDigits, positiveSign);
                    // Only the first exponent is filled in. Later ones are copied as literal text.
                    scientific = false;
                } else {
                    out.push_back(ch);
                    if (src < f.size() && (f[src] == '+' || f[src] == '-')) out.push_back(f[src++]);
                    while (src < f.size() && f[src] == '0') out.push_back(f[src++]);
                }
                break;
            }
            default: out.push_back(ch); break;
        }
    }
    // Adds the delayed minus sign, as for -0.5, but not when the section produced no text.
    if (number.negative && section == 0 && number.scale == 0 && out.size() > start) out.insert(start, 1, '-');
}

}  // namespace engine::numfmt
