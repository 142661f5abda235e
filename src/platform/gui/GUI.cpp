/*
 * Turns immediate-mode GUI calls into draw commands held by the shared GUIService. A control first
 * asks CheckPass whether it may run, then maps its rectangle with Place; buttons and toggles next
 * pass that rectangle to Interact for the click and pointer state, and the finished command goes
 * to Record. Colours, skin, enabled flag and depth live in the service, so a setter affects the
 * calls after it until the value is set again. Nothing is drawn directly here.
 */
#include "platform/gui/GUI.h"

#include "platform/app/Display.h"
#include "platform/core/Log.h"
#include "platform/gui/GUIService.h"
#include "platform/render/Texture.h"
#include "platform/ui/RichText.h"

namespace engine {
namespace {

GUIService& S() { return GUIService::Get(); }

// Fills the parts that text controls share, reading the service's colours at the time of the call,
// so later colour changes do not alter a recorded command. The rectangle must already have gone
// through Place. Callers add clicked and value themselves.
GUIDrawCommand Command(GUIDrawCommand::Kind kind, const Rect& placed, const GUIContent& content, const GUIStyle& style,
                       const Color& textColor) {
    GUIService& s = S();
    GUIDrawCommand c;
    c.kind = kind;
    c.rect = placed;
    c.text = content.text;
    // Markup is stripped only for rich-text styles; in other styles tags are shown as typed, so
    // they stay in the plain text too.
    c.plainText = style.richText ? ui::RichText::Plain(content.text) : content.text;
    c.texture = content.image;
    c.color = textColor * s.color * s.contentColor;
    c.backgroundColor = s.color * s.backgroundColor;
    c.style = style.name;
    c.fontSize = style.effectiveFontSize();
    c.fontStyle = style.fontStyle;
    c.alignment = style.alignment;
    return c;
}

// Picks the text colour for a control's state. Pressed wins over hover, but only while the pointer
// is inside: dragging off a held button brings back the normal colour. The on variants serve
// toggles that are switched on.
const Color& StateColor(const GUIStyle& style, bool hot, bool inside, bool on) {
    if (hot && inside) return on ? style.onActive.textColor : style.active.textColor;
    if (inside) return on ? style.onHover.textColor : style.hover.textColor;
    return on ? style.onNormal.textColor : style.normal.textColor;
}

}  // namespace

Color GUI::color() { return S().color; }
void GUI::SetColor(const Color& c) { S().color = c; }
Color GUI::backgroundColor() { return S().backgroundColor; }
void GUI::SetBackgroundColor(const Color& c) { S().backgroundColor = c; }
Color GUI::contentColor() { return S().contentColor; }
void GUI::SetContentColor(const Color& c) { S().contentColor = c; }
bool GUI::enabled() { return S().enabled; }
void GUI::SetEnabled(bool value) { S().enabled = value; }
int GUI::depth() { return S().depth; }
void GUI::SetDepth(int value) { S().depth = value; }
bool GUI::changed() { return S().changed; }
void GUI::SetChanged(bool value) { S().changed = value; }
// Hands out the service's own skin, so edits through this reference change the default styles of
// later controls.
GUISkin& GUI::skin() { return S().skin; }
void GUI::SetSkin(const GUISkin& s) { S().skin = s; }

void GUI::Label(const Rect& position, const GUIContent& content) { Label(position, content, skin().label); }

void GUI::Label(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    GUIService& s = S();
    if (!s.CheckPass("Label")) return;
    // Labels and boxes never call Interact, so they always use the normal text colour and do not
    // react to the pointer.
    s.Record(Command(GUIDrawCommand::Kind::Label, s.Place(position), content, style, style.normal.textColor));
}

void GUI::Box(const Rect& position, const GUIContent& content) { Box(position, content, skin().box); }

void GUI::Box(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    GUIService& s = S();
    if (!s.CheckPass("Box")) return;
    s.Record(Command(GUIDrawCommand::Kind::Box, s.Place(position), content, style, style.normal.textColor));
}

bool GUI::Button(const Rect& position, const GUIContent& content) { return Button(position, content, skin().button); }

bool GUI::Button(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    GUIService& s = S();
    if (!s.CheckPass("Button")) return false;
    const Rect placed = s.Place(position);
    bool hot = false, inside = false;
    // Interact must get the placed rectangle, the same one that is recorded, or clicks inside a
    // group would be tested in a different spot from the drawing. It also fills hot and inside for
    // the colour choice below.
    const bool clicked = s.Interact(placed, hot, inside);
    GUIDrawCommand c = Command(GUIDrawCommand::Kind::Button, placed, content, style, StateColor(style, hot, inside, false));
    c.clicked = clicked;
    // The command is moved away here, so clicked has to be set before.
    s.Record(std::move(c));
    return clicked;
}

bool GUI::Toggle(const Rect& position, bool value, const GUIContent& content) {
    return Toggle(position, value, content, skin().toggle);
}

bool GUI::Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style) {
    GUIService& s = S();
    // Returning the value unchanged keeps the caller's state when the control may not run.
    if (!s.CheckPass("Toggle")) return value;
    const Rect placed = s.Place(position);
    bool hot = false, inside = false;
    const bool clicked = s.Interact(placed, hot, inside);
    const bool result = clicked ? !value : value;
    // Uses the new state, so a click shows the switched colour in the same pass.
    GUIDrawCommand c = Command(GUIDrawCommand::Kind::Toggle, placed, content, style, StateColor(style, hot, inside, result));
    c.clicked = clicked;
    c.value = result;
    s.Record(std::move(c));
    return result;
}

