#pragma once
// The key the player's bindings give an action, for the runner's scripted
// players (the drive, the pilot): the cached binding's primary key, else the
// default key.

#include <string>

#include "platform/input/KeyCode.h"
#include "player/input/kx_InputData.h"

namespace vantor {

inline engine::KeyCode BoundKey(const std::string& action, engine::KeyCode fallback) {
    auto* data = Vantor::InputManager::kx_InputData::Instance();
    if (!data || !data->IsCached(action)) return fallback;
    return data->cachedKeys.at(action)->PrimaryKey;
}

}  // namespace vantor
