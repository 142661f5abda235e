/*
 * Switches groups of on-screen controls on and off. Callers use the static ShowLayers and
 * HideLayers with a bit mask, which reach the scene's instance and end in SetActiveLayers; button
 * groups are chosen separately by index. While enabled, the object also listens for settings
 * changes and updates three optional icons from the runtime profile.
 */
#include "player/input/kx_MobileButtonLayers.h"

#include "foundation/config/ModeRules.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/types/SceneSingleton.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "platform/core/Log.h"

namespace Vantor::Mobile {

namespace {
// Cached reference behind Instance(); being thread_local, each thread has its own.
thread_local engine::Ref<kx_MobileButtonLayers> t_instance;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* o = go.get()) o->SetActive(active);
}
// True when the whole flag is in the mask: mask 5 (MovementButtons and WeaponButtons) has 4 but
// not 2. The zero test is needed because a flag of 0 would otherwise match every mask.
bool Has(MobileButtonsLayers mask, MobileButtonsLayers flag) {
    const auto value = static_cast<std::int32_t>(flag);
    return value != 0 && (static_cast<std::int32_t>(mask) & value) == value;
}
}  // namespace

kx_MobileButtonLayers* kx_MobileButtonLayers::Instance() { return FindCachedInScene(t_instance); }

// Does nothing when there is no instance, so callers need no check of their own.
void kx_MobileButtonLayers::ShowLayers(MobileButtonsLayers layers) {
    if (kx_MobileButtonLayers* layer = Instance()) layer->SetActiveLayers(true, layers);
}

void kx_MobileButtonLayers::HideLayers(MobileButtonsLayers layers) {
    if (kx_MobileButtonLayers* layer = Instance()) layer->SetActiveLayers(false, layers);
}

// The tests are independent, so one call can switch several groups, and groups outside the mask
// keep their state.
void kx_MobileButtonLayers::SetActiveLayers(bool active, MobileButtonsLayers layers) {
    if (Has(layers, MobileButtonsLayers::MovementJoystick)) SetActive(movementJoystick, active);
    if (Has(layers, MobileButtonsLayers::Chat)) SetActive(chatButton, active);
    if (Has(layers, MobileButtonsLayers::Voice)) SetActive(voiceButton, active);
    if (Has(layers, MobileButtonsLayers::Kits)) SetActive(kitsButton, active);
    if (Has(layers, MobileButtonsLayers::WeaponSelector)) SetActive(weaponSelector, active);
    if (Has(layers, MobileButtonsLayers::MovementButtons))
        for (const auto& go : movementButtons) SetActive(go, active);
    if (Has(layers, MobileButtonsLayers::WeaponButtons))
        for (const auto& go : weaponButtons) SetActive(go, active);
}

void kx_MobileButtonLayers::SetActiveButtonGroup(int groupID) {
    // Checked before anything is hidden, so a bad index cannot leave the player without buttons.
    // It also keeps a negative value from reaching the cast to size_t below.
    if (groupID < 0 || groupID >= static_cast<int>(buttonGroups.size())) {
        engine::Debug::LogWarningFormat("There is no button group {0} ({1} groups); the groups stay as they are.",
                                        groupID, buttonGroups.size());
        return;
    }
    for (const auto& go : buttonGroups) SetActive(go, false);
    // Comes after the loop, which hides the chosen group along with the others.
    SetActive(buttonGroups[static_cast<std::size_t>(groupID)], true);
}

void kx_MobileButtonLayers::EnableJetpackIcon(bool enable) { SetActive(jetpackIcon, enable); }
void kx_MobileButtonLayers::EnableInspectionIcon(bool enable) { SetActive(weaponInspectionIcon, enable); }

void kx_MobileButtonLayers::ChatController() {
    if (engine::GameObject* o = chatOptions.get()) o->SetActive(!o->activeSelf());
}

void kx_MobileButtonLayers::OnEnable() {
    kx_Behaviour::OnEnable();
    // 0 means not registered. The test prevents a second registration, which would run the handler
    // twice per change and lose the first id.
    if (settingsListener_ == 0)
        settingsListener_ = kx_EventHandler::onGameSettingsChange.Add(this, [this] { OnSettingsChange(); });
}

void kx_MobileButtonLayers::OnDisable() {
    kx_Behaviour::OnDisable();
    // The listener captures this, so it must not outlive the enabled object; resetting the id lets
    // the next OnEnable register again.
    if (settingsListener_ != 0) kx_EventHandler::onGameSettingsChange.Remove(settingsListener_);
    settingsListener_ = 0;
}

void kx_MobileButtonLayers::OnSettingsChange() {
    if (const kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance(); spectator && spectator->isActive())
        return;
    if (RulesOf(GetGameModeUpdated()).guidedControls) return;
    const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    if (!profile) return;
    const std::pair<const ObjectRef*, const char*> icons[] = {
        {&weaponInspectionIcon, "Enable Weapon Inspection"}, {&proneIcon, "Enable Prone"}, {&pingIcon, "Enable Ping"}};
    // Overrides whatever EnableInspectionIcon set before: the latest call decides whether that
    // icon shows. The jetpack icon is not driven by settings here.
    for (const auto& [icon, setting] : icons)
        if (engine::GameObject* o = icon->get()) o->SetActive(profile->GetBool(setting));
}

}  // namespace Vantor::Mobile