void GUI::DrawTexture(const Rect& position, std::shared_ptr<Texture> image, ScaleMode scaleMode, bool alphaBlend,
                      float imageAspect) {
    GUIService& s = S();
    if (!s.CheckPass("DrawTexture")) return;
    if (!image) {
        Debug::LogError("GUI.DrawTexture: the texture is missing; nothing is drawn.");
        return;
    }
    Rect placed = s.Place(position);
    // A positive imageAspect overrides the texture's own proportions. The cast avoids integer
    // division, and a texture without height counts as square.
    const float aspect = imageAspect > 0 ? imageAspect
                         : image->height() > 0 ? static_cast<float>(image->width()) / image->height()
                                               : 1.0f;
    Rect uv{0, 0, 1, 1};
    // For a rectangle without height the image's aspect is used, so both are equal and the fit and
    // crop branches are skipped instead of dividing by zero.
    const float rectAspect = placed.height != 0 ? placed.width / placed.height : aspect;
    if (scaleMode == ScaleMode::ScaleToFit && rectAspect != aspect) {
        // Letterbox: the image keeps its aspect inside the rectangle.
        if (rectAspect > aspect) {
            // Rectangle too wide: a square image in 200x100 gets width 100 and moves right by 50.
            const float w = placed.height * aspect;
            placed.x += (placed.width - w) / 2;
            placed.width = w;
        } else {
            // Rectangle too tall: a square image in 100x200 gets height 100 and moves down by 50.
            const float h = placed.width / aspect;
            placed.y += (placed.height - h) / 2;
            placed.height = h;
        }
    } else if (scaleMode == ScaleMode::ScaleAndCrop && rectAspect != aspect) {
        // Fill the rectangle, cropping the image.
        if (rectAspect > aspect) {
            // The rectangle stays and the texture window shrinks: a square image in 200x100 has v
            // = 0.5, showing the middle half from 0.25 to 0.75.
            const float v = aspect / rectAspect;
            uv = {0, (1 - v) / 2, 1, v};
        } else {
            // The same sideways: a square image in 100x200 shows the middle half of its width.
            const float u = rectAspect / aspect;
            uv = {(1 - u) / 2, 0, u, 1};
        }
    }
    GUIDrawCommand c;
    c.kind = GUIDrawCommand::Kind::Texture;
    c.rect = placed;
    c.texture = std::move(image);
    c.texCoords = uv;
    c.scaleMode = scaleMode;
    c.alphaBlend = alphaBlend;
    // Textures take only the GUI colour; the content and background colours do not tint them.
    c.color = s.color;
    c.backgroundColor = s.color;
    s.Record(std::move(c));
}

void GUI::DrawTextureWithTexCoords(const Rect& position, std::shared_ptr<Texture> image, const Rect& texCoords,
                                   bool alphaBlend) {
    GUIService& s = S();
    if (!s.CheckPass("DrawTextureWithTexCoords")) return;
    if (!image) {
        Debug::LogError("GUI.DrawTextureWithTexCoords: the texture is missing; nothing is drawn.");
        return;
    }
    GUIDrawCommand c;
    c.kind = GUIDrawCommand::Kind::Texture;
    c.rect = s.Place(position);
    c.texture = std::move(image);
    // The caller's window is used as given and stretched over the whole rectangle, with no aspect
    // correction.
    c.texCoords = texCoords;
    c.alphaBlend = alphaBlend;
    c.color = s.color;
    c.backgroundColor = s.color;
    s.Record(std::move(c));
}

void GUI::BeginGroup(const Rect& position) {
    GUIService& s = S();
    if (s.CheckPass("BeginGroup")) s.BeginGroup(position);
}

void GUI::EndGroup() {
    GUIService& s = S();
    if (s.CheckPass("EndGroup")) s.EndGroup();
}

int GUIUtility::hotControl() { return S().hotControl(); }

// Flips y about the screen height: on a screen 1080 high, y = 1000 becomes 80. The flip is its own
// inverse, so the way back uses the same formula.
Vector2 GUIUtility::ScreenToGUIPoint(Vector2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }

Vector2 GUIUtility::GUIToScreenPoint(Vector2 gui) { return {gui.x, static_cast<float>(Screen::height()) - gui.y}; }

GUIEvent GUIEvent::current() {
    GUIEvent e;
    e.mousePosition = S().pointerPosition();
    return e;
}

}  // namespace engine
