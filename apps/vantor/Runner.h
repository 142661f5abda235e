#pragma once
// Boots one client, registers the game's scenes, loads the start scene and
// runs frames: as fast as possible with a fixed frame time, or in real time
// at the target frame rate. Returns the process exit code.

#include "RunnerOptions.h"

namespace vantor {

int Run(const RunnerOptions& options);

}  // namespace vantor
