#pragma once
// The look of immediate-mode controls: per-state text colour and background,
// font size and style, alignment, wrapping, padding. A skin holds the styles
// of the standard controls.

#include <memory>
#include <string>

#include "platform/gui/GUIContent.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

class Texture2D;

enum class TextClipping { Overflow = 0, Clip = 1 };

struct GUIStyleState {
    std::shared_ptr<Texture2D> background;
    Color textColor = Color::black();
};

class GUIStyle {
public:
    GUIStyle() = default;
    explicit GUIStyle(std::string styleName) : name(std::move(styleName)) {}

    std::string name;
    GUIStyleState normal, hover, active, focused;
    GUIStyleState onNormal, onHover, onActive, onFocused;
    ui::RectOffset border, margin, padding, overflow;
    std::string font;
    // 0 uses the default size.
    int fontSize = 0;
    ui::FontStyle fontStyle = ui::FontStyle::Normal;
    ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = true;
    TextClipping clipping = TextClipping::Clip;
    Vector2 contentOffset;
    float fixedWidth = 0;
    float fixedHeight = 0;
    bool stretchWidth = true;
    bool stretchHeight = false;

    static constexpr int kDefaultFontSize = 13;
    int effectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }

    // The size the content needs (fixed-advance approximation of the font, plus padding).
    Vector2 CalcSize(const GUIContent& content) const;
    float CalcHeight(const GUIContent& content, float width) const;

    // A style that draws nothing around its content.
    static GUIStyle none();
};

struct GUISkin {
    GUIStyle box{"box"};
    GUIStyle button{"button"};
    GUIStyle toggle{"toggle"};
    GUIStyle label{"label"};
    GUIStyle textField{"textfield"};
    GUIStyle window{"window"};

    // The built-in look.
    static GUISkin Default();
};

}  // namespace engine
