/*
 * Builds the settings screen in code and registers it as a template. Build puts one
 * kx_RuntimeSettings on the root, and each tab adds a window to that component's list and then
 * fills it with rows. A row carries a binding component that knows its setting by key; its arrows
 * or slider call the binding through a Ref handle, while Apply and Revert at the bottom call the
 * screen component. Rows whose value is handled by another component have their key cleared and
 * pass changes on through onChange. The first tab is opened last, when the window list is
 * complete.
 */
#include "content/settings/SettingsScreen.h"

#include "content/settings/ControlsPage.h"

#include <string>
#include <vector>

#include "match/hud/kx_CameraViewUISetting.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "match/settings/kx_FrameRateManager.h"
#include "match/settings/kx_ResolutionSettings.h"
#include "match/settings/kx_RuntimeSettings.h"
#include "match/settings/kx_SingleSettingsSlider.h"
#include "match/settings/zt_CustomSensitivity.h"
#include "player/input/layout/kx_LayoutCustomizerVantor.h"
#include "player/input/zt_ControlGuide.h"
#include "platform/app/Display.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace content::settings {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::ui::RectTransform;
namespace S = Vantor::Runtime::Settings;

namespace {

// Rows are placed from the window's centre: row n is at 330 - 54 * n, and a row is 52 high, which
// leaves a gap of 2. Row 13 lands at -372 with its lower edge at -398, just inside a window 800
// high, so a row 14 would fall outside.
constexpr float kTop = 330;
constexpr float kRowStep = 54;

GameObject* Place(GameObject* go, Vector2 pos, Vector2 size) {
    auto* rt = RectTransform::Of(go);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

engine::ui::Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                        Vector2 size = {320, 50}) {
    GameObject* go = Place(engine::ui::CreateUIObject(name, parent), pos, size);
    auto* label = go->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->raycastTarget = false;
    label->fontSize = 24;
    return label;
}

// The label is given the button's full size so that centring its text also centres it on the
// button.
engine::ui::Button* Button(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                           Vector2 size = {60, 50}) {
    GameObject* go = Place(engine::ui::CreateUIObject(name, parent), pos, size);
    go->AddComponent<engine::ui::Image>()->SetColor({0.2f, 0.2f, 0.2f, 0.9f});
    auto* button = go->AddComponent<engine::ui::Button>();
    Label(go, "Label", text, {0, 0}, size)->alignment = engine::ui::TextAnchor::MiddleCenter;
    return button;
}

GameObject* Row(GameObject* window, const std::string& name, int index, const std::string& title) {
    GameObject* row = Place(engine::ui::CreateUIObject(name, window), {0, kTop - kRowStep * index}, {900, 52});
    Label(row, "Name", title, {-280, 0});
    return row;
}

// An option selector row: name, "<", the option, ">".
S::kx_SingleSettingsBinding* Selector(GameObject* window, const std::string& setting, int index,
                                      std::vector<std::string> options = {"Disable", "Enable"},
                                      const std::string& title = {}) {
    // The setting string serves as object name, as key and, when no title is given, as the visible
    // title. To reword a row, pass a title; changing the setting string would bind the row to
    // another key.
    GameObject* row = Row(window, setting, index, title.empty() ? setting : title);
    auto* selector = row->AddComponent<S::kx_SingleSettingsBinding>();
    selector->SettingKeyName = setting;
    selector->optionsNames = std::move(options);
    selector->autoUpperCase = true;
    // The value text spans 30 to 270, so it meets the 60 wide arrows centred at 0 and 300 exactly.
    // It starts empty because the text is left to the binding, which is why the label is handed
    // over here.
    selector->optionTextTMP = Label(row, "Value", "", {150, 0}, {240, 50});
    selector->optionTextTMP->alignment = engine::ui::TextAnchor::MiddleCenter;
    Ref<S::kx_SingleSettingsBinding> ref(selector);
    Button(row, "Previous", "<", {0, 0})->onClick.AddListener([ref] {
        if (ref) ref->ChangeOption(false);
    });
    Button(row, "Next", ">", {300, 0})->onClick.AddListener([ref] {
        if (ref) ref->ChangeOption(true);
    });
    return selector;
}

// The format and multiplier concern the displayed text; the slider itself works in the range min
// to max. The default format shows up to two decimals, so 1.5 reads as 1.5 and 2 as 2.
S::kx_SingleSettingsSlider* SliderRow(GameObject* window, const std::string& setting, int index, float min, float max,
                                      const std::string& format = "{0:0.##}", float multiplier = 1) {
    GameObject* row = Row(window, setting, index, setting);
    auto* binding = row->AddComponent<S::kx_SingleSettingsSlider>();
    binding->SettingKeyName = setting;
    binding->valueFormat = format;
    binding->displayMultiplier = multiplier;
    GameObject* sliderObject = Place(engine::ui::CreateUIObject("Slider", row), {120, 0}, {300, 30});
    sliderObject->AddComponent<engine::ui::Image>()->SetColor({0.3f, 0.3f, 0.3f, 1});
    auto* slider = sliderObject->AddComponent<engine::ui::Slider>();
    // The range is set before the listener is added, so a value change caused by the new limits
    // does not reach UpdateValue while the row is still being built.
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    binding->slider = slider;
    binding->valueText = Label(row, "Value", "", {340, 0}, {120, 50});
    Ref<S::kx_SingleSettingsSlider> ref(binding);
    slider->onValueChanged.AddListener([ref](float v) {
        if (ref) ref->UpdateValue(v);
    });
    return binding;
}

// The tab number does two jobs: it places the button and is the index given to ChangeWindow.
// Windows are appended to the list, so calls must be made in rising tab order from 0, or a button
// would open the wrong window. Tabs are 240 apart and 220 wide: tab 0 is at -600 and tab 5 at 600.
GameObject* Window(GameObject* root, S::kx_RuntimeSettings* screen, const std::string& name, int tab) {
    GameObject* window = Place(engine::ui::CreateUIObject(name, root), {0, -40}, {1000, 800});
    auto* button = Button(root, name + " Tab", name, {-600 + 240.0f * static_cast<float>(tab), 460}, {220, 60});
    Ref<S::kx_RuntimeSettings> ref(screen);
    button->onClick.AddListener([ref, tab] {
        if (ref) ref->ChangeWindow(tab);
    });
    screen->windows.push_back({window, button});
    return window;
}

void BuildGraphics(GameObject* window) {
    // The choices come from the engine's own quality levels, so the row follows that list without
    // a change here.
    Selector(window, "Quality", 0, engine::QualitySettings::names());
    Selector(window, "Anisotropic", 1, {"Disable", "Enable", "Forced"});
    Selector(window, "Antialiasing", 2);
    Selector(window, "CrAberration", 3, {"Disable", "Enable"}, "Chromatic Aberration");
    Selector(window, "Bloom", 4);
    Selector(window, "SSAO", 5, {"Disable", "Enable"}, "Ambient Occlusion");
    Selector(window, "MotionBlur", 6, {"Disable", "Enable"}, "Motion Blur");
}

void BuildAudio(GameObject* window) {
    Selector(window, "Audio", 0);
    // The slider runs from 0 to 1 and the multiplier of 100 turns it into a percentage: 0.75 reads
    // as 75%.
    SliderRow(window, "Volume", 1, 0, 1, "{0:0}%", 100);
    SliderRow(window, "Music Volume", 2, 0, 1, "{0:0}%", 100);
}

void BuildGameplay(GameObject* window) {
    SliderRow(window, "FOV", 0, 50, 90, "{0:0}");
    SliderRow(window, "Weapon FOV", 1, 40, 70, "{0:0}");
    SliderRow(window, "Sensitivity", 2, 0.1f, 10);
    Selector(window, "MouseH Invert", 3);
    Selector(window, "MouseV Invert", 4);
    Selector(window, "Gyroscope", 5);
    Selector(window, "Gyroscope Type", 6, {"Always", "Aiming"});
    Selector(window, "Aim Assist", 7);
    Selector(window, "Enable Weapon Inspection", 8, {"Disable", "Enable"}, "Inspection Button");
    Selector(window, "Enable Prone", 9, {"Disable", "Enable"}, "Prone Button");
    Selector(window, "Enable Ping", 10, {"Disable", "Enable"}, "Ping Button");

    // The finer sensitivities only while custom sensitivity is on.
    GameObject* custom = Row(window, "Custom Sensitivity", 11, "Custom Sensitivity");
    // This row is put together by hand because its arrows drive zt_CustomSensitivity, which has
    // its own ChangeOption, and not a settings binding. The positions repeat those of Selector so
    // that the row lines up with the others.
    auto* toggle = custom->AddComponent<S::zt_CustomSensitivity>();
    toggle->title = Label(custom, "Value", "", {150, 0}, {240, 50});
    Ref<S::zt_CustomSensitivity> ref(toggle);
    Button(custom, "Previous", "<", {0, 0})->onClick.AddListener([ref] {
        if (ref) ref->ChangeOption(false);
    });
    Button(custom, "Next", ">", {300, 0})->onClick.AddListener([ref] {
        if (ref) ref->ChangeOption(true);
    });
    // The holder has the window's size and sits at its centre, so rows 12 and 13 inside it fall
    // where they would if they were direct children of the window. Grouping them lets the toggle
    // switch both with the single object in toEnable.
    GameObject* fine = Place(engine::ui::CreateUIObject("Custom Sensitivities", window), {0, 0}, {1000, 800});
    SliderRow(fine, "Aim Sensitivity", 12, 0.1f, 2);
    SliderRow(fine, "Gyro Sensitivity", 13, 0.1f, 3);
    toggle->toEnable = {fine};
}

void BuildDisplay(GameObject* window) {
    // The option list is left empty, to be filled by the component that settingsBinding ties to
    // this selector. The same component class serves the resolution row, with settingType telling
    // the two apart.
    auto* mode = Selector(window, "Display Mode", 0, {});
    mode->SettingKeyName.clear();  // the page below writes it
    auto* modePage = mode->gameObject()->AddComponent<S::kx_ResolutionSettings>();
    modePage->settingType = S::kx_ResolutionSettings::SettingType::DisplayMode;
    modePage->settingsBinding = mode;
    auto* resolution = Selector(window, "Resolution", 1, {});
    // Cleared for the same reason as in the display mode row: the choice goes through onChange to
    // OnChangeResolution and not to a setting named after the row.
    resolution->SettingKeyName.clear();
    auto* resolutionPage = resolution->gameObject()->AddComponent<S::kx_ResolutionSettings>();
    resolutionPage->settingType = S::kx_ResolutionSettings::SettingType::Resolution;
    resolutionPage->settingsBinding = resolution;
    Ref<S::kx_ResolutionSettings> modeRef(modePage), resolutionRef(resolutionPage);
    mode->onChange.AddListener([modeRef](int id) {
        if (modeRef) modeRef->OnChangeDisplayMode(id);
    });
    resolution->onChange.AddListener([resolutionRef](int id) {
        if (resolutionRef) resolutionRef->OnChangeResolution(id);
    });

    // A dropdown replaces the arrows here. Its caption is a child label that must be handed over
    // explicitly, and the manager gets the dropdown before the listener passes it the chosen
    // index.
    GameObject* rateRow = Row(window, "Frame Rate", 2, "Frame Rate");
    GameObject* dropdownObject = Place(engine::ui::CreateUIObject("Dropdown", rateRow), {150, 0}, {240, 50});
    dropdownObject->AddComponent<engine::ui::Image>();
    auto* dropdown = dropdownObject->AddComponent<engine::ui::Dropdown>();
    dropdown->SetCaptionText(Label(dropdownObject, "Caption", "", {0, 0}, {240, 50}));
    auto* rates = rateRow->AddComponent<S::kx_FrameRateManager>();
    rates->optionDropdown = dropdown;
    Ref<S::kx_FrameRateManager> ratesRef(rates);
    dropdown->onValueChanged.AddListener([ratesRef](int index) {
        if (ratesRef) ratesRef->OnChange(index);
    });
    Selector(window, "Show Frame Rate", 3);
    Selector(window, "Show Ping", 4);

    // The match's camera view: a plain selector (no stored setting) whose choice the option keeps for the run;
    // a build with a single view hides the row.
    auto* view = Selector(window, "Camera View", 5, {"First Person", "Third Person"});
    // Without a key the selector has no setting of its own, so the listener below is what carries
    // the chosen index to the option component.
    view->SettingKeyName.clear();
    auto* option = view->gameObject()->AddComponent<Vantor::kx_CameraViewUISetting>();
    option->settingsBinding = view;
    Ref<Vantor::kx_CameraViewUISetting> optionRef(option);
    view->onChange.AddListener([optionRef](int value) {
        if (optionRef) optionRef->OnChange(value);
    });
}

// The touch layout: a button that opens the customizer, and the key guide.
void BuildLayoutPage(GameObject* window) {
    // The opener component lives on the button's own object, and the click is forwarded to its
    // OnClick; this page holds no reference to the customizer.
    auto* button = Button(window, "Customize Controls", "Customize Controls", {0, 300}, {400, 70});
    auto* opener = button->gameObject()->AddComponent<Vantor::Addon::LayoutCustomizer::kx_CustomizeLayoutButton>();
    Ref<Vantor::Addon::LayoutCustomizer::kx_CustomizeLayoutButton> ref(opener);
    button->onClick.AddListener([ref] {
        if (ref) ref->OnClick();
    });
    GameObject* guideObject = Place(engine::ui::CreateUIObject("Control Guide", window), {0, -60}, {700, 500});
    auto* guide = guideObject->AddComponent<Vantor::zt_ControlGuide>();
    guide->guideText = guideObject->AddComponent<engine::ui::Text>();
    guide->guideText->fontSize = 22;
    // The guide is for reading only, so its large text area must not catch taps.
    guide->guideText->raycastTarget = false;
}

// Order matters here. The screen component is created first because Window appends to its list,
// and the windows follow in tab order. Both bottom buttons share one handle to the screen, so a
// click after it is gone does nothing.
void Build(GameObject& root) {
    auto* rootRect = RectTransform::Of(&root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});
    auto* screen = root.AddComponent<S::kx_RuntimeSettings>();
    screen->titleText = Label(&root, "Title", "", {0, 400}, {600, 50});
    BuildGraphics(Window(&root, screen, "Graphics", 0));
    BuildAudio(Window(&root, screen, "Audio", 1));
    BuildGameplay(Window(&root, screen, "Gameplay", 2));
    BuildDisplay(Window(&root, screen, "Display", 3));
    // Passing true lets the page hide itself on phones. Its window is still added to the list as
    // number 4, so the layout window keeps index 5.
    BuildControlsPage(Window(&root, screen, "Controls", 4), true);
    BuildLayoutPage(Window(&root, screen, "Layout", 5));
    Ref<S::kx_RuntimeSettings> ref(screen);
    Button(&root, "Apply", "Apply", {300, -470}, {220, 60})->onClick.AddListener([ref] {
        if (ref) ref->ApplySettings();
    });
    Button(&root, "Revert", "Revert", {-300, -470}, {220, 60})->onClick.AddListener([ref] {
        if (ref) ref->RevertAll();
    });
    // Has to follow the last Window call, since the default index refers to the finished list.
    screen->ChangeWindow(screen->defaultWindow);
}

}  // namespace

// Registers the input templates along with the screen, so one call makes both the controls page's
// row template and the screen available by name.
void RegisterTemplates() {
    RegisterInputTemplates();
    engine::Templates::Register(kSettingsScreen, [](GameObject& root) {
        RectTransform::Of(&root);
        Build(root);
    });
}

}  // namespace content::settings
