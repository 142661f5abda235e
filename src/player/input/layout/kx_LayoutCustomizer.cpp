/*
 * Keeps a list of registered controls and drives them through one editing session. Start loads the
 * stored setup and places the controls; ActiveCustomizer then prepares the marks, shows them and
 * records where they stand. A session ends through ApplyModifications, which rebuilds LayoutData
 * from the controls and saves it, or through Cancel, which places the controls from LayoutData
 * again. Both finish with SetActiveMarks(false) and, in the menu scene, a scene load. Controls are
 * held by reference and may be gone, so each walk over the list skips empty ones.
 */
#include "player/input/layout/kx_LayoutCustomizer.h"

#include <algorithm>
#include <exception>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "player/input/kx_PersitentButton.h"
#include "player/input/layout/kx_LayoutMark.h"
#include "player/input/layout/kx_LayoutPropertiesWindow.h"
#include "player/input/layout/kx_ModifiableLayout.h"

using namespace Vantor::Addon::LayoutCustomizer;

namespace {
thread_local engine::Ref<kx_LayoutCustomizer> t_instance;
}

const kx_LayoutCustomizerSettings& kx_LayoutCustomizerSettings::Instance() {
    static const kx_LayoutCustomizerSettings defaults;
    auto& assets = engine::Engine::Current().GetService<engine::AssetService>();
    // A missing asset and one that fails to load both give the defaults, so callers need no check
    // of their own.
    if (!assets.Exists(kAssetName)) return defaults;
    const auto loaded = assets.Load<kx_LayoutCustomizerSettings>(kAssetName);
    return loaded ? *loaded : defaults;
}

kx_LayoutCustomizer* kx_LayoutCustomizer::Instance() { return Vantor::FindCachedInScene(t_instance); }

void kx_LayoutCustomizer::Start() {
    LoadSetup();
    if (kx_LayoutPropertiesWindow* window = propertiesWindow.get()) window->Hide();
}

void kx_LayoutCustomizer::OnEnable() {
    // A listener id of 0 means not subscribed. The test keeps a second enable from adding a second
    // listener, whose id would overwrite the first and leave that one impossible to remove.
    if (deathListener_ != 0) return;
    deathListener_ = Vantor::kx_EventHandler::onLocalPlayerDeath.Add(this, [this] {
        if (!IsOpen) return;
        // Cleared before Cancel, so the customizer counts as closed even when Cancel throws
        // halfway. The exception is caught here so that it does not travel into the code raising
        // the death event.
        IsOpen = false;
        try {
            Cancel();
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("Closing the layout customizer at death failed: ") + e.what());
        }
    });
}

void kx_LayoutCustomizer::OnDisable() {
    if (deathListener_ != 0) Vantor::kx_EventHandler::onLocalPlayerDeath.Remove(deathListener_);
    deathListener_ = 0;
}

void kx_LayoutCustomizer::AddLayoutMarkInstance(Control* control) {
    kx_LayoutCustomizer* customizer = Instance();
    if (!customizer || !control) return;
    // Registering twice is harmless: a duplicate would make every walk handle the control twice.
    for (const auto& c : customizer->controls_)
        if (c.get() == control) return;
    customizer->controls_.emplace_back(control);
}

void kx_LayoutCustomizer::RemoveLayoutMarkInstance(Control* control) {
    kx_LayoutCustomizer* customizer = Instance();
    if (!customizer || !control) return;
    std::erase_if(customizer->controls_, [control](const engine::Ref<Control>& c) { return c.get() == control; });
}

bool kx_LayoutCustomizer::LoadLayoutDataFor(Control* control, LayoutRectData& data) {
    const kx_LayoutCustomizer* customizer = Instance();
    // Answers false until LoadSetup has run, so a control asking earlier gets nothing yet;
    // LoadSetup calls Init on the registered controls once the data is there. On false the
    // caller's data is left as it was.
    if (!customizer || !customizer->IsSetupLoaded || !control) return false;
    const LayoutRectData* stored = customizer->LayoutData.GetDataFor(control->layoutKey);
    if (!stored) return false;
    data = *stored;
    return true;
}

void kx_LayoutCustomizer::LoadSetup() {
    std::optional<LayoutSetupData> stored = LayoutSetupData::LoadSetup(setupKey);
    LayoutData = stored ? std::move(*stored) : LayoutSetupData{};
    // Set before the controls are initialised, since LoadLayoutDataFor refuses to answer while it
    // is false.
    IsSetupLoaded = true;
    // A control may unregister while it takes its place: walk a copy.
    const auto controls = controls_;
    for (const auto& c : controls)
        if (Control* control = c.get()) control->Init();
    if (engine::GameObject* go = content.get()) go->SetActive(false);
}

