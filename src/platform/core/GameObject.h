#pragma once
// A game object: a named node of a scene with a transform and components.
// The engine owns every object; code keeps Ref<> handles across frames.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/CallGame.h"
#include "platform/core/Component.h"
#include "platform/core/Hooks.h"
#include "platform/core/ObjectPool.h"

namespace engine {

class Scene;
class Engine;
class Behaviour;
template <class T>
constexpr HookMask DetectHooks();

class GameObject final : public Object {
public:
    // Creates an active object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");

    // First active object with that name; "a/b/c" looks down a path from a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    Scene* scene() const;
    // Every hook overridden by a Behaviour ever attached here (those removed
    // since included): none of the others needs calling on this object.
    HookMask behaviourHooks() const { return behaviourHooks_; }

    // The new component, after its Awake and OnEnable (when the object is
    // active); null when those destroyed it or its object.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        // From T's own pool, so the components of one type lie together.
        void* memory = detail::AllocateObject<T>();
        std::unique_ptr<T> owned;
        try {
            owned.reset(new (memory) T(std::forward<Args>(args)...));
        } catch (...) {
            if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
                Object::operator delete(memory, sizeof(T), std::align_val_t{alignof(T)});
            } else {
                Object::operator delete(memory, sizeof(T));
            }
            throw;
        }
        T* raw = owned.get();
        HookMask mask = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) mask = DetectHooks<T>();
        raw->typeId_ = ComponentTypeOf<T>();
        raw->behaviour_ = std::is_base_of_v<Behaviour, T>;
        GamePass pass;  // its Awake or OnEnable may destroy it: then there is nothing to return
        AttachComponent(std::move(owned), mask);
        return raw->isDestroying() ? nullptr : raw;
    }

    // Component look-ups go by class id (see ComponentType.h): the first live
    // component, in component order, that is a T.
    template <class T>
    T* GetComponent() const {
        using U = std::remove_cv_t<T>;
        if constexpr (kInlineCast<U>) {
            for (const auto& c : components_)
                if (U* t = ComponentCast<U>(c.get()); t && !c->isDestroying()) return t;
            return nullptr;
        } else {
            return static_cast<U*>(FindComponent(ComponentTypeOf<U>(), &detail::CastByRtti<U>));
        }
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    // Calls fn(T*) (or fn(T*, Component*)) for every live component that is a
    // T, in component order, without building a list. `fn` must not add or
    // remove components.
    template <class T, class F>
    void ForEachComponent(F&& fn) const {
        for (const auto& c : components_) {
            T* t = ComponentCast<T>(c.get());
            if (!t || c->isDestroying()) continue;
            if constexpr (std::is_invocable_v<F&, T*, Component*>) fn(t, c.get());
            else fn(t);
        }
    }
    // Self first, then children depth first. Inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Self, then parents up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (includeInactive || go->activeInHierarchy())
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (includeInactive || go->activeInHierarchy())
                for (T* t : go->GetComponents<T>()) out.push_back(t);
        return out;
    }

    // Every component, the transform first.
    std::vector<Component*> GetAllComponents() const;

    // Calls the method registered under `name` on every Behaviour of this object.
    // Returns how many were called.
    int SendMessage(std::string_view name) const;
    // Same, for this object and all its children.
    int BroadcastMessage(std::string_view name) const;

private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string name);

    void AttachComponent(std::unique_ptr<Component> component, HookMask hooks);
    // The first live component seen as the target class, or null. The answer
    // is remembered per class (see found_).
    void* FindComponent(ComponentTypeId target, detail::ComponentCaster caster) const;
    void* SearchComponent(ComponentTypeId target, detail::ComponentCaster caster) const;
    // Components added or taken out: what FindComponent remembered is forgotten.
    void ForgetFoundComponents() const { found_ = {}; }
    // Classes whose look-up needs no table (the bases every component has, and
    // final classes, known by their id alone).
    template <class U>
    static constexpr bool kInlineCast = std::is_same_v<U, Component> || std::is_same_v<U, Behaviour> ||
                                        (std::is_base_of_v<Component, U> && std::is_final_v<U>);
    const GameObject* ParentObject() const;
    int ChildCount() const;
    const GameObject* ChildAt(int index) const;

    // Visits this object and its children depth first while `fn` returns true.
    template <class F>
    bool VisitHierarchy(bool includeInactive, F&& fn) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dontDestroyOnLoad_ = false;
    Scene* scene_ = nullptr;       // the scene of its root
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    // The latest answers of FindComponent, a few classes by their id: the
    // component's place in components_ (kNoComponent: none) and the pointer
    // seen as that class. A component only joins at the end and never comes
    // back from being destroyed, so an answer holds until the list changes,
    // except that the component found may be destroyed since (checked).
    struct FoundComponent {
        ComponentTypeId type = 0;
        std::uint32_t index = 0;
        void* seen = nullptr;
    };
    static constexpr std::uint32_t kNoComponent = ~std::uint32_t{0};
    mutable std::array<FoundComponent, 4> found_{};
    std::size_t registryIndex_ = 0;
    HookMask behaviourHooks_ = 0;
};

// Component conveniences forwarding to the owner -------------------------------
inline Transform* Component::transform() const { return gameObject_->transform(); }
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> bool Component::TryGetComponent(T*& out) const { return gameObject_->TryGetComponent<T>(out); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return gameObject_->GetComponentInChildren<T>(i); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool i) const {
    return gameObject_->GetComponentsInChildren<T>(i);
}
template <class T> T* Component::GetComponentInParent(bool i) const { return gameObject_->GetComponentInParent<T>(i); }
template <class T> std::vector<T*> Component::GetComponentsInParent(bool i) const {
    return gameObject_->GetComponentsInParent<T>(i);
}

}  // namespace engine

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace engine {
template <class F>
bool GameObject::VisitHierarchy(bool includeInactive, F&& fn) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(*this)) return false;
    const int n = ChildCount();
    for (int i = 0; i < n; ++i)
        if (!ChildAt(i)->VisitHierarchy(includeInactive, fn)) return false;
    return true;
}
}  // namespace engine
