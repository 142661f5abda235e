/*
 * Drives the on-screen prompt that names an input and what it does. Static calls and the
 * onInteractionPrompt event find the scene's prompt through Instance() and do nothing when there
 * is none. Show stores the description and the click callback; the description later decides
 * whether a request to change visibility is meant for the prompt now showing.
 */
#include "match/hud/kx_InputInteractionIndicator.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/core/GameObject.h"
#include "platform/text/TextCase.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_InputInteractionIndicator> t_instance;
}

kx_InputInteractionIndicator* kx_InputInteractionIndicator::Instance() { return FindCachedInScene(t_instance); }

void kx_InputInteractionIndicator::ShowIndication(const std::string& inputName, const std::string& description,
                                                  std::function<void()> clickCallback) {
    if (kx_InputInteractionIndicator* prompt = Instance()) prompt->Show(inputName, description, std::move(clickCallback));
}

void kx_InputInteractionIndicator::SetActive(bool active) {
    if (kx_InputInteractionIndicator* prompt = Instance()) prompt->SetContentActive(active);
}

void kx_InputInteractionIndicator::SetActiveIfSame(bool active, const std::string& description) {
    kx_InputInteractionIndicator* prompt = Instance();
    // A caller can only affect its own prompt: if another description has replaced it, the request
    // is dropped. Case is ignored, so "Open Door" matches "open door".
    if (!prompt || engine::ToLower(prompt->description_) != engine::ToLower(description)) return;
    prompt->SetContentActive(active);
}

void kx_InputInteractionIndicator::Show(const std::string& inputName, const std::string& description,
                                        std::function<void()> callback) {
    // Kept as given, since the label may hold an upper-case form.
    description_ = description;
    if (engine::ui::Text* label = inputNameText.get()) label->SetText(engine::ToUpper(inputName));
    if (engine::ui::Text* label = descriptionText.get())
        label->SetText(forceUpperCase ? engine::ToUpper(description) : description);
    onClickCallback = std::move(callback);
    SetContentActive(true);
}

void kx_InputInteractionIndicator::SetContentActive(bool active) {
    if (engine::GameObject* go = content.get()) go->SetActive(active);
}

bool kx_InputInteractionIndicator::isShown() const {
    const engine::GameObject* go = content.get();
    return go && go->activeSelf();
}

void kx_InputInteractionIndicator::OnClick() {
    // Prompts may come without a callback, and calling an empty std::function throws.
    if (onClickCallback) onClickCallback();
}

void kx_InputInteractionIndicator::Awake() {
    // For the prompt's whole life, as the class-level calls reach it shown or not.
    kx_HudEvents::onInteractionPrompt.Add(this, [this](bool show, const std::string& input, const std::string& description) {
        // Each prompt object subscribes, so only the one Instance() returns may answer; otherwise
        // two of them would handle the same event twice.
        if (Instance() != this) return;
        if (show)
            ShowIndication(input, description);
        else
            SetActiveIfSame(false, description);
    });
}

void kx_InputInteractionIndicator::OnEnable() {
    // Death hides the content but leaves the component enabled, so a later Show works as usual.
    // The handler captures this and is removed in OnDisable, which also prevents a second copy on
    // the next enable.
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { SetContentActive(false); });
}

void kx_InputInteractionIndicator::OnDisable() { kx_EventHandler::onLocalPlayerDeath.RemoveAll(this); }

}  // namespace Vantor
