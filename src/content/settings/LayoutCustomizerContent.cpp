/*
 * Builds the touch layout customizer in code: a stretched object with the customizer component, a
 * content object with the marks panel and the save, cancel and reset buttons, and a properties
 * window with sliders and arrows. The buttons and sliders do no work themselves; their callbacks
 * forward to the customizer or to the properties window through Ref handles that are tested first.
 * Marks come from a template named kLayoutMark, which AddLayoutCustomizer registers if it is not
 * there yet.
 */
#include "content/settings/LayoutCustomizerContent.h"

#include <string>

#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/input/layout/kx_LayoutCustomizer.h"
#include "player/input/layout/kx_LayoutCustomizerVantor.h"
#include "player/input/layout/kx_LayoutMark.h"
#include "player/input/layout/kx_LayoutPropertiesWindow.h"
#include "player/input/layout/kx_MarkUIFrame.h"

namespace content::settings {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::ui::RectTransform;
namespace L = Vantor::Addon::LayoutCustomizer;

namespace {

GameObject* Place(GameObject* go, Vector2 pos, Vector2 size) {
    auto* rt = RectTransform::Of(go);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

// Anchors on opposite corners make the rect follow its parent, and the zero size delta leaves no
// margin, so the object covers the parent at any screen size.
GameObject* Stretch(GameObject* go) {
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return go;
}

// The image on the button's own object is both background and touch target; the label has raycasts
// off so that it does not lie over that target.
engine::ui::Button* Button(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                           Vector2 size, std::function<void()> click) {
    GameObject* go = Place(engine::ui::CreateUIObject(name, parent), pos, size);
    go->AddComponent<engine::ui::Image>()->SetColor({0.15f, 0.15f, 0.15f, 0.95f});
    auto* button = go->AddComponent<engine::ui::Button>();
    auto* label = Place(engine::ui::CreateUIObject("Label", go), {0, 0}, size)->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->raycastTarget = false;
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    button->onClick.AddListener(std::move(click));
    return button;
}

// Sets no range here, so the slider starts with the component's own limits.
engine::ui::Slider* SliderRow(GameObject* parent, const std::string& name, Vector2 pos, std::function<void(float)> change) {
    GameObject* go = Place(engine::ui::CreateUIObject(name, parent), pos, {300, 30});
    go->AddComponent<engine::ui::Image>()->SetColor({0.3f, 0.3f, 0.3f, 1});
    auto* slider = go->AddComponent<engine::ui::Slider>();
    slider->onValueChanged.AddListener(std::move(change));
    return slider;
}

// The frame goes into the mark's coloredUI list and the green overlay into selectedUI. Both have
// raycasts off, so the faint root image stays the touch target. The overlay starts inactive, so a
// new mark looks unselected.
void BuildMark(GameObject& root) {
    Place(&root, {0, 0}, {100, 100});
    auto* fill = root.AddComponent<engine::ui::Image>();
    fill->SetColor({1, 1, 1, 0.15f});  // catches the finger
    auto* mark = root.AddComponent<L::kx_LayoutMark>();
    root.AddComponent<L::kx_MarkInput>();
    GameObject* frameObject = Stretch(engine::ui::CreateUIObject("Frame", &root));
    auto* frame = frameObject->AddComponent<L::kx_MarkUIFrame>();
    frame->raycastTarget = false;
    mark->coloredUI.emplace_back(frame);
    GameObject* selected = Stretch(engine::ui::CreateUIObject("Selected", &root));
    auto* glow = selected->AddComponent<engine::ui::Image>();
    glow->SetColor({0, 1, 0, 0.2f});
    glow->raycastTarget = false;
    selected->SetActive(false);
    mark->selectedUI.emplace_back(selected);
}

}  // namespace

void AddLayoutCustomizer(GameObject* root) {
    // The customizer is given the template by name, so that name has to be registered before a
    // mark can be made from it. The check keeps a second customizer from registering it again.
    if (!engine::Templates::Has(kLayoutMark)) RegisterLayoutTemplates();
    GameObject* go = Stretch(engine::ui::CreateUIObject("Layout Customizer", root));
    auto* customizer = go->AddComponent<kx_LayoutCustomizer>();
    customizer->markUITemplate = kLayoutMark;
    go->AddComponent<L::kx_LayoutCustomizerVantor>();
    Ref<kx_LayoutCustomizer> ref(customizer);

    GameObject* content = Stretch(engine::ui::CreateUIObject("Customizer Content", go));
    customizer->content = content;
    customizer->marksPanel = Stretch(engine::ui::CreateUIObject("Marks", content));
    Button(content, "Apply Layout", "Save", {0, 470}, {200, 70}, [ref] {
        if (ref) ref->ApplyModifications();
    });
    Button(content, "Cancel Layout", "Cancel", {-240, 470}, {200, 70}, [ref] {
        if (ref) ref->Cancel();
    });
    Button(content, "Reset Layout", "Reset All", {240, 470}, {200, 70}, [ref] {
        if (ref) ref->SetAllToDefault();
    });

    GameObject* windowObject = Place(engine::ui::CreateUIObject("Layout Properties", content), {0, 300}, {700, 220});
    auto* window = windowObject->AddComponent<L::kx_LayoutPropertiesWindow>();
    GameObject* panel = Place(engine::ui::CreateUIObject("Panel", windowObject), {0, 0}, {700, 220});
    panel->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0.8f});
    window->content = panel;
    GameObject* props = Place(engine::ui::CreateUIObject("Properties", panel), {0, 0}, {700, 220});
    window->propsWindow = props;
    Ref<L::kx_LayoutPropertiesWindow> windowRef(window);
    window->opacitySlider = SliderRow(props, "Opacity", {-150, 60}, [windowRef](float v) {
        if (windowRef) windowRef->OnOpacityChange(v);
    });
    window->sizeSlider = SliderRow(props, "Size", {-150, 0}, [windowRef](float v) {
        if (windowRef) windowRef->OnSizeChange(v);
    });
    // The number is the code passed to Move: 1 and -1 for right and left, 2 and -2 for up and
    // down. With x starting at 80 and growing by 70, the 60 wide arrows sit at 80, 150, 220 and
    // 290, with gaps of 10.
    const std::pair<const char*, int> arrows[] = {{"Left", -1}, {"Right", 1}, {"Up", 2}, {"Down", -2}};
    float x = 80;
    for (const auto& arrow : arrows) {
        const int direction = arrow.second;
        Button(props, arrow.first, arrow.first, {x, 30}, {60, 60}, [windowRef, direction] {
            if (windowRef) windowRef->Move(direction);
        });
        x += 70;
    }
    Button(props, "Reset Control", "Reset", {0, -70}, {160, 50}, [windowRef] {
        if (windowRef) windowRef->ResetLayout();
    });
    // A child of the panel and not of the properties object, so it stays in view when the
    // properties object alone is hidden.
    GameObject* toggle = Button(panel, "Toggle Properties", "...", {320, 80}, {50, 50}, [windowRef] {
        if (windowRef) windowRef->TogglePropsWindow();
    })->gameObject();
    window->visibilityImg = toggle->GetComponent<engine::ui::Image>();
    customizer->propertiesWindow = window;
    // Comes last, once the references are set. It switches off the content but leaves the object
    // that carries the customizer component active.
    content->SetActive(false);
}

void RegisterLayoutTemplates() {
    engine::Templates::Register(kLayoutMark, [](GameObject& root) {
        RectTransform::Of(&root);
        BuildMark(root);
    });
}

}  // namespace content::settings
