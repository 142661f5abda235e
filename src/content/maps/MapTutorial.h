#pragma once
// The map format's tutorial section: the offline room the scene plays in, the
// guide's dialogs (one per step key), the zones the player walks into, the
// on-screen controls the player touches and the shooting targets:
//   "tutorial": {
//     "room": {"gameMode": "Tutorial", "maxPlayers": 6, "guideTime": 9989, "matchTime": 180, "goal": 10,
//              "withBots": false},
//     "totalTargetToHit": 3,
//     "dialogs": [{"key": "Fire", "text": "...", "control": "fire", "highlight": true, "item": "Tutorial Targets"}],
//     "zones": [{"name": "Walk Zone", "position": [x, y, z], "size": [x, y, z],
//                "onEnd": "LeftHandJoystick", "onNextStart": "GunPickup", "delay": 2}],
//     "touches": [{"control": "look", "onEnd": "RightHandLook", "onNextStart": "LeftHandJoystick"}],
//     "targets": [{"position": [x, y, z], "rotation": [x, y, z]}]
//   }
// A dialog's "item" is a control, a zone or "Tutorial Targets" (the targets): shown with the dialog and
// hidden when its step ends, the zones and targets hidden until then. The room plays "guideTime" seconds
// while the guided part is not done and "matchTime" in the test match after it.
// A step name that is not a dialog key is logged and read as None (the step is skipped).

#include <optional>
#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "modes/tutorial/TutorialTypes.h"
#include "platform/data/Json.h"
#include "platform/math/Vector3.h"

namespace content::maps {

struct MapTutorialRoom {
    Vantor::GameMode gameMode = Vantor::GameMode::Tutorial;
    int maxPlayers = 6;
    int guideTime = 9989;  // seconds, the guided part
    int matchTime = 180;   // seconds, the test match
    int goal = 10;
    bool withBots = false;
};

struct MapTutorialDialog {
    Vantor::DialogKey key = Vantor::DialogKey::None;
    std::string text;
    std::string control;  // an on-screen control's name, or empty
    bool highlight = false;
    std::string item;  // a control, zone or the targets shown with the dialog (hidden when its step ends), or empty
};

struct MapTutorialStep {
    std::string name;
    std::string control;  // touches: the on-screen control's name
    engine::Vector3 position, size{2, 2, 2};  // zones
    Vantor::DialogKey onEnd = Vantor::DialogKey::None;
    Vantor::DialogKey onNextStart = Vantor::DialogKey::None;
    float delay = 2;
};

struct MapTutorialTarget {
    engine::Vector3 position, rotation;
};

struct MapTutorial {
    MapTutorialRoom room;
    int totalTargetToHit = 3;
    std::vector<MapTutorialDialog> dialogs;
    std::vector<MapTutorialStep> zones;
    std::vector<MapTutorialStep> touches;
    std::vector<MapTutorialTarget> targets;
};

// Reads the section (none is fine); a malformed entry refuses the file (readers::Refused).
std::optional<MapTutorial> ReadTutorialSection(const engine::Json& root);

}  // namespace content::maps
