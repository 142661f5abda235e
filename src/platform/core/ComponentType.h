#pragma once
// Component classes by number. Every class a component is created as, or
// asked for (GetComponent<T>, an interface such as a layout element or an
// event handler), gets a small id the first time it is used. A component
// remembers the id of the class it was created as; which other classes it
// can be seen as (its bases and interfaces) and where they sit inside it is
// worked out once per pair of ids and kept in a table, so a look-up is a
// table read instead of a walk of the type hierarchy.

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

using ComponentTypeId = std::uint32_t;

namespace detail {

// Process-wide: the same class has the same id in every client thread. Ids
// start at 1; 0 marks a component whose class is unknown (always resolved
// the slow way).
ComponentTypeId NextComponentTypeId();

template <class T>
struct ComponentTypeSlot {
    static ComponentTypeId Get() {
        static const ComponentTypeId id = NextComponentTypeId();
        return id;
    }
};

using ComponentCaster = void* (*)(Component*);
template <class T>
void* CastByRtti(Component* c);

// The component seen as the class `target` (null when it is not one). The
// table behind it is per client thread.
void* ResolveComponentCast(Component* c, ComponentTypeId target, ComponentCaster caster);

}  // namespace detail

template <class T>
ComponentTypeId ComponentTypeOf() {
    return detail::ComponentTypeSlot<std::remove_cv_t<T>>::Get();
}

}  // namespace engine
