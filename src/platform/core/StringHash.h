#pragma once
// A hash for maps keyed by std::string that are also looked up by a
// std::string_view or a literal, without building a string for each look-up
// (use it with std::equal_to<>).

#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace engine
