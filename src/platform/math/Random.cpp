/*
 * Generates repeatable random numbers and shapes them into ranges, points, rotations and colours.
 * Every draw goes through NextUInt, which advances the calling thread's t_state, so each call
 * shifts the results of later ones. Adding, removing or reordering draws therefore changes every
 * sequence replayed from a seed or a saved state.
 */
#include "platform/math/Random.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// Advances the caller's x through the reference, which is why four calls in a row in Seeded give
// different words.
constexpr std::uint32_t SplitMix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

constexpr Random::State Seeded(std::uint32_t seed) {
    Random::State s;
    s.s0 = SplitMix32(seed);
    s.s1 = SplitMix32(seed);
    s.s2 = SplitMix32(seed);
    s.s3 = SplitMix32(seed);
    if ((s.s0 | s.s1 | s.s2 | s.s3) == 0u) s.s0 = 1u;  // xoshiro must not be all zero
    return s;
}

// k must lie in 1 to 31, since shifting a 32-bit value by 32 is undefined.
constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

thread_local Random::State t_state = Seeded(Random::kDefaultSeed);

}  // namespace

void Random::InitState(int seed) { t_state = Seeded(static_cast<std::uint32_t>(seed)); }

Random::State Random::state() { return t_state; }

// An all-zero state would produce zeros forever, so it is replaced, and state() then returns
// something other than what was passed in.
void Random::SetState(const State& state) {
    t_state = state;
    if ((t_state.s0 | t_state.s1 | t_state.s2 | t_state.s3) == 0u) t_state.s0 = 1u;
}

// The result and t must both be taken from s1 before the XOR steps change it, and those steps
// depend on each other's order.
std::uint32_t Random::NextUInt() {
    State& s = t_state;
    const std::uint32_t result = Rotl(s.s1 * 5u, 7) * 9u;
    const std::uint32_t t = s.s1 << 9;
    s.s2 ^= s.s0;
    s.s3 ^= s.s1;
    s.s1 ^= s.s2;
    s.s0 ^= s.s3;
    s.s2 ^= t;
    s.s3 = Rotl(s.s3, 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widening first keeps the difference from overflowing when the range spans nearly all of int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-and-reject: unbiased in [0, span).
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    // The top 32 bits of m are the offset: with span 6, a draw of 0xC0000000 gives 4. The slow
    // modulo is needed only when the low half is below span. For span 6 the threshold is 4, so low
    // halves 0 to 3 are redrawn, and one call may consume several draws.
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

// Equal slices of height cover equal areas of a sphere, so a uniform z gives uniform points.
Vector3 Random::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float phi = Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Volume grows with the cube of the radius, so the cube root prevents crowding at the centre:
// 0.125 becomes radius 0.5.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector2 Random::insideUnitCircle() {
    const float phi = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the squared radius, hence the root: 0.25 becomes 0.5.
    const float r = std::sqrt(value());
    return {r * std::cos(phi), r * std::sin(phi)};
}

Quaternion Random::rotation() {
    // Shoemake's uniform sampling of unit quaternions.
    const float u1 = value();
    const float u2 = Range(0.0f, 2.0f * Mathf::PI);
    const float u3 = Range(0.0f, 2.0f * Mathf::PI);
    const float a = std::sqrt(Mathf::Max(0.0f, 1.0f - u1));
    const float b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

Color Random::ColorHSV() { return ColorHSV(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f); }

Color Random::ColorHSV(float hueMin, float hueMax) { return ColorHSV(hueMin, hueMax, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f); }

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax) {
    return ColorHSV(hueMin, hueMax, saturationMin, saturationMax, 0.0f, 1.0f, 1.0f, 1.0f);
}

// Takes four draws, alpha included even when its range is a single value, so all overloads advance
// the generator equally.
Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    const float h = Mathf::Lerp(hueMin, hueMax, value());
    const float s = Mathf::Lerp(saturationMin, saturationMax, value());
    const float v = Mathf::Lerp(valueMin, valueMax, value());
    Color c = Color::HSVToRGB(h, s, v, true);
    c.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return c;
}

}  // namespace engine
