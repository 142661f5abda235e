/*
 * Builds the rows the room forms share, each a 420 by 34 child object of the form. An option row
 * ties its two arrows to a selector component on the row and hands that component back, and a text
 * row does the same with its input field, so the caller can keep either in a field of its own
 * screen. No options are set here; the row starts with only its name and an unfilled value label.
 */
#include "content/lobby/FormRows.h"

#include "content/ui/Widgets.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

using Vantor::Runtime::Settings::kx_SingleSettingsBinding;

kx_SingleSettingsBinding* OptionRow(GameObject* form, const std::string& name, std::function<void(int)> changed) {
    GameObject* row = Child(form, name);
    ui::RectTransform::Of(row)->SetSizeDelta(Vector2(420, 34));
    Place(Label(row, "Name", name)->gameObject(), Vector2(0, 0.5f), Vector2(80, 0), Vector2(160, 30));
    auto* selector = row->AddComponent<kx_SingleSettingsBinding>();
    selector->optionTextTMP = Label(row, "Value");
    Place(selector->optionTextTMP.get()->gameObject(), Vector2(0.7f, 0.5f), Vector2(0, 0), Vector2(160, 30));
    // The arrows capture this Ref and test it on each click instead of holding the bare pointer.
    Ref<kx_SingleSettingsBinding> self(selector);
    Place(MakeButton(row, "Previous", "<", [self] {
              if (self) self.get()->ChangeOption(false);
          })->gameObject(),
          Vector2(0.45f, 0.5f), Vector2(0, 0), Vector2(30, 30));
    Place(MakeButton(row, "Next", ">", [self] {
              if (self) self.get()->ChangeOption(true);
          })->gameObject(),
          Vector2(1, 0.5f), Vector2(-16, 0), Vector2(30, 30));
    // An empty function is not registered, so a row built without a callback gets no listener
    // here.
    if (changed) selector->onChange.AddListener(std::move(changed));
    return selector;
}

ui::InputField* TextField(GameObject* form, const std::string& name) {
    GameObject* field = Child(form, name);
    ui::RectTransform::Of(field)->SetSizeDelta(Vector2(420, 34));
    widgets::Fill(field, Color(1, 1, 1, 0.1f));
    auto* input = field->AddComponent<ui::InputField>();
    input->SetTextComponent(Stretch(Label(field, "Text")->gameObject())->GetComponent<ui::Text>());
    return input;
}

}  // namespace content::lobby
