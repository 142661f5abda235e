// The date, time-span and number parsers on any text, with any format and
// style: never a crash or undefined behaviour, and what parses prints to text
// that parses back to the same value.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/NumberParse.h"
#include "platform/text/TimeSpan.h"

using namespace engine;

namespace {

// Each integer parser is checked only when it accepts the text: the value is printed, parsed again
// and must come back equal. The float parser is merely run, so it is tested for crashes and not
// for its value.
void Numbers(std::string_view text) {
    int i = 0;
    if (TryParseInt(text, i)) {
        int back = 0;
        FUZZ_CHECK(TryParseInt(ToInvariantString(i), back) && back == i);
    }
    std::int64_t l = 0;
    if (TryParseInt64(text, l)) {
        std::int64_t back = 0;
        FUZZ_CHECK(TryParseInt64(ToInvariantString(l), back) && back == l);
    }
    std::uint64_t u = 0;
    if (TryParseUInt64(text, u)) {
        std::uint64_t back = 0;
        FUZZ_CHECK(TryParseUInt64(ToInvariantString(u), back) && back == u);
    }
    float f = 0;
    (void)TryParseFloat(text, f);
    double d = 0;
    // NaN never equals itself, so the comparison below would fail on a correct parse; infinities
    // are left out by the same test.
    if (TryParseDouble(text, d) && std::isfinite(d)) {
        double back = 0;
        FUZZ_CHECK(TryParseDouble(FormatNumber(d, "R"), back) && back == d);
    }
}

void Spans(std::string_view text, std::string_view format) {
    TimeSpan span;
    if (TimeSpan::TryParse(text, span)) {
        TimeSpan back;
        FUZZ_CHECK(TimeSpan::TryParse(span.ToString(), back) && back == span);
        (void)span.Duration();
        (void)(-span);
    }
    // Formatting also runs after a failed parse, so an arbitrary format is tried on every input.
    std::string out;
    (void)span.TryFormat(out, format);
}

void Dates(std::string_view text, std::string_view format, std::uint8_t flags) {
    const DateCulture culture = (flags & 1) ? DateCulture::EnUs : DateCulture::Invariant;
    // The lowest flag bit picks the culture and the next four the styles: flags 0x0b give EnUs and
    // style bits 5.
    const auto styles = static_cast<DateTimeStyles>((flags >> 1) & 0x0f);
    DateTime date;
    if (DateTime::TryParse(text, date, culture, styles)) {
        DateTime back;
        FUZZ_CHECK(DateTime::TryParseExact(date.ToString("o"), "o", back, DateCulture::Invariant,
                                           DateTimeStyles::RoundtripKind) &&
                   back.Ticks() == date.Ticks());
    }
    (void)DateTime::TryParseExact(text, format, date, culture, styles);
    std::string out;
    (void)date.TryFormat(out, format, culture);
}

}  // namespace

// Input: [flags byte][format length byte][format][text].
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 4096) return 0;
    const std::uint8_t flags = data[0];
    // The length byte is cut to what follows the two header bytes: with size 5 and data[1] 200,
    // the format takes the 3 remaining bytes and the text is empty.
    const std::size_t formatLength = std::min<std::size_t>(data[1], size - 2);
    std::string_view format(reinterpret_cast<const char*>(data + 2), formatLength);
    std::string_view text(reinterpret_cast<const char*>(data + 2 + formatLength), size - 2 - formatLength);
    Numbers(text);
    Spans(text, format);
    Dates(text, format, flags);
    return 0;
}
