#pragma once
// The hash of a state, tag or parameter name used by the animator.

#include <cstdint>
#include <string_view>

namespace engine {

namespace detail {
constexpr std::uint32_t kAnimatorHashSeed = 2166136261u;  // FNV-1a, 32 bits
constexpr std::uint32_t AnimatorHashAppend(std::uint32_t h, std::string_view text) {
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}
// Goes on from `h` with "<layer>.<state>".
constexpr std::uint32_t AnimatorPathAppend(std::uint32_t h, std::string_view layer, std::string_view state) {
    return AnimatorHashAppend(AnimatorHashAppend(AnimatorHashAppend(h, layer), "."), state);
}
}  // namespace detail

constexpr int AnimatorNameHash(std::string_view name) {
    return static_cast<int>(detail::AnimatorHashAppend(detail::kAnimatorHashSeed, name));
}

// The hash of "<layer>.<state>", without building that string.
constexpr int AnimatorPathHash(std::string_view layer, std::string_view state) {
    return static_cast<int>(detail::AnimatorPathAppend(detail::kAnimatorHashSeed, layer, state));
}

}  // namespace engine
