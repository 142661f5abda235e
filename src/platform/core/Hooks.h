#pragma once
// The lifecycle and callback hooks the engine can call on a Behaviour, and the
// compile-time detection of which of them a class overrides.

#include <cstdint>

namespace engine {

enum class Hook : std::uint8_t {
    Awake,
    OnEnable,
    Start,
    Update,
    FixedUpdate,
    LateUpdate,
    OnDisable,
    OnDestroy,
    OnGUI,
    OnApplicationQuit,
    OnApplicationPause,
    OnTriggerEnter,
    OnTriggerStay,
    OnTriggerExit,
    OnCollisionEnter,
    OnCollisionStay,
    OnCollisionExit,
    OnControllerColliderHit,
    OnAnimatorIK,
    OnAnimatorMove,
    Count
};

using HookMask = std::uint32_t;

constexpr HookMask HookBit(Hook h) { return HookMask{1} << static_cast<unsigned>(h); }

}  // namespace engine
