#pragma once
// The sign-in scene "Login" and the template of the persistent account client.

#include "platform/scene/SceneTypes.h"

namespace content::login {

inline constexpr const char* kAccountClientTemplate = "Database";

void RegisterTemplates();
void BuildLogin(engine::SceneBuildContext& context);

}  // namespace content::login
