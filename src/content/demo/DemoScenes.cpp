/*
 * Fills the two demo scenes from code. The first scene gets one object per component, and those
 * components start themselves; the arena gets a row of crates made from the "Crate" template,
 * which must therefore be registered before the arena is built.
 */
#include "content/demo/DemoScenes.h"

#include "content/demo/DemoComponents.h"

using namespace engine;

namespace content::demo {

void RegisterTemplates() {
    Templates::Register("Crate", [](GameObject& root) {
        root.SetTag("Crate");
        root.AddComponent<Bobber>();
    });
}

void BuildDemo(SceneBuildContext&) {
    GameObject::Create("Director")->AddComponent<DemoDirector>();
    GameObject::Create("Spinner")->AddComponent<Spinner>();
    GameObject::Create("Countdown")->AddComponent<Countdown>();
    GameObject::Create("Ephemeral")->AddComponent<Ephemeral>();
}

void BuildArena(SceneBuildContext& context) {
    GameObject* floor = GameObject::Create("Floor");
    for (int i = 0; i < kArenaCrates; ++i) {
        // Crates stand 2 units apart, each turned 45 degrees further than the last: crate 3 is at
        // x = 6 with a heading of 135 degrees. The floor is their parent, so they move and go with
        // it.
        const Vector3 position{static_cast<float>(i) * 2.0f, 0.5f, 0.0f};
        Templates::Instantiate("Crate", position, Quaternion::Euler(0, 45.0f * static_cast<float>(i), 0),
                               floor->transform());
    }
    Debug::LogFormat("{0} built with {1} crates", context.name, kArenaCrates);
}

}  // namespace content::demo
