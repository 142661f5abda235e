#pragma once
// A camera-ray target: its name, the id it was given, and the callback told
// true when the ray starts hitting it and false when it stops.

#include <cstdint>
#include <functional>
#include <string>

namespace Vantor {

struct DetecableInfo {
    std::string Name;
    std::uint8_t ID = 0;
    std::function<void(bool)> Callback;
};

}  // namespace Vantor
