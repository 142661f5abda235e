/*
 * Composes the general helpers of Widgets.cpp into captions, input fields and buttons for forms,
 * and places each by kCentre. The functions return the component, so the caller can go on setting
 * it up or read it later.
 */
#include "content/ui/FormWidgets.h"

#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace content::widgets {

namespace {
// Place uses this as both anchor and pivot, so an offset of (0, -50) puts a widget's centre 50
// units below its parent's centre.
const engine::Vector2 kCentre(0.5f, 0.5f);
}

engine::ui::Text* FormCaption(engine::GameObject* parent, const std::string& name, const std::string& text,
                              engine::Vector2 pos, engine::Vector2 size) {
    engine::ui::Text* label = Label(parent, name, Rect::UI, text);
    Place(label->gameObject(), kCentre, pos, size);
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    return label;
}

engine::ui::InputField* FormInput(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, bool secret,
                                  engine::Vector2 size) {
    engine::GameObject* field = Place(Child(parent, name, Rect::UI), kCentre, pos, size);
    Fill(field, engine::Color(1, 1, 1, 0.12f));
    auto* input = field->AddComponent<engine::ui::InputField>();
    // The typed text needs its own Text object; stretched, it follows whatever size the field was
    // given.
    input->SetTextComponent(Stretch(Label(field, "Text", Rect::UI)->gameObject())->GetComponent<engine::ui::Text>());
    if (secret) input->SetContentType(engine::ui::InputField::ContentType::Password);
    return input;
}

engine::ui::Button* FormButton(engine::GameObject* parent, const std::string& name, const std::string& text,
                               engine::Vector2 pos, std::function<void()> action, engine::Vector2 size) {
    // The action is moved on, and an empty one leaves the button without a listener.
    engine::ui::Button* button = MakeButton(parent, name, text, std::move(action));
    Place(button->gameObject(), kCentre, pos, size);
    return button;
}

}  // namespace content::widgets
