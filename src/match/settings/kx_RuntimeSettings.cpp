/*
 * Runs the settings screen's pages and its apply and revert actions. Opening a page goes through
 * one path that hides every window, shows the chosen one, refills its frame-rate dropdowns and
 * retitles the screen. Edits gather in the shared settings profile; applying stores that profile
 * and then puts it into effect, while reverting drops the unsaved edits and has the widgets reload
 * from it.
 */
#include "match/settings/kx_RuntimeSettings.h"

#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/types/SceneSingleton.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "match/settings/kx_FrameRateManager.h"
#include "match/settings/kx_SingleSettingsSlider.h"
#include "platform/text/TextCase.h"
#include "player/input/kx_InputUI.h"

namespace Vantor::Runtime::Settings {

namespace {
thread_local engine::Ref<kx_RuntimeSettings> t_instance;
}

kx_RuntimeSettings* kx_RuntimeSettings::Instance() { return FindCachedInScene(t_instance); }

void kx_RuntimeSettings::Awake() { ChangeWindow(defaultWindow); }

void kx_RuntimeSettings::ChangeWindow(int index) {
    // Every page is hidden and every tab made clickable before the index is checked. With three
    // windows, index 3 or -1 therefore leaves no page showing, while currentWindow and the title
    // keep their previous values.
    for (WindowUI& w : windows) {
        if (engine::GameObject* window = w.Window.get()) window->SetActive(false);
        if (engine::ui::Button* b = w.button.get()) b->SetInteractable(true);
    }
    if (index < 0 || index >= static_cast<int>(windows.size())) return;
    currentWindow = index;
    WindowUI& chosen = windows[static_cast<std::size_t>(index)];
    engine::GameObject* window = chosen.Window.get();
    if (window) window->SetActive(true);
    if (engine::ui::Button* b = chosen.button.get()) b->SetInteractable(false);
    if (window)
        for (kx_FrameRateManager* rates : window->GetComponentsInChildren<kx_FrameRateManager>(true)) rates->OnStart();
    engine::ui::Text* title = titleText.get();
    if (!title || !window) return;
    // The window object's name doubles as the localization key. Without a localization object the
    // name itself becomes the title: "Audio" turns into "audio" here and is shown as "AUDIO".
    const std::string key = engine::ToLower(window->name());
    std::string text = key;
    if (kx_Localization* localization = kx_Localization::Instance()) {
        localization->TryGetText(key, text);
        if (const auto* language = localization->GetCurrentLanguage(); language && language->Text.HasCustomFont())
            title->font = language->Text.CustomFont;
    }
    title->SetText(engine::ToUpper(text));
}

void kx_RuntimeSettings::ApplySettings() {
    if (kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings()) {
        profile->SaveSettings();
        profile->ApplySettings(kx_RuntimeSettingsProfile::ResolutionApplication::NoApply, true);
    }
    // The controls page is looked up separately because its bindings are applied through its own
    // object. One that is not yet initialized is skipped, here and in RevertAll.
    if (auto* controls = GetComponentInChildren<InputManager::kx_InputUI>(true); controls && controls->initialized)
        controls->ApplyChanges();
    kx_HudEvents::onResume.Raise();
}

void kx_RuntimeSettings::RevertAll() {
    // The selectors reload from the profile: first drop what was not stored, or
    // a setting never stored would reload its own edit.
    if (kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings()) profile->DiscardUnsavedChanges();
    for (kx_SingleSettingsBinding* selector : GetComponentsInChildren<kx_SingleSettingsBinding>(true)) selector->Revert();
    for (kx_SingleSettingsSlider* slider : GetComponentsInChildren<kx_SingleSettingsSlider>(true)) slider->Revert();
    if (auto* controls = GetComponentInChildren<InputManager::kx_InputUI>(true); controls && controls->initialized)
        controls->RevertChanges();
}

}  // namespace Vantor::Runtime::Settings
