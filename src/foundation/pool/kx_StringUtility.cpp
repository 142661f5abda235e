/*
 * Formats clock times, turns variable names into readable labels and builds random keys. The
 * functions are independent of each other and keep no state.
 */
#include "foundation/pool/kx_StringUtility.h"

#include <cctype>

#include "platform/math/Random.h"
#include "platform/text/Format.h"

namespace Vantor {

// GenerateKey draws its index with a literal 62, so changing the alphabet's length must stop the
// build here.
static_assert(kx_StringUtility::kKeyAlphabet.size() == 62);

std::string kx_StringUtility::GetTimeFormat(float m, float s) { return engine::Format("{0:00}:{1:00}", m, s); }

std::string kx_StringUtility::GetTimeFormat(int seconds) {
    // 125 seconds give "02:05"; minutes are not carried into hours, so 3600 gives "60:00".
    return engine::Format("{0:00}:{1:00}", seconds / 60, seconds % 60);
}

std::string kx_StringUtility::NicifyVariableName(std::string_view text) {
    if (text.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size() + 4);
    out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    for (std::size_t i = 1; i < text.size(); ++i) {
        // Each capital gets its own space, so "maxHP" becomes "Max H P". The first character is
        // handled before the loop and gets none.
        if (std::isupper(static_cast<unsigned char>(text[i]))) out.push_back(' ');
        out.push_back(text[i]);
    }
    return out;
}

std::string kx_StringUtility::GenerateKey(int length) {
    std::string key;
    if (length <= 0) return key;
    key.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        key.push_back(kKeyAlphabet[static_cast<std::size_t>(engine::Random::Range(0, 62))]);
    return key;
}

}  // namespace Vantor
