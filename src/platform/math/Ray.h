/*
 * Pairs an origin with a direction that the constructor and SetDirection normalise; writing the
 * public field directly skips that.
 */
#pragma once

#include <string>

#include "platform/math/Vector3.h"

namespace engine {

// A half-line; the direction is kept normalised.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.normalized()) {}

    void SetDirection(const Vector3& d) { direction = d.normalized(); }
    // The unit direction makes distance a true length; negative values lie behind the origin.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    std::string ToString() const { return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString(); }
};

}  // namespace engine
