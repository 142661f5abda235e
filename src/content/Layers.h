#pragma once
// Every physics and render layer the game uses, each with its number and its
// name. A layer number is given here once: two entries sharing a number, or an
// entry taking a number outside 0..31, fail the build. Cameras, rays and
// templates take their layers from here.

#include <array>
#include <string_view>

#include "platform/physics/PhysicsTypes.h"

namespace content::layers {

// The engine's own layers.
inline constexpr int kDefault = engine::Layers::Default;
inline constexpr int kTransparentFX = engine::Layers::TransparentFX;
inline constexpr int kIgnoreRaycast = engine::Layers::IgnoreRaycast;
inline constexpr int kWater = engine::Layers::Water;
inline constexpr int kUI = engine::Layers::UI;
// The game's.
inline constexpr int kEnvironment = 8;    // "Environment": the maps' colliders
inline constexpr int kLocalPlayer = 9;    // "LocalPlayer": the local player's root
inline constexpr int kRemotePlayer = 10;  // "RemotePlayer": the other players' roots
inline constexpr int kHitBox = 11;        // "Player": the bodies' hit boxes
inline constexpr int kViewModel = 12;     // "ViewModel": first-person arms and weapons, drawn by the weapon camera only
inline constexpr int kMiniMap = 13;       // "MiniMap": the minimap's icons, left out by the player camera
inline constexpr int kVehicle = 14;       // "Vehicle": the vehicles' bodies (left out of the navmesh bake)

struct Layer {
    int number;
    std::string_view name;
    bool engines;  // named by the engine itself
};

inline constexpr std::array kAll = {
    Layer{kDefault, "Default", true},          Layer{kTransparentFX, "TransparentFX", true},
    Layer{kIgnoreRaycast, "Ignore Raycast", true}, Layer{kWater, "Water", true},
    Layer{kUI, "UI", true},                    Layer{kEnvironment, "Environment", false},
    Layer{kLocalPlayer, "LocalPlayer", false}, Layer{kRemotePlayer, "RemotePlayer", false},
    Layer{kHitBox, "Player", false},           Layer{kViewModel, "ViewModel", false},
    Layer{kMiniMap, "MiniMap", false},         Layer{kVehicle, "Vehicle", false},
};

consteval bool EachNumberOnceInRange() {
    for (std::size_t i = 0; i < kAll.size(); ++i) {
        if (kAll[i].number < 0 || kAll[i].number >= engine::Layers::Count) return false;
        for (std::size_t j = i + 1; j < kAll.size(); ++j)
            if (kAll[i].number == kAll[j].number || kAll[i].name == kAll[j].name) return false;
    }
    return true;
}
static_assert(EachNumberOnceInRange(), "two layers share a number or a name, or a layer is outside 0..31");

inline constexpr int Bit(int layer) { return engine::Layers::Bit(layer); }
// The players' own layers: rays that look at the world leave them out.
inline constexpr int kPlayerMask = Bit(kLocalPlayer) | Bit(kRemotePlayer) | Bit(kHitBox);

// Names the game's layers with the current client (names are per client).
void RegisterNames();

}  // namespace content::layers
