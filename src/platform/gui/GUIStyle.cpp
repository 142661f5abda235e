#include "platform/gui/GUIStyle.h"

#include <algorithm>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

struct Measure {
    int longest = 0;
    int lines = 1;
};

Measure MeasureText(const std::string& text, bool rich) {
    const std::string plain = rich ? ui::RichText::Plain(text) : text;
    Measure m;
    int current = 0;
    for (unsigned char c : plain) {
        if (c == '\n') {
            m.longest = std::max(m.longest, current);
            current = 0;
            ++m.lines;
        } else if ((c & 0xC0) != 0x80) {
            ++current;
        }
    }
    m.longest = std::max(m.longest, current);
    return m;
}

}  // namespace

Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
    const Measure m = MeasureText(content.text, richText);
    const float size = static_cast<float>(effectiveFontSize());
    float w = m.longest * size * ui::Text::kAdvancePerSize + padding.horizontal();
    float h = m.lines * size * ui::Text::kLineHeightPerSize + padding.vertical();
    if (fixedWidth > 0) w = fixedWidth;
    if (fixedHeight > 0) h = fixedHeight;
    return {w, h};
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const {
    if (fixedHeight > 0) return fixedHeight;
    const float size = static_cast<float>(effectiveFontSize());
    const Measure m = MeasureText(content.text, richText);
    int lines = m.lines;
    if (wordWrap) {
        const float inner = std::max(1.0f, width - padding.horizontal());
        const int perLine = std::max(1, static_cast<int>(inner / (size * ui::Text::kAdvancePerSize)));
        lines = std::max(lines, (m.longest + perLine - 1) / perLine);
    }
    return lines * size * ui::Text::kLineHeightPerSize + padding.vertical();
}

GUIStyle GUIStyle::none() {
    GUIStyle s("none");
    s.normal.textColor = Color::black();
    return s;
}

GUISkin GUISkin::Default() {
    GUISkin skin;
    const Color light{0.9f, 0.9f, 0.9f, 1};
    skin.label.normal.textColor = light;
    skin.label.padding = {3, 3, 3, 3};
    skin.label.wordWrap = true;
    skin.box.normal.textColor = {0.8f, 0.8f, 0.8f, 1};
    skin.box.alignment = ui::TextAnchor::UpperCenter;
    skin.box.padding = {4, 4, 4, 4};
    skin.button.normal.textColor = light;
    skin.button.hover.textColor = Color::white();
    skin.button.active.textColor = Color::white();
    skin.button.alignment = ui::TextAnchor::MiddleCenter;
    skin.button.padding = {6, 6, 3, 3};
    skin.toggle = skin.label;
    skin.toggle.name = "toggle";
    skin.toggle.padding = {15, 0, 3, 0};
    skin.textField = skin.label;
    skin.textField.name = "textfield";
    skin.textField.wordWrap = false;
    skin.window = skin.box;
    skin.window.name = "window";
    return skin;
}

}  // namespace engine
