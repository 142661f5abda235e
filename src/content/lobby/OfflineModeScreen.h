#pragma once
// The offline match screen "OfflineMode": the option rows of the offline
// match (map with its preview, mode, players, time, goal, bots, vehicles,
// camera, and the room-form rows that do not enter an offline match), the
// start button and the way back to the sign-in scene; and the template of the
// network facade that map scenes make when they find none.

namespace engine {
struct SceneBuildContext;
}

namespace content::lobby {

void BuildOfflineMode(engine::SceneBuildContext& context);
// The scene and the facade's template.
void RegisterOfflineMode();

}  // namespace content::lobby
