#pragma once
// Named object templates: factories that build a game object (and its
// children) by name. A copy is named after its template + "(Clone)".

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

// Builds the content of an object that the engine created for the template.
using TemplateBuilder = std::function<void(GameObject& root)>;

struct TemplateOptions {
    // The copy's active state once built (a template can be kept inactive).
    bool active = true;
};

class Template {
public:
    Template() = default;
    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(builder_); }

private:
    friend class Templates;
    std::string name_;
    TemplateBuilder builder_;
    TemplateOptions options_;
};

// The current client's templates.
class Templates {
public:
    static void Register(std::string name, TemplateBuilder builder, TemplateOptions options = {});
    static bool Has(std::string_view name);
    static void Unregister(std::string_view name);
    static Template Get(std::string_view name);
    static std::vector<std::string> Names();

    // An empty result (and an error in the log) for an unknown name.
    static GameObject* Instantiate(std::string_view name);
    static GameObject* Instantiate(std::string_view name, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(std::string_view name, Transform* parent, bool worldPositionStays = false);
    static GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const Template& t, Transform* parent = nullptr, bool worldPositionStays = false);

    // Per-client storage, owned by the Engine.
    struct Registry {
        std::unordered_map<std::string, Template> byName;
    };
};

}  // namespace engine
