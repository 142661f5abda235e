#pragma once
// The game-mode objects every map scene holds, each with its display; the one
// whose mode the room plays claims the match, the others stay idle.

namespace content::modes {

void BuildModeObjects();
void RegisterModeTemplates();

}  // namespace content::modes
