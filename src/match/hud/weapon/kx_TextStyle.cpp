/*
 * Adds letter spacing by moving the vertices of a laid-out text sideways. ModifyMesh walks the
 * label's lines, counts in UTF-8 characters rather than bytes, and shifts each character by its
 * visible place in the line. Markup tags take up places in the vertex stream but earn no spacing,
 * so TagCharacters marks them first. The running glyph index must stay in step with the stream
 * across lines, tags and breaks.
 */
#include "match/hud/weapon/kx_TextStyle.h"

#include <regex>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace Vantor::Runtime::UI {

namespace {

const std::regex& TagPattern() {
    // Built once, since compiling a regex is costly. The lazy .*? ends a tag at its first closing
    // bracket instead of running on to a later tag.
    static const std::regex pattern(
        "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>");
    return pattern;
}

// UTF-8 continuation bytes have the top bits 10; every other byte begins a character.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The code points of text from character `from` up to (not including) character `to`.
std::string Characters(const std::string& text, int from, int to) {
    // Both default to the end of the text, so a start past the last character gives an empty
    // string and an end at the character count takes the whole rest.
    std::size_t begin = text.size(), end = text.size();
    int k = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!StartsCharacter(text[i])) continue;
        if (k == from) begin = i;
        if (k == to) {
            end = i;
            break;
        }
        ++k;
    }
    return begin < end ? text.substr(begin, end - begin) : std::string();
}

int CharacterCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += StartsCharacter(c);
    return n;
}

float AlignmentFactor(engine::ui::TextAnchor anchor) {
    switch (anchor) {
        case engine::ui::TextAnchor::UpperCenter:
        case engine::ui::TextAnchor::MiddleCenter:
        case engine::ui::TextAnchor::LowerCenter: return 0.5f;
        case engine::ui::TextAnchor::UpperRight:
        case engine::ui::TextAnchor::MiddleRight:
        case engine::ui::TextAnchor::LowerRight: return 1.0f;
        default: return 0.0f;
    }
}

}  // namespace

void kx_TextStyle::SetSpacing(float value) {
    // An unchanged value skips marking the graphic dirty.
    if (Spacing == value) return;
    Spacing = value;
    MarkGraphicDirty();
}

std::vector<bool> kx_TextStyle::TagCharacters(const std::string& line) {
    // The regex reports byte positions, so tags are marked per byte and then reduced to one entry
    // per character. "<b>é</b>" gives three true, one false and four true.
    std::vector<bool> byteIsTag(line.size(), false);
    for (auto it = std::sregex_iterator(line.begin(), line.end(), TagPattern()); it != std::sregex_iterator(); ++it)
        for (std::size_t i = 0; i < static_cast<std::size_t>(it->length()); ++i)
            byteIsTag[static_cast<std::size_t>(it->position()) + i] = true;
    std::vector<bool> out;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (StartsCharacter(line[i])) out.push_back(byteIsTag[i]);
    return out;
}

void kx_TextStyle::ModifyMesh(std::vector<engine::ui::UIVertex>& stream) {
    if (!isActiveAndEnabled()) return;
    if (!text_) text_ = GetComponent<engine::ui::Text>();
    engine::ui::Text* label = text_.get();
    if (!label) {
        engine::Debug::LogWarning("LetterSpacing: Missing Text component");
        return;
    }
    const std::string& text = label->text();
    const std::vector<int> starts = label->lineStarts();
    const int total = CharacterCount(text);
    // Spacing is in hundredths of the font size: 10 at size 20 moves each letter 2 units further
    // than the one before.
    const float letterOffset = Spacing * static_cast<float>(label->fontSize) / 100.0f;
    const float factor = AlignmentFactor(label->alignment);

    std::size_t glyph = 0;  // the character's place in the stream, across lines
    for (std::size_t l = 0; l < starts.size(); ++l) {
        const int from = starts[l];
        // The character before the next line's start is left out; the last line runs to the end of
        // the text.
        const int to = l + 1 < starts.size() ? starts[l + 1] - 1 : total;
        const std::string line = Characters(text, from, to);
        const std::vector<bool> tags = TagCharacters(line);
        int tagCount = 0;
        for (bool t : tags) tagCount += t;
        const int visible = static_cast<int>(tags.size()) - tagCount;
        // Spreads the added width by alignment. Five visible letters at offset 2, centred, give 4,
        // so they shift by -4, -2, 0, 2 and 4.
        const float lineOffset = factor * letterOffset * static_cast<float>(visible - 1);
        int tagsBefore = 0;
        for (std::size_t i = 0; i < tags.size(); ++i, ++glyph) {
            const std::size_t first = glyph * 6;
            // Each character owns six vertices, two triangles. A stream shorter than the text ends
            // the work here.
            if (first + 6 > stream.size()) return;
            // Subtracting the tag characters passed so far gives the visible index: in "<b>AB" the
            // A is at 3 - 3 = 0 and the B at 1.
            const float shift = letterOffset * static_cast<float>(static_cast<int>(i) - tagsBefore) - lineOffset;
            for (std::size_t v = first; v < first + 6; ++v) stream[v].position.x += shift;
            if (tags[i]) ++tagsBefore;
        }
        ++glyph;  // the line break (or wrapped space) between this line and the next
    }
}

}  // namespace Vantor::Runtime::UI
