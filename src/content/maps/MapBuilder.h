#pragma once
// Builds a map scene from its map file: the offline room first (the room
// exists before the match objects wake), the static colliders, the match
// objects, the overview camera and the navigation mesh (shipped with the map,
// else cached under the temporary cache folder).

#include <memory>
#include <string>

#include "content/maps/MapFile.h"
#include "content/maps/MapNavMesh.h"
#include "platform/scene/SceneTypes.h"

namespace engine {
class NavMeshData;
}

namespace content::maps {

struct MapBuildResult {
    int colliders = 0;
    int spawnsTeam1 = 0, spawnsTeam2 = 0, spawnsAll = 0;
    int tiles = 0;
    int covers = 0;
    int items = 0, doors = 0, ladders = 0, zones = 0;
    int vehicles = 0;
    NavMeshOrigin navmeshOrigin = NavMeshOrigin::None;
    std::shared_ptr<engine::NavMeshData> navmesh;
};

// The map file's text for a scene: from the scene's bundle (the map its scene
// file names, else maps/<scene>.json in the bundle), else data/maps/<scene>.json.
// Nothing (and `error` set) when there is none.
std::optional<std::string> ReadMapText(const engine::SceneBuildContext& context, std::string& fileName,
                                       std::string& error);

// Builds the map's objects into the scene being built; logs the one summary line. The
// navigation mesh comes from `shippedNavMesh` (empty: none ships) when it matches the map.
MapBuildResult BuildMap(const MapFile& map, const std::string& sceneName, const std::string& shippedNavMesh = {});

// The scene builder of map scenes: reads, checks and builds the map; a refused
// file leaves the scene empty with the error in the log.
void BuildMapScene(engine::SceneBuildContext& context);

// Why the last map scene of this client could not be built; empty while every
// map built (or after ClearMapError).
const std::string& LastMapError();
void ClearMapError();

// Where a map's navigation mesh is cached.
std::string NavMeshCachePath(const std::string& mapName);
// Where a map of the game's data ships its baked navigation mesh: maps/<map>.navmesh in the data folder.
std::string ShippedNavMeshPath(const std::string& mapName);

// Registers every map of the game data that has a map file, and the builder of bundle scenes.
void RegisterMapScenes();

}  // namespace content::maps
