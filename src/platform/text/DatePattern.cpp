/*
 * Splits a date format into tokens that are either a specifier letter with its repeat count or
 * literal text. Tokenize first replaces an empty or one-letter format by a full pattern from
 * StandardPattern, then scans it once from left to right. Thus "h:mm tt" becomes h×1, ":", m×2, "
 * ", t×2.
 */
#include "platform/text/DatePattern.h"

namespace engine::datepattern {
namespace {

bool IsSpecifier(char c) {
    switch (c) {
        case 'd': case 'f': case 'F': case 'g': case 'h': case 'H': case 'K':
        case 'm': case 'M': case 's': case 't': case 'y': case 'z': return true;
        default: return false;
    }
}

// Joins neighbouring literals into one token, so the comma and the space in "ddd, dd" come out as
// a single ", ".
void AddLiteral(std::vector<Token>& tokens, std::string_view text) {
    if (!tokens.empty() && tokens.back().letter == 0) {
        tokens.back().text.append(text);
    } else {
        Token t;
        t.text = std::string(text);
        tokens.push_back(std::move(t));
    }
}

}  // namespace

// The views point at string literals, so they stay valid after the call. An empty view means an
// unknown letter. Letters that ignore the culture come first; in some letters case matters, as "d"
// is the short date and "D" the long one.
std::string_view StandardPattern(char letter, DateCulture culture) {
    const bool us = culture == DateCulture::EnUs;
    switch (letter) {
        case 'O':
        case 'o': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'R':
        case 'r': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'd': return us ? "M/d/yyyy" : "MM/dd/yyyy";
        case 'D': return us ? "dddd, MMMM d, yyyy" : "dddd, dd MMMM yyyy";
        case 't': return us ? "h:mm tt" : "HH:mm";
        case 'T': return us ? "h:mm:ss tt" : "HH:mm:ss";
        case 'f': return us ? "dddd, MMMM d, yyyy h:mm tt" : "dddd, dd MMMM yyyy HH:mm";
        case 'F':
        case 'U': return us ? "dddd, MMMM d, yyyy h:mm:ss tt" : "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return us ? "M/d/yyyy h:mm tt" : "MM/dd/yyyy HH:mm";
        case 'G': return us ? "M/d/yyyy h:mm:ss tt" : "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm': return us ? "MMMM d" : "MMMM dd";
        case 'Y':
        case 'y': return us ? "MMMM yyyy" : "yyyy MMMM";
        default: return {};
    }
}

// On false, tokens may hold the part read before the fault, so callers should use it only on true.
bool Tokenize(std::string_view format, DateCulture culture, std::vector<Token>& tokens, bool& toUniversal) {
    tokens.clear();
    toUniversal = false;
    if (format.empty()) format = "G";
    // One character is always taken as a standard letter. A lone custom specifier therefore needs
    // a percent sign: "d" is the short date, "%d" the day alone.
    if (format.size() == 1) {
        toUniversal = format[0] == 'U';
        format = StandardPattern(format[0], culture);
        if (format.empty()) return false;
    }
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (IsSpecifier(c)) {
            std::size_t n = 1;
            while (i + n < format.size() && format[i + n] == c) ++n;
            // Seven digits reach one tick of 100 ns, the finest unit a time holds.
            if ((c == 'f' || c == 'F') && n > 7) return false;
            tokens.push_back(Token{c, static_cast<int>(n), {}});
            i += n;
        } else if (c == '\'' || c == '"') {
            std::string text;
            std::size_t j = i + 1;
            // Only the quote that opened the text closes it, so the other kind can stand inside. A
            // backslash takes the next character literally, even a closing quote.
            for (; j < format.size() && format[j] != c; ++j) {
                if (format[j] == '\\' && j + 1 < format.size()) ++j;
                text.push_back(format[j]);
            }
            if (j >= format.size()) return false;
            AddLiteral(tokens, text);
            i = j + 1;
        } else if (c == '%') {
            // Skips only the percent sign; the next round reads the specifier after it. A percent
            // sign at the end or before anything else is malformed.
            if (i + 1 >= format.size() || !IsSpecifier(format[i + 1])) return false;
            ++i;
        } else if (c == '\\') {
            if (i + 1 >= format.size()) return false;
            AddLiteral(tokens, format.substr(i + 1, 1));
            i += 2;
        } else {
            AddLiteral(tokens, format.substr(i, 1));  // ':' and '/' are the invariant separators
            ++i;
        }
    }
    return true;
}

}  // namespace engine::datepattern
