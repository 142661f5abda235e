#pragma once
// Named physics layers: 32 numbered layers, a few named by the engine and the
// rest named by the project's settings (content names them when it registers
// the templates that use them). Per client, like every engine setting.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // The layer of that name, -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer, empty when unnamed or out of range.
    static std::string LayerToName(int layer);
    // Names a layer (an empty name clears it); out of range is ignored.
    static void SetLayerName(int layer, std::string name);
    // The mask with the bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Whether the mask holds exactly one layer.
    static bool IsSingleLayer(int mask) { return mask != 0 && (static_cast<unsigned>(mask) & (static_cast<unsigned>(mask) - 1u)) == 0; }
};

}  // namespace engine
