/*
 * Turns a map file into a populated scene. Registration comes first: it registers the templates
 * that building relies on and ties scene names to one builder. That builder reads the text from
 * the scene's bundle, or from the data folder when there is none, parses it, and creates objects
 * only if both steps succeed. The navigation mesh comes last, because it is collected from the
 * objects already placed. A failure leaves its reason in a per-thread string, which a later
 * successful build does not clear.
 */
#include "content/maps/MapBuilder.h"
#include "content/vehicles/CarTemplate.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "accounts/lobby/kx_OfflineRoom.h"
#include "content/controls/ControlsCanvas.h"
#include "content/net/SceneServices.h"
#include "content/level/LevelTemplates.h"
#include "content/maps/LevelObjects.h"
#include "content/maps/MapNavMesh.h"
#include "content/maps/MatchObjects.h"
#include "content/modes/TrainingObjects.h"
#include "content/modes/TutorialObjects.h"
#include "content/zombies/ZombieMapObjects.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/spawn/kx_SpawnPoint.h"
#include "match/spawn/kx_SpawnPointManager.h"
#include "modes/bots/covers/kx_AICoverPoint.h"
#include "modes/bots/covers/kx_AICovertPointManager.h"
#include "content/ui/Widgets.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/data/Json.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/MapBundle.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/Templates.h"

using namespace engine;

namespace content::maps {

namespace {

// Scene and bundle names are outside input: only plain characters reach a file name.
std::string SafeFileName(const std::string& name) {
    // Works byte by byte and replaces whatever is not plain, so "../old town" becomes
    // "___old_town" and cannot leave its folder. A UTF-8 letter of two bytes becomes two
    // underscores.
    std::string out;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        out += plain ? c : '_';
    }
    // Without this, an empty name would yield a file name made of the extension alone.
    if (out.empty()) out = "map";
    return out.substr(0, 64);
}

// Gives nullopt only when the file cannot be opened. An empty file gives an empty string, which
// goes on to the parser. Binary mode keeps line endings as they are.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One shared material per surface kind, so the map draws in few batches.
std::shared_ptr<Material> SurfaceMaterial(const std::string& surface) {
    thread_local std::map<std::string, std::shared_ptr<Material>> materials;
    // For a new surface the lookup inserts a null pointer, and the reference lets the block below
    // fill that same entry. The cache belongs to the thread, so it needs no lock, and it keeps its
    // materials alive from one map to the next.
    auto& m = materials[surface];
    if (!m) {
        m = Material::Create("Standard");
        m->SetName(surface);
        Color c(0.62f, 0.62f, 0.60f, 1.0f);  // concrete and anything unnamed
        // The match is exact, so "wood" in lower case keeps the concrete grey.
        if (surface == "Wood") c = Color(0.60f, 0.43f, 0.26f, 1.0f);
        else if (surface == "Metal") c = Color(0.45f, 0.52f, 0.58f, 1.0f);
        m->SetColor(c);
    }
    return m;
}

void BuildStatic(const MapBox& box, Transform* parent) {
    GameObject* object = GameObject::Create(box.name);
    object->transform()->SetParent(parent);
    object->transform()->SetPositionAndRotation(box.position, Quaternion::Euler(box.rotation));
    object->SetTag(box.surface);
    object->SetLayer(box.layer);
    object->AddComponent<BoxCollider>()->SetSize(box.size);
    // Drawn as its collider's box.
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(SurfaceMaterial(box.surface));
    // Walkable boxes need no modifier. None takes the box out of the mesh build altogether, as if
    // it were not there, while the remaining role keeps it in the build but marks its area as not
    // walkable.
    if (box.navigation != NavRole::Walkable) {
        auto* modifier = object->AddComponent<NavMeshModifier>();
        if (box.navigation == NavRole::None) {
            modifier->ignoreFromBuild = true;
        } else {
            modifier->overrideArea = true;
            modifier->area = NavAreas::NotWalkable;
        }
    }
}

void BuildSpawn(const MapSpawn& spawn, int index, Transform* parent) {
    // The index counts through the whole spawn list, not per team, and names start at 1: the third
    // entry ends in 3 even if it is its team's first.
    GameObject* object = GameObject::Create("Spawn " + std::string(Vantor::TeamName(spawn.team)) + " " +
                                            std::to_string(index + 1));
    object->transform()->SetParent(parent);
    object->transform()->SetPositionAndRotation(spawn.position, Quaternion::Euler(spawn.rotation));
    auto* point = object->AddComponent<Vantor::kx_SpawnPoint>();
    point->team = spawn.team;
    // Any shape other than Cube becomes a Dome.
    point->shape = spawn.shape == SpawnShape::Cube ? Vantor::kx_SpawnPoint::Shape::Cube
                                                    : Vantor::kx_SpawnPoint::Shape::Dome;
    point->SpawnSpace = spawn.radius;
    point->randomRotation = spawn.randomRotation;
}

// The cover manager and one object per cover point, linked to its neighbours.
void BuildCovers(const std::vector<MapCover>& covers) {
    GameObject* root = GameObject::Create("Cover Points");
    root->AddComponent<Vantor::kx_AICovertPointManager>();
    // Keeps the order of the file's list, because neighbour numbers are zero-based positions in
    // it. Neighbour 3 is points[3], whose object is named "Cover Point 4".
    std::vector<Vantor::kx_AICoverPoint*> points;
    points.reserve(covers.size());
    // Linking waits for a second pass, as a point may name a neighbour further down the list.
    // Links are added just as listed: if A names B, B gets no link back unless it names A.
    for (std::size_t i = 0; i < covers.size(); ++i) {
        GameObject* object = GameObject::Create("Cover Point " + std::to_string(i + 1));
        object->transform()->SetParent(root->transform());
        object->transform()->SetPosition(covers[i].position);
        auto* point = object->AddComponent<Vantor::kx_AICoverPoint>();
        point->Crouch = covers[i].crouch;
        points.push_back(point);
    }
    // The file's links are checked to lie within the list.
    for (std::size_t i = 0; i < covers.size(); ++i)
        for (int n : covers[i].neighbours) points[i]->NeighbordPoints.emplace_back(points[static_cast<std::size_t>(n)]);
}

// The on-screen controls of the local player and the event system their
// touches go through (one per scene: the match objects may bring theirs).
void BuildControls() {
    // A missing template is only logged, so the map still loads, without touch controls.
    content::widgets::EnsureEventSystem();
    if (!Templates::Instantiate(content::controls::kControlsCanvas))
        Debug::LogError("The controls canvas template is not registered; the map has no on-screen controls");
}

}  // namespace

