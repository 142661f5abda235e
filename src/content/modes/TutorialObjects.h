#pragma once
// The tutorial scene's objects, from a map's "tutorial" section: the offline
// room's settings, the mode object, the guide with its dialog panel, overlay
// and pause window on the HUD, the look area and weapon-change button added to
// the touch controls, the walk-in zones, the touch triggers and the shooting
// targets.

#include "content/maps/MapFile.h"

namespace Vantor {
class kx_OfflineRoom;
}

namespace content::modes {

inline constexpr const char* kTutorialHighlight = "Tutorial Highlight";
inline constexpr const char* kLookArea = "Look Area";
inline constexpr const char* kWeaponChange = "Weapon Change";
inline constexpr const char* kTutorialPause = "Tutorial Pause";
inline constexpr const char* kTutorialTargets = "Tutorial Targets";

// The room the scene always plays offline in (nothing for a map without the section).
void ConfigureTutorialRoom(const content::maps::MapFile& map, Vantor::kx_OfflineRoom& room);
// Nothing for a map without the section; call after the controls canvas is built.
void BuildTutorial(const content::maps::MapFile& map);
void RegisterTutorialTemplates();

}  // namespace content::modes
