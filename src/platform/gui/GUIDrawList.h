#pragma once
// What one immediate-mode GUI pass drew, in call order: the control kind, its
// rectangle in GUI coordinates (pixels, origin top-left, y down), its content
// and the colours and style it was drawn with.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/GUIStyle.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace engine {

class Texture;

enum class ScaleMode { StretchToFill = 0, ScaleAndCrop = 1, ScaleToFit = 2 };

struct GUIDrawCommand {
    enum class Kind { Label, Box, Button, Toggle, Texture };

    Kind kind = Kind::Label;
    Rect rect;
    std::string text;       // as given, markup included
    std::string plainText;  // as shown (markup removed for rich-text styles)
    std::shared_ptr<Texture> texture;  // DrawTexture or the content's image
    Rect texCoords{0, 0, 1, 1};
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    bool alphaBlend = true;
    // Text and image tint: the style's text colour (for text) x GUI colour x content colour.
    Color color = Color::white();
    // Background tint of boxes, buttons and toggles: GUI colour x background colour.
    Color backgroundColor = Color::white();
    std::string style;
    int fontSize = 0;
    ui::FontStyle fontStyle = ui::FontStyle::Normal;
    ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
    bool enabled = true;
    int depth = 0;
    bool value = false;    // a toggle's state after this pass
    bool clicked = false;  // a button or toggle that reported a click
};

class GUIDrawList {
public:
    const std::vector<GUIDrawCommand>& commands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    const GUIDrawCommand& operator[](std::size_t i) const { return commands_[i]; }

    void Add(GUIDrawCommand c) { commands_.push_back(std::move(c)); }
    void Clear() { commands_.clear(); }

    // The commands of a kind, and the first one whose shown text equals `text`.
    std::vector<const GUIDrawCommand*> OfKind(GUIDrawCommand::Kind kind) const;
    const GUIDrawCommand* FindText(std::string_view text) const;
    int Count(GUIDrawCommand::Kind kind) const { return static_cast<int>(OfKind(kind).size()); }

private:
    std::vector<GUIDrawCommand> commands_;
};

}  // namespace engine
