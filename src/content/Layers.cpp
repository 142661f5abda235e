/*
 * Gives the engine the names of the game's own layers, skipping those it names itself.
 */
#include "content/Layers.h"

#include <string>

#include "platform/core/LayerMask.h"

namespace content::layers {

void RegisterNames() {
    for (const Layer& layer : kAll)
        if (!layer.engines) engine::LayerMask::SetLayerName(layer.number, std::string(layer.name));
}

}  // namespace content::layers
