#pragma once
// Start-up of the foundation for a game client.

namespace Vantor {

// Call once per client before its first scene loads. Registers the start-up
// step that, before the first scene's objects are created, makes sure the
// network facade "Vantor Network" exists and starts caching "GameData"
// asynchronously (both reported in the log).
void RegisterFoundation();

}  // namespace Vantor
