#pragma once
// Objects every playable scene carries for the connection and scene changes:
// the ping watch with its high-ping mark, the developer traffic overlay (which
// removes itself unless the game data asks for it), and the loading screen the
// game data's scene loader shows between scenes.

namespace content::net {

// The ping watch and the traffic overlay (map scenes).
void PlaceNetworkWatch();
// The loading screen (every scene that changes to another).
void PlaceLoadingScreen();

}  // namespace content::net
