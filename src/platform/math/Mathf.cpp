/*
 * Carries out the longer scalar routines: spring smoothing, sRGB transfer and 2D gradient noise.
 * The smoothing stores nothing itself, so the caller must pass the same velocity variable on each
 * step. The noise hashes lattice corners through a fixed table and blends their gradients, so
 * equal coordinates give equal values.
 */
#include "platform/math/Mathf.h"

#include <array>
#include <cstdint>

#include "platform/math/VectorOps.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    const math_detail::Spring s = math_detail::SpringStep(smoothTime, deltaTime);
    float change = current - target;
    // Kept because target is moved below when the distance is limited, while the overshoot test
    // needs the real goal.
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Re-bases the goal on the limited distance: from 0 to 100 with maxSpeed 10 and smoothTime 1,
    // change becomes -10 and this step aims at 10.
    target = current - change;
    const float temp = (currentVelocity + s.omega * change) * deltaTime;
    currentVelocity = (currentVelocity - s.omega * temp) * s.exp;
    float output = target + (change + temp) * s.exp;
    // Never overshoot the original target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // A leftover velocity would carry the next call past the target.
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Puts the target within half a turn of current, so 350 towards 10 aims at 370; the result is
    // not wrapped back.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::GammaToLinearSpace(float value) {
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

namespace {

// Ken Perlin's reference permutation.
constexpr std::array<std::uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Masking lets hashes be chained by addition: a sum such as 255 + 200 wraps to index 199 instead
// of leaving the table.
inline int Perm(int i) { return kPermutation[static_cast<std::size_t>(i & 255)]; }

// Slope and curvature are zero at 0 and 1, so neighbouring cells join smoothly.
inline double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

inline double NoiseLerp(double t, double a, double b) { return a + t * (b - a); }

// Gradient of the improved noise (12 cube edge directions), sampled at z = 0.
inline double Grad(int hash, double x, double y) {
    const int h = hash & 15;
    // The low four bits pick the direction: hash 1 gives y - x, hash 12 gives x + y, and hash 5
    // gives -x because its other component is z.
    const double u = h < 8 ? x : y;
    const double v = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

}  // namespace

float Mathf::PerlinNoise(float xf, float yf) {
    // NaN and infinity lie in no cell, so they get the midpoint.
    if (!std::isfinite(xf) || !std::isfinite(yf)) return 0.5f;
    double x = xf;
    double y = yf;
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    // After floor, -0.25 falls in cell -1, which masks to 255 with x = 0.75; the pattern repeats
    // every 256 units.
    const int xi = static_cast<int>(static_cast<std::int64_t>(fx) & 255);
    const int yi = static_cast<int>(static_cast<std::int64_t>(fy) & 255);
    x -= fx;
    y -= fy;
    const double u = Fade(x);
    const double v = Fade(y);
    // z = 0: the z hash step uses Perm(.. + 0) only.
    const int a = Perm(xi) + yi;
    const int aa = Perm(a);
    const int b = Perm(xi + 1) + yi;
    const int ba = Perm(b);
    const int ab = Perm(a + 1);
    const int bb = Perm(b + 1);
    const double n = NoiseLerp(v, NoiseLerp(u, Grad(Perm(aa), x, y), Grad(Perm(ba), x - 1.0, y)),
                          NoiseLerp(u, Grad(Perm(ab), x, y - 1.0), Grad(Perm(bb), x - 1.0, y - 1.0)));
    return Clamp01(static_cast<float>((n + 1.0) * 0.5));
}

}  // namespace engine
