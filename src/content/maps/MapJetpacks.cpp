/*
 * Reads the jetpack points of a map file, builds them into the scene and registers the template of
 * the pickup itself. The checked points become child objects of one manager object, sorted into
 * its three group lists. The manager and the template meet through a shared name: the builder
 * stores kJetpackPickup in the manager, and the registration puts the pickup's recipe under that
 * same name. Reading reports failure by return value and text, not by exception.
 */
#include "content/maps/MapJetpacks.h"

#include <cmath>

#include "content/maps/MapFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "player/jetpack/zt_JetpackPickup.h"
#include "player/jetpack/zt_JetpackPickupPoint.h"
#include "player/jetpack/zt_JetpackPickupPointsManager.h"

using engine::Json;
using engine::Vector3;

namespace content::maps {

namespace {

// Returns false exactly when it sets `why`. A missing optional key counts as success and leaves
// `out` as it was, so the caller's default stays.
bool ReadVector(const Json& entry, const char* key, Vector3& out, bool required, std::string& why) {
    auto it = entry.find(key);
    if (it == entry.end()) {
        if (required) why = std::string("'") + key + "' is missing";
        return !required;
    }
    if (!it->is_array() || it->size() != 3) {
        why = std::string("'") + key + "' is not three numbers";
        return false;
    }
    float v[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const Json& n = (*it)[i];
        // The type test comes first because taking a double from a non-number would throw. The
        // limit is inclusive, so 1000 passes and 1000.5 does not, and it holds for rotations as
        // well: 720 degrees passes, 1080 is refused.
        if (!n.is_number() || !std::isfinite(n.get<double>()) || std::fabs(n.get<double>()) > kMaxMapSize) {
            why = std::string("'") + key + "' is not three numbers within the map";
            return false;
        }
        v[i] = static_cast<float>(n.get<double>());
    }
    out = Vector3{v[0], v[1], v[2]};
    return true;
}

}  // namespace

// Old contents of `points` are dropped even when the section is missing. After a failure the list
// still holds the entries before the bad one, so use it only when the result is true.
bool ReadJetpackPoints(const Json& root, std::vector<MapJetpackPoint>& points, std::string& error) {
    points.clear();
    auto section = root.find("jetpackPoints");
    if (section == root.end()) return true;
    if (!section->is_array() || section->size() > kMaxMapEntries) {
        error = "jetpackPoints: not a list of at most " + std::to_string(kMaxMapEntries) + " entries";
        return false;
    }
    for (std::size_t i = 0; i < section->size(); ++i) {
        const Json& entry = (*section)[i];
        const std::string where = "jetpackPoints[" + std::to_string(i) + "]: ";
        // Doubles as the state of the entry: while it is empty, the checks go on. The first reason
        // found is the one reported.
        std::string why;
        MapJetpackPoint point;
        if (!entry.is_object()) why = "not an object";
        if (why.empty()) {
            auto team = entry.find("team");
            // Unlike a spawn point, a jetpack point has no default team: a missing or non-text
            // team ends in the refusal below.
            const auto parsed = team != entry.end() && team->is_string()
                                    ? Vantor::ParseTeam(team->get<std::string>())
                                    : std::optional<Vantor::Team>();
            if (!parsed || (*parsed != Vantor::Team::Team1 && *parsed != Vantor::Team::Team2 &&
                            *parsed != Vantor::Team::All))
                why = "'team' is not Team1, Team2 or All";
            else
                point.team = *parsed;
        }
        // The rotation is read only after a good position. Its result can be ignored because a
        // failure shows in `why`.
        if (why.empty() && ReadVector(entry, "position", point.position, true, why))
            ReadVector(entry, "rotation", point.rotation, false, why);
        if (!why.empty()) {
            error = where + why;
            return false;
        }
        points.push_back(point);
    }
    return true;
}

// The manager is created even for an empty list. Its object stays inactive until the template name
// and the groups are filled, so the manager does not start work on half-built lists.
void BuildJetpackPoints(const std::vector<MapJetpackPoint>& points) {
    engine::GameObject* object = engine::GameObject::Create("Jetpack Pickup Points");
    object->SetActive(false);
    object->AddComponent<engine::net::NetworkView>()->SetViewId(kJetpackManagerViewId);
    auto* manager = object->AddComponent<Vantor::zt_JetpackPickupPointsManager>();
    manager->pickupTemplate = kJetpackPickup;
    // Indexed by the team's numeric value, which must therefore lie within 0 and 3. Numbering
    // starts at 1 in each group: All, Team1, All gives 1, 1, 2.
    int counts[4] = {0, 0, 0, 0};
    for (const MapJetpackPoint& entry : points) {
        const int n = ++counts[static_cast<int>(entry.team)];
        engine::GameObject* go = engine::GameObject::Create(
            "Jetpack Point " + std::string(Vantor::TeamName(entry.team)) + " " + std::to_string(n));
        go->transform()->SetParent(object->transform());
        go->transform()->SetPositionAndRotation(entry.position, engine::Quaternion::Euler(entry.rotation));
        // Each point joins exactly one group. Whatever is neither Team1 nor Team2 falls to the All
        // list, which is why the reader lets no other team through.
        auto* point = go->AddComponent<Vantor::zt_JetpackPickupPoint>();
        (entry.team == Vantor::Team::Team1   ? manager->jetpackPickupPointsTeamOne
         : entry.team == Vantor::Team::Team2 ? manager->jetpackPickupPointsTeamTwo
                                             : manager->jetpackPickupPointsTeamAll)
            .emplace_back(point);
    }
    object->SetActive(true);
}

void RegisterJetpackTemplates() {
    engine::Templates::Register(kJetpackPickup, [](engine::GameObject& root) {
        // The pickup volume is a sphere of radius 1 around a centre 0.8 above the root, so it
        // reaches from -0.2 to 1.8 in height. As a trigger it detects players without blocking
        // them.
        auto* trigger = root.AddComponent<engine::SphereCollider>();
        trigger->SetRadius(1.0f);
        trigger->SetCenter({0, 0.8f, 0});
        trigger->SetIsTrigger(true);
        root.AddComponent<Vantor::zt_JetpackPickup>();
        engine::GameObject* model = engine::GameObject::Create("Jetpack Model");
        model->transform()->SetParent(root.transform(), false);
        // Same centre as the trigger, so the visible model sits in the middle of the pickup
        // volume. Move both together.
        model->transform()->SetLocalPosition({0, 0.8f, 0});
        model->transform()->SetLocalScale({0.5f, 0.7f, 0.3f});
        auto* renderer = model->AddComponent<engine::MeshRenderer>();
        auto material = engine::Material::Create("Standard");
        material->SetName("Jetpack");
        material->SetColor(engine::Color(0.9f, 0.75f, 0.1f, 1.0f));
        renderer->SetSharedMaterial(material);
    });
}

}  // namespace content::maps
