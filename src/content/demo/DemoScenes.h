#pragma once
// The demo scenes that a run shows until the game's own scenes exist:
// "Demo" (a director kept across scenes, a spinner, a countdown, an object
// that destroys itself) and "DemoArena" (crates made from a template).

#include "platform/scene/SceneTypes.h"

namespace content::demo {

inline constexpr int kArenaCrates = 4;

void RegisterTemplates();
void BuildDemo(engine::SceneBuildContext& context);
void BuildArena(engine::SceneBuildContext& context);

}  // namespace content::demo
