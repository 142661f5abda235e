/*
 * Keeps builders by name in the current engine's registry and runs them to make objects. The
 * overloads taking a name look up a copy of the template and hand it to those taking a template,
 * which end in Build. An unknown name or an empty template logs an error and gives null.
 */
#include "platform/core/Templates.h"

#include "platform/core/CallGame.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {
Templates::Registry& R() { return Engine::Current().templates(); }
}  // namespace

void Templates::Register(std::string name, TemplateBuilder builder, TemplateOptions options) {
    Template t;
    t.name_ = name;
    t.builder_ = std::move(builder);
    t.options_ = options;
    // Registering a name again replaces its template, while copies handed out earlier by Get keep
    // the old builder.
    R().byName[std::move(name)] = std::move(t);
}

bool Templates::Has(std::string_view name) { return R().byName.count(std::string(name)) != 0; }

void Templates::Unregister(std::string_view name) { R().byName.erase(std::string(name)); }

Template Templates::Get(std::string_view name) {
    auto it = R().byName.find(std::string(name));
    // A copy is returned, so it stays usable even if the builder registers or removes that same
    // name while it runs.
    return it == R().byName.end() ? Template{} : it->second;
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (const auto& [name, t] : R().byName) out.push_back(name);
    return out;
}

namespace {

// Builds the copy inactive, places it, then activates it, so its components
// wake up already in place.
GameObject* Build(const Template& t, Transform* parent, bool worldPositionStays, const Vector3* position,
                  const Quaternion* rotation, TemplateBuilder builder, bool active) {
    Engine& engine = Engine::Current();
    GamePass pass;  // the builder may destroy the copy
    GameObject* root = engine.CreateObject(t.name(), false);
    CallGame("the template builder", t.name(), [&] { builder(*root); });
    if (root->isDestroying()) return nullptr;
    root->SetName(t.name() + "(Clone)");
    // The parent goes first, because SetPosition and SetRotation convert world values into the
    // space of the parent set at that moment.
    if (parent) root->transform()->SetParent(parent, worldPositionStays);
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    if (active) root->SetActive(true);
    return root;
}

}  // namespace

GameObject* Templates::Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent) {
    if (!t) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    // Passing true keeps the world scale the builder gave: scale 1 under a parent of scale 2
    // becomes local 0.5. The position and rotation kept by it are then overwritten.
    return Build(t, parent, true, &position, &rotation, t.builder_, t.options_.active);
}

GameObject* Templates::Instantiate(const Template& t, Transform* parent, bool worldPositionStays) {
    if (!t) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    return Build(t, parent, worldPositionStays, nullptr, nullptr, t.builder_, t.options_.active);
}

// A null parent with false leaves the copy where its builder put it.
GameObject* Templates::Instantiate(std::string_view name) { return Instantiate(name, nullptr, false); }

GameObject* Templates::Instantiate(std::string_view name, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent) {
    Template t = Get(name);
    if (!t) {
        Debug::LogErrorFormat("No template named '{0}' is registered.", name);
        return nullptr;
    }
    return Instantiate(t, position, rotation, parent);
}

GameObject* Templates::Instantiate(std::string_view name, Transform* parent, bool worldPositionStays) {
    Template t = Get(name);
    if (!t) {
        Debug::LogErrorFormat("No template named '{0}' is registered.", name);
        return nullptr;
    }
    return Instantiate(t, parent, worldPositionStays);
}

}  // namespace engine
