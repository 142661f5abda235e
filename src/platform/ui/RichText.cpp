/*
 * Scans a label's text from left to right and cuts it into runs wherever a valid tag changes the
 * style. ReadTag decides whether the bytes between two brackets form a tag, Parse decides whether
 * that tag can apply at this point, and Flush stores the text gathered so far under the style in
 * force before the tag. A refused tag is not an error: its bytes simply join the text. Plain
 * reuses the same pass and joins the run texts.
 */
#include "platform/ui/RichText.h"

#include <algorithm>

#include <cctype>
#include <charconv>

#include "platform/math/ColorUtility.h"

namespace engine::ui {
namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    int size = 0;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of matching quotes. Mixed quotes stay, and so does a lone quote character, which
// is why the size must be at least 2.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

// Reads the tag body between '<' and '>'.
std::optional<Tag> ReadTag(std::string_view body) {
    // kind has no default, so each path that returns a tag must set it first.
    Tag t;
    if (!body.empty() && body.front() == '/') {
        t.closing = true;
        const std::string name = Lower(body.substr(1));
        if (name == "b") t.kind = TagKind::Bold;
        else if (name == "i") t.kind = TagKind::Italic;
        else if (name == "color") t.kind = TagKind::Color;
        else if (name == "size") t.kind = TagKind::Size;
        else return std::nullopt;
        return t;
    }
    const auto eq = body.find('=');
    const std::string name = Lower(body.substr(0, eq));
    // Without '=' only b and i are accepted; an opening color or size tag needs a value.
    if (eq == std::string_view::npos) {
        if (name == "b") t.kind = TagKind::Bold;
        else if (name == "i") t.kind = TagKind::Italic;
        else return std::nullopt;
        return t;
    }
    const std::string_view value = Unquote(body.substr(eq + 1));
    if (name == "color") {
        t.kind = TagKind::Color;
        if (!ColorUtility::TryParseHtmlString(value, t.color)) return std::nullopt;
        return t;
    }
    if (name == "size") {
        t.kind = TagKind::Size;
        int n = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // from_chars stops at the first byte that is not part of the number, so the end check
        // refuses "12px" although 12 was read. Empty, overflowing, zero and negative sizes are
        // refused too.
        if (ec != std::errc() || p != value.data() + value.size() || n <= 0) return std::nullopt;
        t.size = n;
        return t;
    }
    return std::nullopt;
}

// Counters and stacks make nesting work: after two opening b tags, one end tag leaves the text
// bold, and closing an inner colour brings back the outer one.
struct Style {
    int bold = 0, italic = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
};

// Must run before the style changes, since the run takes the style as it is now.
void Flush(std::vector<TextRun>& runs, std::string& text, const Style& st) {
    if (text.empty()) return;
    TextRun r;
    r.text = std::move(text);
    // A moved-from string has no guaranteed content, so it is emptied before reuse.
    text.clear();
    r.bold = st.bold > 0;
    r.italic = st.italic > 0;
    if (!st.colors.empty()) r.color = st.colors.back();
    if (!st.sizes.empty()) r.size = st.sizes.back();
    runs.push_back(std::move(r));
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, std::vector<bool>* markup) {
    std::vector<TextRun> runs;
    if (markup) markup->assign(text.size(), false);
    std::string pending;
    Style st;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                // If the tag is refused, only the '<' becomes text and scanning resumes at the
                // next byte. In "a < b <b>c" the body " b <b" fails at index 2, yet the real tag
                // at index 6 is still found.
                if (auto tag = ReadTag(text.substr(i + 1, close - i - 1))) {
                    bool applied = true;
                    switch (tag->kind) {
                        case TagKind::Bold:
                            // Refusing an end tag with nothing open keeps the counter from going
                            // below zero.
                            if (tag->closing) applied = st.bold > 0;
                            if (applied) { Flush(runs, pending, st); st.bold += tag->closing ? -1 : 1; }
                            break;
                        case TagKind::Italic:
                            if (tag->closing) applied = st.italic > 0;
                            if (applied) { Flush(runs, pending, st); st.italic += tag->closing ? -1 : 1; }
                            break;
                        case TagKind::Color:
                            if (tag->closing) applied = !st.colors.empty();
                            if (applied) {
                                Flush(runs, pending, st);
                                if (tag->closing) st.colors.pop_back();
                                else st.colors.push_back(tag->color);
                            }
                            break;
                        case TagKind::Size:
                            if (tag->closing) applied = !st.sizes.empty();
                            if (applied) {
                                Flush(runs, pending, st);
                                if (tag->closing) st.sizes.pop_back();
                                else st.sizes.push_back(tag->size);
                            }
                            break;
                    }
                    if (applied) {
                        if (markup) std::fill(markup->begin() + static_cast<std::ptrdiff_t>(i),
                                              markup->begin() + static_cast<std::ptrdiff_t>(close + 1), true);
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        pending.push_back(text[i]);
        ++i;
    }
    // The text after the last tag is still pending here.
    Flush(runs, pending, st);
    return runs;
}

std::string RichText::Plain(std::string_view text) {
    std::string out;
    for (const auto& r : Parse(text)) out += r.text;
    return out;
}

}  // namespace engine::ui
