#pragma once
// The kit's text helpers (class-level functions).

#include <string>
#include <string_view>

namespace Vantor {

struct kx_StringUtility {
    // "{0:00}:{1:00}" of minutes and seconds.
    static std::string GetTimeFormat(float m, float s);
    static std::string GetTimeFormat(int seconds);
    // "maxPlayers" -> "Max Players".
    static std::string NicifyVariableName(std::string_view text);
    // A random key from the kit's 62-character alphabet.
    static std::string GenerateKey(int length);

    static constexpr std::string_view kKeyAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghlmnopqrustowuvwxyz";
};

}  // namespace Vantor
