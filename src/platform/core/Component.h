#pragma once
// A part of a game object. Engine parts (Transform, colliders, renderers) and
// game parts (Behaviours) derive from it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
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
};

}  // namespace engine

#include "platform/core/GameObject.h"