std::string NavMeshCachePath(const std::string& mapName) {
    const std::filesystem::path dir = std::filesystem::path(Application::temporaryCachePath()) / "navmesh";
    // With an error code, create_directories reports failure without throwing. The path is
    // returned either way and says nothing about whether the file exists.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / (SafeFileName(mapName) + ".navmesh")).string();
}

// Only composes the path. It uses the same name cleaning as the map file, so the mesh and its map
// share a stem.
std::string ShippedNavMeshPath(const std::string& mapName) {
    return (std::filesystem::path(Assets::dataDirectory()) / "maps" / (SafeFileName(mapName) + ".navmesh")).string();
}

// Sets fileName before reading, so both the error here and the parser afterwards can name the
// source. The error is written only when nullopt is returned.
std::optional<std::string> ReadMapText(const SceneBuildContext& context, std::string& fileName, std::string& error) {
    if (context.bundle) {
        // The default path, used unless the scene text is a JSON object with a string under "map".
        // Scene "arena" reads maps/arena.json, but {"map": "maps/night.json"} makes it read that
        // file. A scene text that is absent or does not parse keeps the default.
        std::string path = "maps/" + context.name + ".json";
        if (auto scene = context.bundle->ReadText(context.scenePath)) {
            const JsonParseResult parsed = JsonParse(*scene);
            if (parsed && parsed.value.is_object()) {
                auto it = parsed.value.find("map");
                if (it != parsed.value.end() && it->is_string()) path = it->get<std::string>();
            }
        }
        // The bundle prefix is for messages only; the read below takes the bare path.
        fileName = context.bundle->name() + ":" + path;
        if (auto text = context.bundle->ReadText(path)) return text;
        error = "Map file " + fileName + " is not in the bundle";
        return std::nullopt;
    }
    const std::filesystem::path path =
        std::filesystem::path(Assets::dataDirectory()) / "maps" / (SafeFileName(context.name) + ".json");
    fileName = path.string();
    if (auto text = ReadFile(path)) return text;
    error = "Map file " + fileName + " cannot be read";
    return std::nullopt;
}

