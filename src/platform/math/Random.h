#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// The random source of the current client. Each thread (one game client) has its own generator
// (xoshiro128**), seeded with a fixed default until InitState is called, so runs are reproducible.
struct Random {
    // The complete generator state, to save and restore a sequence.
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        constexpr bool operator==(const State&) const = default;
    };

    static constexpr std::uint32_t kDefaultSeed = 0x5EEDu;

    static void InitState(int seed);
    static State state();
    static void SetState(const State& state);

    // Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Mixed argument types: the integer range when both are integral, the float range otherwise.
    template <typename A, typename B>
        requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B>)
    static auto Range(A min, B max) {
        if constexpr (std::is_integral_v<A> && std::is_integral_v<B>)
            return Range(static_cast<int>(min), static_cast<int>(max));
        else
            return Range(static_cast<float>(min), static_cast<float>(max));
    }
    // Float in [0, 1], both ends included.
    static float value();
    // Raw 32 random bits.
    static std::uint32_t NextUInt();

    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    // Uniformly distributed rotation.
    static Quaternion rotation();
    static Quaternion rotationUniform() { return rotation(); }
    // Opaque colour from hue, saturation and value ranges (all in [0, 1]).
    static Color ColorHSV();
    static Color ColorHSV(float hueMin, float hueMax);
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax);
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                          float valueMax, float alphaMin = 1.0f, float alphaMax = 1.0f);
};

}  // namespace engine
