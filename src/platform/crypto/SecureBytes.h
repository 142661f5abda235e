#pragma once
// Secure random bytes from the operating system's generator, and a comparison
// whose time does not depend on where two equal-length buffers differ.

#include <cstddef>
#include <string_view>

#include "platform/data/Bytes.h"

namespace engine {

// `count` random bytes; empty only if the generator fails.
Bytes SecureRandomBytes(std::size_t count);

// False at once for different lengths (the length is not secret).
bool ConstantTimeEquals(ByteView a, ByteView b);
inline bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    return ConstantTimeEquals(AsBytes(a), AsBytes(b));
}

}  // namespace engine
