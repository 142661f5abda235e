#pragma once
// The scenes the game knows, in build order, and the scene a run starts with.

namespace content {

inline constexpr const char* kStartScene = "Start";

// Registers every scene and template of the game with the current client.
void RegisterScenes();

}  // namespace content
