#include "platform/ui/Text.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace engine::ui {
namespace {

// Counts code points (UTF-8 continuation bytes do not start a character).
int Characters(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '\n') out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

// One character (code point) of a label's text as laid out.
struct Glyph {
    bool markup = false;
    bool lineBreak = false;
    bool space = false;
};

std::vector<Glyph> Glyphs(const std::string& text, bool richText) {
    std::vector<bool> markup;
    if (richText) RichText::Parse(text, &markup);
    std::vector<Glyph> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;
        Glyph g;
        g.markup = richText && markup[i];
        g.lineBreak = !g.markup && c == '\n';
        g.space = !g.markup && c == ' ';
        out.push_back(g);
    }
    return out;
}

}  // namespace

std::vector<int> Text::lineStarts() const {
    const std::vector<Glyph> glyphs = Glyphs(text_, supportRichText);
    const float width = rectTransform()->rect().width;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    const int perLine = wrap ? std::max(1, static_cast<int>(width / (fontSize * kAdvancePerSize))) : INT_MAX;
    std::vector<int> starts{0};
    int visible = 0, lastSpace = -1, visibleAtSpace = 0;
    for (int k = 0; k < static_cast<int>(glyphs.size()); ++k) {
        const Glyph& g = glyphs[static_cast<std::size_t>(k)];
        if (g.lineBreak) {
            starts.push_back(k + 1);
            visible = 0;
            lastSpace = -1;
            continue;
        }
        if (g.markup) continue;
        // A word that does not fit moves to the next line; the space before it ends this one.
        if (!g.space && visible + 1 > perLine && lastSpace >= 0) {
            starts.push_back(lastSpace + 1);
            visible -= visibleAtSpace + 1;
            lastSpace = -1;
        }
        if (g.space) {
            lastSpace = k;
            visibleAtSpace = visible;
        }
        ++visible;
    }
    return starts;
}

std::vector<float> Text::characterShifts() {
    const std::string plain = plainText();
    std::vector<float> shifts(plain.size(), 0.0f);
    const std::vector<UIVertex>& modified = mesh();
    std::vector<UIVertex> own;
    OnPopulateMesh(own);
    if (modified.size() != own.size()) return shifts;
    const std::vector<Glyph> glyphs = Glyphs(text_, supportRichText);
    std::size_t byte = 0;
    for (std::size_t k = 0; k < glyphs.size() && byte < plain.size(); ++k) {
        if (glyphs[k].markup) continue;
        const float shift = modified[k * 6].position.x - own[k * 6].position.x;
        // Every byte of the character's UTF-8 form.
        do shifts[byte++] = shift;
        while (byte < plain.size() && (static_cast<unsigned char>(plain[byte]) & 0xC0) == 0x80);
    }
    return shifts;
}

std::size_t Text::MeshInputs() const {
    const std::hash<std::string> hs;
    std::size_t h = Graphic::MeshInputs() ^ (hs(text_) << 1);
    h ^= static_cast<std::size_t>(fontSize) * 0x9E3779B9u;
    h ^= (static_cast<std::size_t>(alignment) << 5) ^ (static_cast<std::size_t>(supportRichText) << 9) ^
         (static_cast<std::size_t>(horizontalOverflow) << 10) ^ (static_cast<std::size_t>(fontStyle) << 12);
    return h ^ std::hash<float>()(lineSpacing);
}

void Text::OnPopulateMesh(std::vector<UIVertex>& stream) {
    const std::vector<Glyph> glyphs = Glyphs(text_, supportRichText);
    const std::vector<int> starts = lineStarts();
    const Rect r = rectTransform()->rect();
    const float advance = fontSize * kAdvancePerSize, line = LineHeight();
    const Color c = color();
    float x = r.x, top = r.y + r.height;
    std::size_t nextStart = 1;
    stream.reserve(stream.size() + glyphs.size() * 6);
    for (int k = 0; k < static_cast<int>(glyphs.size()); ++k) {
        if (nextStart < starts.size() && starts[nextStart] == k) {
            ++nextStart;
            x = r.x;
            top -= line;
        }
        const Glyph& g = glyphs[static_cast<std::size_t>(k)];
        const float w = g.markup || g.lineBreak ? 0.0f : advance;
        const UIVertex bl{{x, top - line, 0}, c, {0, 0}}, tl{{x, top, 0}, c, {0, 1}}, tr{{x + w, top, 0}, c, {1, 1}},
            br{{x + w, top - line, 0}, c, {1, 0}};
        stream.insert(stream.end(), {bl, tl, tr, tr, br, bl});
        x += w;
    }
}

std::vector<TextRun> Text::runs() const {
    if (supportRichText) return RichText::Parse(text_);
    if (text_.empty()) return {};
    TextRun r;
    r.text = text_;
    return {r};
}

std::string Text::plainText() const { return supportRichText ? RichText::Plain(text_) : text_; }

float Text::Advance(const TextRun& run) const {
    const int size = run.size.value_or(fontSize);
    const bool bold = run.bold || fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    return size * kAdvancePerSize * (bold ? 1.1f : 1.0f);
}

float Text::preferredWidth() const {
    float widest = 0, line = 0;
    for (const TextRun& r : runs()) {
        const float adv = Advance(r);
        std::size_t start = 0;
        while (true) {
            const auto nl = r.text.find('\n', start);
            const std::string_view piece(r.text.data() + start, (nl == std::string::npos ? r.text.size() : nl) - start);
            line += Characters(piece) * adv;
            if (nl == std::string::npos) break;
            widest = std::max(widest, line);
            line = 0;
            start = nl + 1;
        }
    }
    return std::max(widest, line);
}

std::vector<std::string> Text::lines() const {
    const std::vector<std::string> hard = SplitLines(plainText());
    const float width = rectTransform()->rect().width;
    if (horizontalOverflow == HorizontalWrapMode::Overflow || width <= 0) return hard;
    const float adv = fontSize * kAdvancePerSize;
    const int perLine = std::max(1, static_cast<int>(width / adv));
    std::vector<std::string> out;
    for (const std::string& l : hard) {
        std::string current;
        std::size_t i = 0;
        while (i <= l.size()) {
            const auto sp = l.find(' ', i);
            const std::string word = l.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            const std::string candidate = current.empty() ? word : current + " " + word;
            if (!current.empty() && Characters(candidate) > perLine) {
                out.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        out.push_back(current);
    }
    return out;
}

float Text::preferredHeight() const {
    if (text_.empty()) return 0;
    return static_cast<float>(lines().size()) * LineHeight();
}

}  // namespace engine::ui
