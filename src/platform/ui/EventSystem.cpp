/*
 * Drives UI input once per frame: the current event system updates its modules, chooses one and
 * lets it process. The selection is kept here and changes through SetSelectedGameObject, which
 * tells the old and the new object. RaycastAll gathers the hits of all active raycasters into one
 * sorted list.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/BaseInputModule.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/UIService.h"

namespace engine::ui {

BaseInputModule* BaseEventData::currentInputModule() const {
    return eventSystem_ ? eventSystem_->currentInputModule() : nullptr;
}

GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}

EventSystem* EventSystem::current() {
    UIService* s = UIService::Find();
    return s ? s->currentEventSystem() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* eventData) {
    // A select or deselect handler that selects something else ends up here; its request is logged
    // and dropped, so the two events of one change are never interleaved with another.
    if (selecting_) {
        Debug::LogError("Attempting to select " + (go ? go->name() : std::string("nothing")) +
                        " while already selecting an object.");
        return;
    }
    if (go == selected_.get()) return;
    selecting_ = true;
    BaseEventData local(this);
    BaseEventData& data = eventData ? *eventData : local;
    GameObject* old = selected_.get();
    // Stored before either event goes out, so the deselect handler already sees the new object as
    // selected.
    selected_ = go;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
    // Read again from the reference, since the deselect handler may have destroyed the new object.
    if (selected_) ExecuteEvents::Execute<ISelectHandler>(selected_.get(), data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::UpdateModules() {
    std::vector<BaseInputModule*> modules;
    for (BaseInputModule* m : GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled() && m->IsModuleSupported()) modules.push_back(m);
    BaseInputModule* chosen = nullptr;
    // With several modules asking, the first in component order wins.
    for (BaseInputModule* m : modules)
        if (m->ShouldActivateModule()) {
            chosen = m;
            break;
        }
    BaseInputModule* now = currentModule_.get();
    if (!chosen) {
        // Keep the running module while it is usable; otherwise take the first.
        if (now && std::find(modules.begin(), modules.end(), now) != modules.end()) return;
        chosen = modules.empty() ? nullptr : modules.front();
    }
    if (chosen == now) return;
    // The old module is still the current one while it deactivates, and the new one already is
    // while it activates.
    if (now) now->DeactivateModule();
    currentModule_ = chosen;
    if (chosen) chosen->ActivateModule();
}

void EventSystem::Update() {
    if (current() != this) return;
    // Runs on modules that are not chosen too, ahead of the choice, so they can take note of input
    // before being asked whether to activate.
    for (BaseInputModule* m : GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled()) m->UpdateModule();
    UpdateModules();
    if (BaseInputModule* m = currentModule_.get()) m->Process();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    UIService& service = UIService::Get();
    for (BaseRaycaster* r : service.raycasters())
        if (r->isActiveAndEnabled()) r->Raycast(eventData, results);
    // Depth is a draw order within one canvas, so it is compared only between hits of the same
    // raycaster; hits of different raycasters go by their priorities and then by distance. A
    // stable sort keeps full ties in the order they were found.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        const int pa = a.module ? a.module->sortOrderPriority() : 0;
        const int pb = b.module ? b.module->sortOrderPriority() : 0;
        if (pa != pb) return pa > pb;
        if (a.module.get() != b.module.get()) {
            const int ra = a.module ? a.module->renderOrderPriority() : 0;
            const int rb = b.module ? b.module->renderOrderPriority() : 0;
            if (ra != rb) return ra > rb;
        } else if (a.depth != b.depth) {
            return a.depth > b.depth;
        }
        return a.distance < b.distance;
    });
    // Numbered after sorting, so index 0 is the front hit.
    for (std::size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const BaseInputModule* m = currentModule_.get();
    return m && m->IsPointerOverGameObject(pointerId);
}

void EventSystem::OnEnable() { UIService::Get().AddEventSystem(this); }

void EventSystem::OnDisable() {
    if (UIService* s = UIService::Find()) s->RemoveEventSystem(this);
    if (BaseInputModule* m = currentModule_.get()) m->DeactivateModule();
    // Emptied so that UpdateModules sees a change after re-enabling and activates a module again,
    // even the same one.
    currentModule_.reset();
}

}  // namespace engine::ui
