#pragma once
// The match HUD's kill feed, kill notifier, kill cam card, crosshair and
// damage arrow, and the scene's kill camera.

namespace engine {
class GameObject;
}

namespace content::hud {

inline constexpr const char* kKillFeedRow = "KillFeed Row";
inline constexpr const char* kKillLine = "Kill Line";
inline constexpr const char* kLocalKillLine = "Local Kill Line";
inline constexpr const char* kLocalKillCard = "Local Kill Card";

// The row and line templates the displays copy.
void RegisterFeedTemplates();
// Adds the displays under the HUD canvas and the kill camera to the scene.
void BuildFeedDisplays(engine::GameObject& hud);

}  // namespace content::hud
