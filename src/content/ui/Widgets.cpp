/*
 * Small building blocks for UI trees: they create children, place them, give them images and text,
 * and make them clickable. Most return the object or component they worked on, so calls can be
 * nested, as in Layer, which stretches the child it has just made. Child is the common start of
 * the creating helpers and decides whether an object is made as a UI object or a plain one.
 */
#include "content/ui/Widgets.h"

#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace content::widgets {

// A plain object with a null parent stays at the root of the scene.
GameObject* Child(GameObject* parent, const std::string& name, Rect rect) {
    if (rect == Rect::UI) return ui::CreateUIObject(name, parent);
    GameObject* object = GameObject::Create(name);
    if (parent) object->transform()->SetParent(parent->transform());
    return object;
}

ui::Text* Label(GameObject* parent, const std::string& name, Rect rect, const std::string& text) {
    auto* label = Child(parent, name, rect)->AddComponent<ui::Text>();
    // Empty text is skipped, so the component keeps its initial text.
    if (!text.empty()) label->SetText(text);
    return label;
}

ui::Text* Label(GameObject* parent, const std::string& name, const std::string& text) {
    return Label(parent, name, Rect::Plain, text);
}

ui::Image* Picture(GameObject* parent, const std::string& name, Rect rect) {
    return Child(parent, name, rect)->AddComponent<ui::Image>();
}

// One point serves as both anchors and as pivot, so pos is the distance between the same point of
// parent and object. With anchor (0.5, 1), pos (0, -10) and size (200, 40), the object covers the
// strip from 10 to 50 units below the parent's top edge.
GameObject* Place(GameObject* object, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rect = ui::RectTransform::Of(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(pos);
    rect->SetSizeDelta(size);
    return object;
}

GameObject* Stretch(GameObject* object) {
    auto* rect = ui::RectTransform::Of(object);
    // Anchors in opposite corners with zero offsets make the rectangle equal to the parent's and
    // keep it so when the parent is resized. The offsets are measured from the anchors, so the
    // anchors are set first.
    rect->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    rect->SetOffsetMin(Vector2(0, 0));
    rect->SetOffsetMax(Vector2(0, 0));
    return object;
}

ui::CanvasScaler* ScaleAsTheHud(GameObject* canvas) {
    auto* scaler = canvas->AddComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(1280, 720);
    // A match of 1 scales by height alone: a 2400 by 1080 screen gives 1080 / 720 = 1.5, so the
    // canvas is 1600 by 720 units. Layouts can count on the height but not on the width.
    scaler->matchWidthOrHeight = 1;
    return scaler;
}

GameObject* Layer(GameObject* parent, const std::string& name) { return Stretch(Child(parent, name, Rect::UI)); }

GameObject* TopPanel(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    return Place(Child(parent, name, Rect::UI), {0.5f, 1}, pos, size);
}

GameObject* Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

ui::Image* Shape(GameObject* object, std::string_view sprite, const Color& colour) {
    auto* image = object->AddComponent<ui::Image>();
    image->SetSprite(ui::BuiltinSprites::Get(sprite));
    // Sliced drawing keeps the rounded corners at their size when the rectangle is stretched;
    // other sprites keep the image's default type.
    if (sprite == ui::BuiltinSprites::kRoundedRect || sprite == ui::BuiltinSprites::kRoundedFrame)
        image->type = ui::Image::Type::Sliced;
    image->SetColor(colour);
    return image;
}

ui::Image* Fill(GameObject* object, const Color& colour) { return Shape(object, ui::BuiltinSprites::kSquare, colour); }

void EnsureEventSystem() {
    // The search includes inactive objects, so a disabled event system also counts and no second
    // one is made beside it. Calling this repeatedly is harmless.
    if (FindObjectOfType<ui::EventSystem>(true)) return;
    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<ui::EventSystem>();
    events->AddComponent<ui::StandaloneInputModule>();
}

// Gives the object its own canvas, reusing one that is there, so a second call just changes the
// order.
GameObject* TakesClicks(GameObject* object, int sortingOrder) {
    auto* canvas = object->GetComponent<ui::Canvas>();
    if (!canvas) canvas = object->AddComponent<ui::Canvas>();
    // Without this a nested canvas follows its parent's sorting and the order below has no effect.
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
    // A nested canvas needs its own raycaster for its graphics to receive clicks.
    if (!object->GetComponent<ui::GraphicRaycaster>()) object->AddComponent<ui::GraphicRaycaster>();
    return object;
}

ui::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label,
                       std::function<void()> action) {
    GameObject* object = Child(parent, name);
    Shape(object, ui::BuiltinSprites::kRoundedRect, Color(0.1f, 0.1f, 0.1f, 0.7f));
    ui::Text* text = Label(object, "Text", label);
    Stretch(text->gameObject());
    text->alignment = ui::TextAnchor::MiddleCenter;
    auto* button = object->AddComponent<ui::Button>();
    // Calling an empty std::function throws, so an empty action is not added as a listener.
    if (action) button->onClick.AddListener(std::move(action));
    return button;
}

}  // namespace content::widgets
