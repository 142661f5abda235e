#include "platform/ui/Text.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "platform/core/Transform.h"
#include "platform/text/Utf8.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/TextMetrics.h"

namespace engine::ui {
namespace {

// The bytes of the character that starts at text[i]: its first byte and the
// continuation bytes after it (so a stray continuation byte never starts one).
std::size_t CharacterLength(std::string_view text, std::size_t i) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// One character (code point) of a label's text as laid out.
struct Glyph {
    bool markup = false;
    bool lineBreak = false;
    bool space = false;
    float advance = 0;  // zero for markup and line breaks
};

// The characters of `text` with their advances: each shown character takes the
// size and weight of its styled run.
std::vector<Glyph> Glyphs(const std::string& text, bool richText, int fontSize, bool boldAll) {
    std::vector<bool> markup;
    std::vector<TextRun> runs;
    if (richText) runs = RichText::Parse(text, &markup);
    std::vector<Glyph> out;
    std::size_t run = 0, inRun = 0;  // the styled run of the next shown byte, and the bytes of it used
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded d = DecodeUtf8(text, i);
        const std::size_t length = CharacterLength(text, i);
        Glyph g;
        g.markup = richText && markup[i];
        const auto c = static_cast<unsigned char>(text[i]);
        g.lineBreak = !g.markup && c == '\n';
        g.space = !g.markup && c == ' ';
        if (!g.markup) {
            int size = fontSize;
            bool bold = boldAll;
            if (richText) {
                while (run < runs.size() && inRun >= runs[run].text.size()) {
                    ++run;
                    inRun = 0;
                }
                if (run < runs.size()) {
                    size = runs[run].size.value_or(fontSize);
                    bold = bold || runs[run].bold;
                }
                inRun += length;
            }
            if (!g.lineBreak)
                g.advance = TextMetrics::Advance(d.length == length ? d.codePoint : kReplacementCharacter, size, bold);
        }
        out.push_back(g);
        i += length;
    }
    return out;
}

}  // namespace

bool Text::BoldAll() const { return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic; }

std::vector<int> Text::lineStarts() const {
    const std::vector<Glyph> glyphs = Glyphs(text_, supportRichText, fontSize, BoldAll());
    const float width = rectTransform()->rect().width;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    std::vector<int> starts{0};
    // The pen on this line, the last space of it and the pen just after that space.
    float pen = 0, afterSpace = 0;
    int lastSpace = -1;
    bool shown = false;  // whether this line holds a shown character yet
    for (int k = 0; k < static_cast<int>(glyphs.size()); ++k) {
        const Glyph& g = glyphs[static_cast<std::size_t>(k)];
        if (g.lineBreak) {
            starts.push_back(k + 1);
            pen = 0;
            lastSpace = -1;
            shown = false;
            continue;
        }
        if (g.markup) continue;
        // A word that does not fit moves to the next line; the space before it ends this one.
        // (A little slack keeps a text measured to fit its own width on one line.)
        if (wrap && !g.space && shown && pen + g.advance > width + 1e-3f && lastSpace >= 0) {
            starts.push_back(lastSpace + 1);
            pen -= afterSpace;
            lastSpace = -1;
        }
        pen += g.advance;
        if (g.space) {
            lastSpace = k;
            afterSpace = pen;
        }
        shown = true;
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
    const std::vector<Glyph> glyphs = Glyphs(text_, supportRichText, fontSize, BoldAll());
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

void Text::SetText(std::string value) {
    const bool changed = value != text_;
    text_ = std::move(value);
    SetVerticesDirty();
    if (changed && isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Text::OnEnable() { LayoutRebuilder::SourceEnabled(this, this); }

void Text::OnDisable() {
    Graphic::OnDisable();
    LayoutRebuilder::SourceDisabled(this);
}

void Text::LayoutInputs(LayoutInputWords& out) const {
    out.AddText(font);
    out.Add(fontSize);
    out.Add(fontStyle);
    out.Add(supportRichText);
    out.Add(lineSpacing);
    out.Add(horizontalOverflow);
    out.Add(verticalOverflow);
    out.Add(resizeTextForBestFit);
    out.Add(resizeTextMinSize);
    out.Add(resizeTextMaxSize);
    out.Add(static_cast<const void*>(transform()->parent()));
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
    const std::vector<Glyph> glyphs = Glyphs(text_, supportRichText, fontSize, BoldAll());
    const std::vector<int> starts = lineStarts();
    const Rect r = rectTransform()->rect();
    const float line = LineHeight();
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
        const float w = g.advance;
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

float Text::preferredWidth() const {
    float widest = 0, line = 0;
    for (const Glyph& g : Glyphs(text_, supportRichText, fontSize, BoldAll())) {
        if (g.lineBreak) {
            widest = std::max(widest, line);
            line = 0;
        }
        line += g.advance;
    }
    return std::max(widest, line);
}

std::vector<std::string> Text::lines() const {
    const std::vector<int> starts = lineStarts();
    std::vector<bool> markup;
    if (supportRichText) RichText::Parse(text_, &markup);
    std::vector<std::string> out(1);
    std::size_t next = 1;  // the next line start
    int k = 0;             // the character index of text_ at byte i
    for (std::size_t i = 0; i < text_.size(); ++k) {
        const std::size_t length = CharacterLength(text_, i);
        const bool isMarkup = supportRichText && markup[i];
        // A line break or the wrapped space before a line start belongs to neither line.
        const bool ends = next < starts.size() && starts[next] == k + 1;
        if (ends && !isMarkup && (text_[i] == '\n' || text_[i] == ' ')) {
            // left out
        } else if (!isMarkup) {
            out.back().append(text_, i, length);
        }
        if (ends) {
            out.emplace_back();
            ++next;
        }
        i += length;
    }
    return out;
}

float Text::preferredHeight() const {
    if (text_.empty()) return 0;
    return static_cast<float>(lines().size()) * LineHeight();
}

}  // namespace engine::ui
