// Composite formatting: splits "{index[,alignment][:format]}" items out of the
// text and formats each argument. Malformed items stay in the output as written.
#include "platform/text/Format.h"

namespace engine {
namespace {

// Exclusive limit, tested after every digit, so the int cannot overflow however long the number
// is.
constexpr int kMaxIndex = 1000000;
constexpr int kMaxWidth = 100000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so a two-byte letter takes
// one column of the width.
std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

void SkipSpaces(std::string_view f, std::size_t& i) {
    while (i < f.size() && f[i] == ' ') ++i;
}

struct Item {
    int index = 0;
    int width = 0;
    bool leftAlign = false;
    // A view into the format text, valid only as long as that text.
    std::string_view specifier;
    std::size_t end = 0;  // one past the closing brace
};

// Parses the item that starts at f[start] == '{'; false when it is malformed.
bool ParseItem(std::string_view f, std::size_t start, Item& item) {
    std::size_t i = start + 1;
    // The index must follow the brace directly, so "{ 0}" is malformed although "{0 }" is
    // accepted.
    if (i >= f.size() || !IsDigit(f[i])) return false;
    int index = 0;
    while (i < f.size() && IsDigit(f[i])) {
        index = index * 10 + (f[i++] - '0');
        if (index >= kMaxIndex) return false;
    }
    item.index = index;
    SkipSpaces(f, i);
    if (i < f.size() && f[i] == ',') {
        ++i;
        SkipSpaces(f, i);
        if (i < f.size() && f[i] == '-') {
            item.leftAlign = true;
            ++i;
        }
        if (i >= f.size() || !IsDigit(f[i])) return false;
        int width = 0;
        while (i < f.size() && IsDigit(f[i])) {
            width = width * 10 + (f[i++] - '0');
            if (width >= kMaxWidth) return false;
        }
        item.width = width;
        SkipSpaces(f, i);
    }
    if (i < f.size() && f[i] == ':') {
        const std::size_t specStart = ++i;
        while (i < f.size() && f[i] != '}') {
            // An opening brace inside the specifier makes the item malformed, so that
            // SkipMalformed can resume at that brace.
            if (f[i] == '{') return false;
            ++i;
        }
        item.specifier = f.substr(specStart, i - specStart);
    }
    if (i >= f.size() || f[i] != '}') return false;
    item.end = i + 1;
    return true;
}

// End of a malformed item: past its closing brace, or the end of the text.
std::size_t SkipMalformed(std::string_view f, std::size_t start) {
    const std::size_t close = f.find('}', start + 1);
    const std::size_t reopen = f.find('{', start + 1);
    if (close == std::string_view::npos) return reopen == std::string_view::npos ? f.size() : reopen;
    // Stopping at a nearer opening brace gives it its own chance: "{x {0}" keeps "{x " as text and
    // still formats "{0}". The result is always past start, so the main loop moves on.
    if (reopen != std::string_view::npos && reopen < close) return reopen;
    return close + 1;
}

}  // namespace

// Walks the format once, copying plain text and replacing items. Errors stay local: a bad item is
// copied as written and the rest is still formatted.
std::string FormatComposite(std::string_view f, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(f.size() + 16 * args.size());
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '}') {
            out.push_back('}');
            // A lone closing brace is kept as it is, and a pair becomes one.
            i += (i + 1 < f.size() && f[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            const std::size_t next = f.find_first_of("{}", i);
            const std::size_t stop = next == std::string_view::npos ? f.size() : next;
            out.append(f.substr(i, stop - i));
            i = stop;
            continue;
        }
        // Tested before an item is parsed, so "{{0}}" comes out as "{0}" without using an
        // argument.
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        Item item;
        if (!ParseItem(f, i, item)) {
            const std::size_t end = SkipMalformed(f, i);
            out.append(f.substr(i, end - i));
            i = end;
            continue;
        }
        const std::size_t itemStart = out.size();
        // The index is checked first, so a missing argument is never read.
        if (static_cast<std::size_t>(item.index) >= args.size() ||
            !TryFormatValue(out, args[static_cast<std::size_t>(item.index)], item.specifier)) {
            // Cuts the output back to where the item began before its source text goes in.
            out.resize(itemStart);
            out.append(f.substr(i, item.end - i));
            i = item.end;
            continue;
        }
        // The value was written straight into the output, so its length is measured from where it
        // began.
        const std::size_t length = CodePoints(std::string_view(out).substr(itemStart));
        // The width is a minimum: "1.5" at width 6 gets three spaces, and a longer value is not
        // cut.
        if (static_cast<std::size_t>(item.width) > length) {
            const std::size_t pad = static_cast<std::size_t>(item.width) - length;
            if (item.leftAlign)
                out.append(pad, ' ');
            else
                out.insert(itemStart, pad, ' ');
        }
        i = item.end;
    }
    return out;
}

}  // namespace engine
