#pragma once
// What a scene that starts the game's menus or an offline match does with the
// stored settings profile: applies it, sets the target frame rate from "Frame
// Rate" and the background music volume from "Music Volume", and logs what it
// set.

namespace Vantor::Runtime::Settings {

// False (nothing applied) when there is no game data.
bool ApplyStoredRuntimeSettings();

}  // namespace Vantor::Runtime::Settings
