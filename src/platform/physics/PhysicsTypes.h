#pragma once
// Small value types shared by the physics API: query options, force modes,
// body constraints, controller collision flags and layer masks.

#include <cstdint>

namespace engine {

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction : std::uint8_t {
    UseGlobal,  // Physics::queriesHitTriggers()
    Ignore,
    Collide,
};

enum class ForceMode : std::uint8_t {
    Force,           // mass * distance / time^2, applied over the step
    Acceleration,    // distance / time^2, mass ignored
    Impulse,         // mass * distance / time, applied at once
    VelocityChange,  // distance / time, mass ignored
};

// Axes a rigid body may not move or turn along (world axes).
enum RigidbodyConstraints : std::uint32_t {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

enum class CollisionDetectionMode : std::uint8_t { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// What a CharacterController::Move touched.
enum CollisionFlags : std::uint32_t {
    CollisionFlagsNone = 0,
    CollidedSides = 1u << 0,
    CollidedAbove = 1u << 1,
    CollidedBelow = 1u << 2,
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }

// Layer masks: bit n selects layer n (0..31).
namespace Layers {
constexpr int Count = 32;
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;
constexpr int Water = 4;
constexpr int UI = 5;
constexpr int AllLayers = -1;
constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycast);
constexpr int Bit(int layer) { return layer >= 0 && layer < Count ? (1 << layer) : 0; }
constexpr bool InMask(int mask, int layer) {
    return layer >= 0 && layer < Count && ((static_cast<std::uint32_t>(mask) >> layer) & 1u) != 0;
}
}  // namespace Layers

// Surface response of a collider.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
};

}  // namespace engine
