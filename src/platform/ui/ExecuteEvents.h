#pragma once
// Delivery of UI events to the handler components of an object, or of the
// first object up the hierarchy that has one. Only handlers on active objects
// (and enabled Behaviours) receive events; every such handler of the object
// is called, in component order.

#include <vector>

#include "platform/core/CallGame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine::ui::ExecuteEvents {

// Components that are not Behaviours always receive; Behaviours when active and enabled.
inline bool Receives(Component* c) {
    return !c->isBehaviour() || static_cast<Behaviour*>(c)->isActiveAndEnabled();
}

template <class Handler>
std::vector<Ref<Component>> Handlers(const GameObject* go) {
    std::vector<Ref<Component>> out;
    if (!go || !go->activeInHierarchy()) return out;
    go->ForEachComponent<Handler>([&](Handler*, Component* c) {
        if (Receives(c)) out.emplace_back(c);
    });
    return out;
}

template <class Handler>
bool CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    bool any = false;
    go->ForEachComponent<Handler>([&](Handler*, Component* c) { any = any || Receives(c); });
    return any;
}

// Calls `method` on every handler of `go`. True when at least one was called.
template <class Handler, class Data, class Arg>
bool Execute(GameObject* go, Data& data, void (Handler::*method)(Arg&)) {
    GamePass pass;
    bool any = false;
    for (const Ref<Component>& ref : Handlers<Handler>(go)) {
        Component* c = ref.get();
        if (!c || c->isDestroying()) continue;  // destroyed by an earlier handler
        if (!Receives(c)) continue;
        Handler* handler = ComponentCast<Handler>(c);
        CallGame("a UI event", c, [&] { (handler->*method)(data); });
        any = true;
    }
    return any;
}

// The first object at or above `go` with a handler.
template <class Handler>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Executes on the first object at or above `root` that handles the event; returns it.
template <class Handler, class Data, class Arg>
GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Arg&)) {
    GameObject* target = GetEventHandler<Handler>(root);
    if (!target) return nullptr;
    const Ref<GameObject> alive(target);  // a handler may destroy it
    Execute<Handler>(target, data, method);
    return alive.get();
}

}  // namespace engine::ui::ExecuteEvents
