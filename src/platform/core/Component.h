#pragma once
// A part of a game object. Engine parts (Transform, colliders, renderers) and
// game parts (Behaviours) derive from it.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    inline Transform* transform() const;  // defined with GameObject
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> bool TryGetComponent(T*& out) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // The class this component was created as (0 when unknown).
    ComponentTypeId typeId() const { return typeId_; }
    bool isBehaviour() const { return behaviour_; }

protected:
    // Engine parts that must follow their object's activation (colliders
    // leaving the physics world, renderers hiding) override these.
    // They run only for components that are not Behaviours.
    virtual void OnOwnerActivated() {}
    virtual void OnOwnerDeactivated() {}
    virtual void OnComponentDestroyed() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;  // the owner; outlives the component
    ComponentTypeId typeId_ = 0;
    bool behaviour_ = false;
};

namespace detail {
template <class T>
void* CastByRtti(Component* c) {
    return const_cast<std::remove_cv_t<T>*>(dynamic_cast<T*>(c));
}
}  // namespace detail

// The component seen as a T (a component class or an interface it
// implements), or null. No walk of the type hierarchy after the first time a
// class is asked of a class of component.
template <class T>
T* ComponentCast(Component* c) {
    using U = std::remove_cv_t<T>;
    if (!c) return nullptr;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else if constexpr (std::is_same_v<U, Behaviour>) {
        return c->isBehaviour() ? static_cast<U*>(c) : nullptr;
    } else if constexpr (std::is_base_of_v<Component, U> && std::is_final_v<U>) {
        if (c->typeId() == ComponentTypeOf<U>()) return static_cast<U*>(c);
        if (c->typeId() != 0) return nullptr;
        return dynamic_cast<U*>(c);
    } else {
        return static_cast<U*>(detail::ResolveComponentCast(c, ComponentTypeOf<U>(), &detail::CastByRtti<U>));
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine

#include "platform/core/GameObject.h"
