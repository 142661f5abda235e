#include "platform/ui/Text.h"

#include <algorithm>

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

}  // namespace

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
