#pragma once
// Base of everything the engine owns (game objects and components) and the
// weak handle through which one object refers to another.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every handle to it. `object` reads null once
// the object has been destroyed, so a handle never dangles.
struct ObjectControl {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    virtual const std::string& name() const = 0;

    // True from the moment destruction begins (OnDisable/OnDestroy are running or have run).
    bool isDestroying() const { return destroying_; }
    // True once Destroy(this) was called without delay; the object goes at the end of the frame.
    bool isDestroyPending() const { return destroyPending_ || destroying_; }

    const std::shared_ptr<ObjectControl>& control() const { return control_; }

    // Objects live in per-type pools (see ObjectPool.h); `new` and `delete`
    // of any object go through these.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align);
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* p, std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;
    static void operator delete(void*, void*) noexcept {}

protected:
    friend class GameObject;
    friend class Engine;
    void MarkDestroying() { destroying_ = true; }
    void MarkDestroyPending() { destroyPending_ = true; }
    void ReleaseHandles() { control_->object = nullptr; }

private:
    std::shared_ptr<ObjectControl> control_;
    int instanceId_;
    bool destroying_ = false;
    bool destroyPending_ = false;
};

// A weak handle. Reads as empty (null) once its target is destroyed. A raw
// pointer is taken with get(), never by an implicit conversion.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : control_(target ? target->control() : nullptr), target_(target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return control_ && control_->object ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // A handle that once pointed at something now destroyed.
    bool expired() const { return control_ && !control_->object; }
    void reset() { control_.reset(); target_ = nullptr; }

    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<ObjectControl> control_;
    T* target_ = nullptr;
};

}  // namespace engine
