#pragma once
// The hash of a state, tag or parameter name used by the animator.

#include <cstdint>
#include <string_view>

namespace engine {

constexpr int AnimatorNameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a, 32 bits
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<int>(h);
}

}  // namespace engine
