#pragma once
// The staff scene "AdminPanel": the player window, support tickets, server statistics and the
// setup diagnostic, under the admin window manager.

#include "platform/scene/SceneTypes.h"

namespace content::admin {

inline constexpr const char* kAdminScene = "AdminPanel";

void RegisterScenes();
void BuildAdminPanel(engine::SceneBuildContext& context);

}  // namespace content::admin
