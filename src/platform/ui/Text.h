#pragma once
// A text label. With rich text on, markup tags style parts of the text and
// are not shown; plainText() is what a reader sees. Layout (wrapping, the
// preferred width, the mesh) advances each character by the default font's
// glyph metrics, the font the window draws with; lines are 1.15 x size apart.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace engine::ui {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic, public ILayoutElement, public ILayoutSource {
public:
    static constexpr float kLineHeightPerSize = 1.15f;

    const std::string& text() const { return text_; }
    // A new content marks the text's layout for a rebuild.
    virtual void SetText(std::string value);

    std::string font = "Arial";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The shown text without markup.
    std::string plainText() const;
    // Styled runs (one plain run when rich text is off).
    std::vector<TextRun> runs() const;
    // The shown text broken into lines as it would be laid out in the rectangle.
    std::vector<std::string> lines() const;
    // Where each laid-out line begins: an index of a character (code point) of
    // text(), markup included. The first line starts at 0; a line after a
    // line break or a wrapped space starts after that character.
    std::vector<int> lineStarts() const;
    // For each byte of plainText(), how far right the mesh modifiers on this
    // object moved its character (all zero without modifiers).
    std::vector<float> characterShifts();

    float preferredWidth() const override;
    float preferredHeight() const override;

    void OnEnable() override;
    void OnDisable() override;
    // Font, size, style, spacing, wrapping and the parent (the content is marked when set).
    void LayoutInputs(LayoutInputWords& out) const override;

protected:
    // Six vertices (two triangles) per character of text(), markup and line
    // breaks included; characters that do not show (markup, breaks) are
    // zero-width quads at the pen position.
    void OnPopulateMesh(std::vector<UIVertex>& stream) override;
    std::size_t MeshInputs() const override;

private:
    float LineHeight() const { return fontSize * kLineHeightPerSize * lineSpacing; }
    bool BoldAll() const;

    std::string text_;
};

}  // namespace engine::ui
