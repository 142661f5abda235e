#pragma once
// The start of a run: the start scene with the start-up services, the sign-in
// scene "Login" (content/login) and the download scene that fetches the map bundles.

#include "platform/scene/SceneTypes.h"

namespace content::start {

inline constexpr const char* kStartScene = "Start";
inline constexpr const char* kLoginScene = "Login";
inline constexpr const char* kDownloadScene = "Download";

void RegisterScenes();
// Empty stand-ins for the scenes the start-up leads to that no one has registered yet.
void RegisterMissingScenes();

void BuildStart(engine::SceneBuildContext& context);
void BuildDownload(engine::SceneBuildContext& context);

}  // namespace content::start