// Expects a parsed map and builds into the current scene. The order of the steps matters, as later
// ones rely on objects made earlier. An empty shippedNavMesh means that no baked mesh comes with
// the map.
MapBuildResult BuildMap(const MapFile& map, const std::string& sceneName, const std::string& shippedNavMesh) {
    MapBuildResult result;
    GameObject::Create("Update Manager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
    // The room exists before the match objects wake.
    GameObject* offlineRoom = GameObject::Create("Offline Room");
    // Inactive while it is set up, so the room component wakes only at SetActive(true), with the
    // tutorial settings already applied.
    offlineRoom->SetActive(false);
    content::modes::ConfigureTutorialRoom(map, *offlineRoom->AddComponent<Vantor::kx_OfflineRoom>());
    offlineRoom->SetActive(true);

    // Daylight: a sun, sky ambient and a light haze.
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 0.9f;
    // A reference to the shared state, so these writes take effect directly and stay until
    // something else changes them.
    RenderSettingsState& sky = RenderSettings::Get();
    sky.ambientLight = Color(0.42f, 0.45f, 0.50f, 1.0f);
    sky.fog = true;
    sky.fogMode = FogMode::ExponentialSquared;
    // Taking the sky's horizon colour lets distant walls fade into the sky rather than into a
    // visible band.
    sky.fogColor = sky.skyHorizonColor;
    // With the usual squared falloff exp(-(density * distance)^2), a surface 100 units away keeps
    // about 70% of its own colour, and one 200 units away about 24%.
    sky.fogDensity = 0.006f;

    GameObject* environment = GameObject::Create("Environment");
    for (const MapBox& box : map.statics) BuildStatic(box, environment->transform());
    // BuildStatic adds one collider per box, so the list's size is the count. Colliders added by
    // the later builders are not included.
    result.colliders = static_cast<int>(map.statics.size());

    GameObject* spawns = GameObject::Create("Spawn Points");
    auto* manager = spawns->AddComponent<Vantor::kx_SpawnPointManager>();
    manager->spawnMode = map.sequentialSpawns ? Vantor::kx_SpawnPointManager::SpawnMode::Sequential
                                              : Vantor::kx_SpawnPointManager::SpawnMode::Random;
    for (std::size_t i = 0; i < map.spawns.size(); ++i) {
        BuildSpawn(map.spawns[i], static_cast<int>(i), spawns->transform());
        // The conditional below picks the counter itself, and the increment then applies to it.
        // Any team other than Team1 and Team2 counts as All.
        const Vantor::Team team = map.spawns[i].team;
        (team == Vantor::Team::Team1 ? result.spawnsTeam1 : team == Vantor::Team::Team2 ? result.spawnsTeam2
                                                                                       : result.spawnsAll)++;
    }

    BuildCovers(map.covers);
    result.covers = static_cast<int>(map.covers.size());
    content::zombies::BuildZombieMapObjects(map);

    BuildMatchObjects(map);
    content::modes::BuildTrainingRange(map);
    BuildJetpackPoints(map.jetpackPoints);
    const LevelBuildResult level = BuildLevel(map.level);
    result.items = level.items;
    result.doors = level.doors;
    result.ladders = level.ladders;
    result.zones = level.zones;
    result.vehicles = content::vehicles::BuildVehicles(map.level.vehicles);
    BuildControls();
    content::modes::BuildTutorial(map);
    content::net::PlaceNetworkWatch();
    content::net::PlaceLoadingScreen();

    NavMeshBuildSettings settings;
    settings.agentRadius = map.navigation.agentRadius;
    settings.agentHeight = map.navigation.agentHeight;
    settings.agentClimb = map.navigation.agentClimb;
    settings.agentSlope = map.navigation.agentSlope;
    // Must stay after the builders above: sources are gathered from the scene as it stands, so an
    // object placed later would be absent from the mesh. The mask limits the gathering to the
    // map's navigation layers.
    const std::vector<NavMeshBuildSource> sources = NavMeshBuilder::CollectSources(map.navigation.LayerMask());
    // Gets both places where a finished mesh may lie, along with the sources and settings. The
    // returned origin tells the log line below where the mesh came from.
    MapNavMesh navmesh = LoadMapNavMesh(sources, settings, shippedNavMesh, NavMeshCachePath(sceneName));
    result.navmesh = std::move(navmesh.data);
    result.navmeshOrigin = navmesh.origin;
    // Without a mesh the map still stands; only the tile count and the scene's navigation data are
    // left unset.
    if (result.navmesh) {
        result.tiles = result.navmesh->tileCount();
        NavMesh::SetNavMeshData(result.navmesh);
    }
    Debug::LogFormat("Map {0}: {1} colliders, spawn points Team1 {2}, Team2 {3}, All {4}, navmesh {5} tiles ({6}), "
                     "{7} cover points, {8} items, {9} doors, {10} ladders, {11} zones, {12} vehicles",
                     sceneName, result.colliders, result.spawnsTeam1, result.spawnsTeam2, result.spawnsAll,
                     result.tiles, NavMeshOriginName(result.navmeshOrigin), result.covers,
                     result.items, result.doors, result.ladders, result.zones, result.vehicles);
    return result;
}

namespace {
// One string per thread, so a failure has to be read on the thread that built the scene.
thread_local std::string tMapError;
}  // namespace

// Returns a reference to the live string, so a caller who needs the text after a clear or another
// failure must copy it.
const std::string& LastMapError() { return tMapError; }
void ClearMapError() { tMapError.clear(); }

void BuildMapScene(SceneBuildContext& context) {
    std::string fileName, error;
    std::optional<std::string> text = ReadMapText(context, fileName, error);
    // Stays empty if either the read or the parse fails, so one check covers both. The parser is
    // skipped when there is no text, which keeps the read error intact.
    std::optional<MapFile> map;
    if (text) map = ParseMapFile(*text, fileName, error);
    if (!map) {
        Debug::LogError(error + "; the scene " + context.name + " stays empty");
        tMapError = error;
        return;
    }
    // Maps of the game's data ship their baked navigation mesh beside the map file.
    BuildMap(*map, context.name, context.bundle ? std::string() : ShippedNavMeshPath(context.name));
}

void RegisterMapScenes() {
    // Templates come before the scenes because building instantiates some by name, such as the
    // controls canvas.
    RegisterMatchTemplates();
    content::modes::RegisterTrainingTemplates();
    content::modes::RegisterTutorialTemplates();
    content::level::RegisterLevelTemplates();
    content::controls::RegisterTemplates();
    // Bundle scenes and the data folder's scenes share one builder, which tells them apart by
    // whether the context carries a bundle.
    SceneManager::SetBundleSceneBuilder(BuildMapScene);
    const std::filesystem::path dir = std::filesystem::path(Assets::dataDirectory()) / "maps";
    // The error code keeps a missing or unreadable maps folder from throwing; the loop then ends
    // and no scenes are added from it. The increment uses it for the same reason.
    std::error_code ec;
    std::vector<std::string> names;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        if (file.extension() != ".json") continue;
        const std::string name = file.stem().string();
        // Takes only names that the cleaning leaves unchanged, because ReadMapText opens the
        // cleaned name. "dust-2.json" is registered, while "dust 2.json" is passed over, since its
        // scene would look for "dust_2.json".
        if (name == SafeFileName(name)) names.push_back(name);
    }
    // Directory iteration has no fixed order; sorting registers the scenes in the same order on
    // every machine.
    std::sort(names.begin(), names.end());
    // A name that can already be loaded is left as it is, so a second call adds no duplicates.
    for (const std::string& name : names)
        if (!SceneManager::CanLoad(name)) SceneManager::AddSceneToBuild(name, BuildMapScene);
}

}  // namespace content::maps
