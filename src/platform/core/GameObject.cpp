/*
 * Lets game code find objects, look up components and send messages by name, while the engine
 * keeps the registry and runs the activation hooks. Components are held in one list with the
 * Transform first, and lookups by type go through a small cache of positions in it. Whatever
 * changes that list must call ForgetFoundComponents, or the cache may point at the wrong entry.
 * Messages go to receivers gathered beforehand, since the methods called may change the hierarchy.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return Engine::Current().CreateObject(std::move(name)); }

namespace {

GameObject* FindFirst(const std::function<bool(GameObject&)>& match) {
    GameObject* found = nullptr;
    Engine::Current().ForEachObject(
        [&](GameObject& go) {
            if (match(go)) found = &go;
            // Asks for the next object only while nothing has matched.
            return found == nullptr;
        },
        false);
    return found;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        return FindFirst([&](GameObject& go) { return go.name() == nameOrPath; });
    }
    bool fromRoot = slash == 0;
    std::string_view path = fromRoot ? nameOrPath.substr(1) : nameOrPath;
    slash = path.find('/');
    // For "/A/B/C" the leading slash is dropped, first is "A" and rest is "B/C". A path without
    // the leading slash also starts at the scene roots.
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* found = nullptr;
    for (Scene* scene : Engine::Current().loadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name() != first || root->isDestroying()) continue;
            GameObject* candidate = root;
            if (!rest.empty()) {
                Transform* t = root->transform()->Find(rest);
                candidate = t ? t->gameObject() : nullptr;
            }
            // An inactive match does not end the search, as another root of the same name may lead
            // to an active one.
            if (candidate && candidate->activeInHierarchy()) return candidate;
        }
    }
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirst([&](GameObject& go) { return go.tag() == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::Current().ForEachObject(
        [&](GameObject& go) {
            if (go.tag() == tag) out.push_back(&go);
            return true;
        },
        false);
    return out;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Records only the object's own wish. OnActiveChanged combines it with the parent's state, so
    // under an inactive parent no hooks run yet.
    activeSelf_ = value;
    if (!isDestroying()) Engine::Current().OnActiveChanged(*this);
}

Scene* GameObject::scene() const {
    // The scene is read from the topmost object, since AddRoot records it on roots.
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->scene_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, HookMask hooks) {
    Component* c = component.get();
    c->gameObject_ = this;
    if (Behaviour* b = ComponentCast<Behaviour>(c)) {
        b->hooks_ = hooks;
        behaviourHooks_ |= hooks;
    }
    components_.push_back(std::move(component));
    // A remembered miss for this type would otherwise hide the new component.
    ForgetFoundComponents();
    if (!transform_) {
        // Cast without a check, so the first component attached must be a Transform.
        transform_ = static_cast<Transform*>(c);
        return;
    }
    // Comes last because Awake may run in here and look up components, which needs the list and
    // the owner pointer to be complete.
    Engine::Current().OnComponentAttached(*this, *c);
}

void* GameObject::FindComponent(ComponentTypeId target, detail::ComponentCaster caster) const {
    // Type ids that leave the same remainder share a slot and replace each other. A remembered
    // miss answers null without a search, type 0 is not served from the cache, and a hit on a
    // component being destroyed leads to a new search.
    FoundComponent& found = found_[target % found_.size()];
    if (found.type == target && target != 0) {
        if (found.index == kNoComponent) return nullptr;
        if (!components_[found.index]->isDestroying()) return found.seen;
    }
    return SearchComponent(target, caster);
}

void* GameObject::SearchComponent(ComponentTypeId target, detail::ComponentCaster caster) const {
    FoundComponent& found = found_[target % found_.size()];
    // Written as a miss first, so that a search which finds nothing leaves that answer remembered.
    found = {target, kNoComponent, nullptr};
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->isDestroying()) continue;
        if (void* seen = detail::ResolveComponentCast(c, target, caster)) {
            found = {target, static_cast<std::uint32_t>(i), seen};
            return seen;
        }
    }
    return nullptr;
}

const GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

int GameObject::ChildCount() const { return transform_->childCount(); }
const GameObject* GameObject::ChildAt(int index) const { return transform_->GetChild(index)->gameObject(); }

std::vector<Component*> GameObject::GetAllComponents() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_)
        if (!c->isDestroying()) out.push_back(c.get());
    return out;
}

// Receivers are held weakly: a method may destroy its own object, or others.
int GameObject::SendMessage(std::string_view name) const {
    std::vector<Ref<Behaviour>> receivers;
    // Gathered before the first call, so components added by a method do not receive this message.
    ForEachComponent<Behaviour>([&](Behaviour* b) { receivers.emplace_back(b); });
    int called = 0;
    for (auto& ref : receivers) {
        Behaviour* b = ref.get();
        if (b && !b->isDestroying() && b->CallMethod(name)) ++called;
    }
    return called;
}

int GameObject::BroadcastMessage(std::string_view name) const {
    std::vector<Ref<GameObject>> objects;
    // The whole hierarchy is gathered before any message is sent, so an object that a method moves
    // is neither missed nor visited twice.
    VisitHierarchy(true, [&](const GameObject& go) {
        objects.emplace_back(const_cast<GameObject*>(&go));
        return true;
    });
    int called = 0;
    for (auto& ref : objects)
        if (GameObject* go = ref.get(); go && !go->isDestroying()) called += go->SendMessage(name);
    return called;
}

}  // namespace engine
