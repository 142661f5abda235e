#pragma once
// Rich-text markup of labels: <b>, <i>, <color=...> (a name, "#RRGGBB[AA]",
// quoted or not) and <size=N>, each closed by its end tag. Tags apply to the
// end of the text when not closed. Anything else in angle brackets, and end
// tags without an opening tag, stay as literal text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // none: the label's colour
    std::optional<int> size;     // none: the label's font size
};

struct RichText {
    // The runs of equal style, in order; empty runs are dropped. With `markup`,
    // also one flag per byte of text: set for the bytes of the tags that apply.
    static std::vector<TextRun> Parse(std::string_view text, std::vector<bool>* markup = nullptr);
    // The text without its markup.
    static std::string Plain(std::string_view text);
};

}  // namespace engine::ui