void kx_LayoutCustomizer::PrepareAllMarks() {
    const auto controls = controls_;
    for (const auto& c : controls)
        if (Control* control = c.get()) control->Prepare();
}

void kx_LayoutCustomizer::ActiveCustomizer() {
    // Marks are prepared first because SetActiveMarks styles only the marks that already exist.
    // Placements are fetched last, once the marks are active.
    PrepareAllMarks();
    if (kx_LayoutPropertiesWindow* window = propertiesWindow.get()) window->Hide();
    SetActiveMarks(true);
    FetchMarksPlacements();
}

void kx_LayoutCustomizer::SetActiveMarks(bool active) {
    if (active) {
        // The open and close listeners run before IsOpen and the content change, so a listener
        // that reads IsOpen still sees the state being left.
        if (onOpen) onOpen();
        onOpenEvent.Invoke();
    } else {
        if (onClose) onClose();
        onCloseEvent.Invoke();
    }
    IsOpen = active;
    if (engine::GameObject* go = content.get()) go->SetActive(active);
    const engine::Color white = engine::Color::white();
    for (const auto& c : controls_) {
        Control* control = c.get();
        if (!control) continue;
        control->SetActiveMark(active);
        if (Mark* mark = control->LayoutMark()) {
            mark->SetActiveSectionUI(false);
            mark->ChangeColor(white);
        }
    }
}

void kx_LayoutCustomizer::FetchMarksPlacements() {
    for (const auto& c : controls_)
        if (Control* control = c.get()) control->FetchPlacement();
}

void kx_LayoutCustomizer::OnMarkSelected(Mark* mark) {
    const engine::Color white = engine::Color::white();
    // Every mark is cleared before the chosen one is lit, so at most one looks selected. A null
    // mark therefore just clears the selection look and leaves the properties window alone.
    for (const auto& c : controls_)
        if (Control* control = c.get())
            if (Mark* other = control->LayoutMark()) {
                other->SetActiveSectionUI(false);
                other->ChangeColor(white);
            }
    if (!mark) return;
    mark->SetActiveSectionUI(true);
    mark->ChangeColor(kx_LayoutCustomizerSettings::Instance().markSelectedColor);
    if (kx_LayoutPropertiesWindow* window = propertiesWindow.get()) {
        // The window is filled before it is shown, so it appears with this control's values.
        window->PrepareForLayout(mark->LayoutEntity.get());
        window->Show();
    }
}

void kx_LayoutCustomizer::ApplyModifications() {
    // Starts from an empty setup because AddData refuses a key that is already present: with the
    // old entries kept, the new placements would be dropped. For the same reason, of two controls
    // sharing a key only the first is stored.
    LayoutData = LayoutSetupData{};
    for (const auto& c : controls_) {
        Control* control = c.get();
        if (!control) continue;
        // The cached placement must be refreshed before AddData stores it, or the save would hold
        // the position from before the edit.
        control->FetchPlacement();
        LayoutData.AddData(*control);
        if (auto* button = control->GetComponent<Vantor::Mobile::kx_PersitentButton>()) button->FetchOrigin();
    }
    // Saved before the listeners run, so they can already read the new setup from storage.
    LayoutSetupData::SaveFor(setupKey, LayoutData);
    onChangesAppliedEvent.Invoke();
    if (onChangesApplied) onChangesApplied();
    SetActiveMarks(false);
    LoadMainScene();
}

void kx_LayoutCustomizer::Cancel() {
    // The reset leaves LayoutData alone, so Init still has the setup that was last loaded or
    // applied.
    ResetModifications();
    // Back to what was loaded (the saved layout), not to the designed placements.
    for (const auto& c : controls_)
        if (Control* control = c.get()) control->Init();
    SetActiveMarks(false);
    LoadMainScene();
}

void kx_LayoutCustomizer::ResetModifications() {
    for (const auto& c : controls_)
        if (Control* control = c.get()) control->ResetToOriginal();
}

void kx_LayoutCustomizer::SetAllToDefault() {
    ResetModifications();
    // The sliders do not follow a reset by themselves, so the window is refilled for the selected
    // control. Nothing is stored until ApplyModifications.
    if (kx_LayoutPropertiesWindow* window = propertiesWindow.get())
        if (Control* current = window->currentControl()) window->PrepareForLayout(current);
}

void kx_LayoutCustomizer::LoadMainScene() {
    // In other scenes, such as a match, closing the customizer stays where it is.
    if (engine::SceneManager::GetActiveScene().name() != "MainMenu") return;
    // The menu's path names the registered scene "MainMenu".
    const std::string path = kMainMenuPath;
    // "Vantor/Scenes/MainMenu" has its last slash at index 13, so the name starts at 14 and reads
    // "MainMenu".
    engine::SceneManager::LoadScene(path.substr(path.find_last_of('/') + 1));
}
