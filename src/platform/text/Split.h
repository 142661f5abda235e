#pragma once
// Splitting a text at every occurrence of one separator, keeping empty parts:
// "a||b" gives "a", "", "b"; "" gives one empty part.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace engine
