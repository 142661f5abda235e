/*
 * Holds a point as three consecutive floats in x, y, z order, to pass engine vectors to Detour and
 * read its results back.
 */
#pragma once
// Detour takes points as float[3].

#include "platform/math/Vector3.h"

namespace engine::nav_detail {

struct F3 {
    float v[3] = {0, 0, 0};
    F3() = default;
    explicit F3(const Vector3& p) : v{p.x, p.y, p.z} {}
    Vector3 vec() const { return Vector3{v[0], v[1], v[2]}; }
    float* data() { return v; }
    const float* data() const { return v; }
};

inline Vector3 ToVec(const float* p) { return Vector3{p[0], p[1], p[2]}; }

}  // namespace engine::nav_detail
