#pragma once
// Immediate-mode GUI drawn over the scene from Behaviours' OnGUI. Rectangles
// are in GUI coordinates: pixels from the top-left corner of the screen.
// Every call is recorded into the pass' draw list (GUIService).

#include <memory>

#include "platform/gui/GUIContent.h"
#include "platform/gui/GUIDrawList.h"
#include "platform/gui/GUIStyle.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace engine {

class Texture;

struct GUI {
    static Color color();
    static void SetColor(const Color& c);
    static Color backgroundColor();
    static void SetBackgroundColor(const Color& c);
    static Color contentColor();
    static void SetContentColor(const Color& c);
    static bool enabled();
    static void SetEnabled(bool value);
    static int depth();
    static void SetDepth(int value);
    // Set when a control changed something (a click) in this pass.
    static bool changed();
    static void SetChanged(bool value);
    static GUISkin& skin();
    static void SetSkin(const GUISkin& s);

    static void Label(const Rect& position, const GUIContent& content);
    static void Label(const Rect& position, const GUIContent& content, const GUIStyle& style);
    static void Box(const Rect& position, const GUIContent& content);
    static void Box(const Rect& position, const GUIContent& content, const GUIStyle& style);
    // True in the frame the pointer is released over the button it pressed.
    static bool Button(const Rect& position, const GUIContent& content);
    static bool Button(const Rect& position, const GUIContent& content, const GUIStyle& style);
    // Returns the new state.
    static bool Toggle(const Rect& position, bool value, const GUIContent& content);
    static bool Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style);
    // A missing texture logs an error and draws nothing.
    static void DrawTexture(const Rect& position, std::shared_ptr<Texture> image,
                            ScaleMode scaleMode = ScaleMode::StretchToFill, bool alphaBlend = true,
                            float imageAspect = 0);
    static void DrawTextureWithTexCoords(const Rect& position, std::shared_ptr<Texture> image, const Rect& texCoords,
                                         bool alphaBlend = true);

    // Later rectangles are relative to the group's corner until EndGroup.
    static void BeginGroup(const Rect& position);
    static void EndGroup();
};

struct GUIUtility {
    static int hotControl();
    // Screen pixels (origin bottom-left) to GUI coordinates and back.
    static Vector2 ScreenToGUIPoint(Vector2 screen);
    static Vector2 GUIToScreenPoint(Vector2 gui);
};

// The event of the pass. Headless there is one repaint pass per frame.
struct GUIEvent {
    enum class Type { Repaint = 7 };
    Type type = Type::Repaint;
    Vector2 mousePosition;  // GUI coordinates
    static GUIEvent current();
};

}  // namespace engine
