/*
 * Helpers shared by input modules: choosing a move direction, building event data for the event
 * system on the same object, and tracking what the pointer is over. HandlePointerExitAndEnter
 * compares the old target in the event data with the new one and uses FindCommonRoot to limit the
 * events to the parts of the hierarchy that changed.
 */
#include "platform/ui/BaseInputModule.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"

namespace engine::ui {

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

const RaycastResult* BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
    for (const auto& r : results)
        if (r.isValid()) return &r;
    return nullptr;
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    // Comparing squares avoids a root. A vector exactly on the dead zone counts as a move.
    if (x * x + y * y < deadZone * deadZone) return MoveDirection::None;
    // A tie goes to the vertical axis: (0.5, 0.5) with dead zone 0.6 passes, since 0.5 is not
    // below 0.36, and gives Up.
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    // Climbing from a outward makes the first match the nearest shared ancestor, which can be a or
    // b itself. Separate trees give null.
    for (Transform* t1 = a->transform(); t1; t1 = t1->parent())
        for (Transform* t2 = b->transform(); t2; t2 = t2->parent())
            if (t1 == t2) return t1->gameObject();
    return nullptr;
}

AxisEventData BaseInputModule::GetAxisEventData(float x, float y, float deadZone) {
    AxisEventData data(eventSystem());
    data.moveVector = {x, y};
    data.moveDir = DetermineMoveDirection(x, y, deadZone);
    return data;
}

BaseEventData BaseInputModule::GetBaseEventData() { return BaseEventData(eventSystem()); }

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
    if (!newEnterTarget || !data.pointerEnter) {
        // Handlers receive the event data and may change its list, so the loop runs over a copy.
        const auto hovered = data.hovered;
        for (const auto& h : hovered)
            if (h) ExecuteEvents::Execute<IPointerExitHandler>(h.get(), data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (!newEnterTarget) {
            data.pointerEnter.reset();
            return;
        }
    }
    // Staying on the same object sends nothing.
    if (data.pointerEnter.get() == newEnterTarget) return;

    // Objects from the common root upward stay hovered and get no event. Moving from A/B/C to
    // A/B/D exits C and enters D, while A and B are left alone.
    GameObject* common = FindCommonRoot(data.pointerEnter.get(), newEnterTarget);
    // The chains are taken before any handler runs: a handler may destroy objects of either.
    std::vector<Ref<GameObject>> exits, enters;
    if (GameObject* old = data.pointerEnter.get()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (common && common->transform() == t) break;
            exits.emplace_back(t->gameObject());
        }
    }
    for (Transform* t = newEnterTarget->transform(); t && t->gameObject() != common; t = t->parent())
        enters.emplace_back(t->gameObject());
    // Held as a Ref, because an exit handler may destroy the new target before it is stored.
    const Ref<GameObject> target(newEnterTarget);
    for (const Ref<GameObject>& ref : exits) {
        GameObject* go = ref.get();
        if (!go) continue;
        ExecuteEvents::Execute<IPointerExitHandler>(go, data, &IPointerExitHandler::OnPointerExit);
        // Objects that died meanwhile are dropped along with the one just exited.
        std::erase_if(data.hovered, [go](const Ref<GameObject>& g) { return !g || g.get() == go; });
    }
    // Set between the two passes, so enter handlers already see the new target.
    data.pointerEnter = target;
    for (const Ref<GameObject>& ref : enters) {
        GameObject* go = ref.get();
        if (!go) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(go, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.push_back(ref);
    }
}

}  // namespace engine::ui
