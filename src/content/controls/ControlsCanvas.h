#pragma once
// The on-screen controls of a match: the template "Controls Canvas" (the
// movement stick, the look area, the buttons wired to the touch hub's
// handlers, the jetpack fuel and reload bars, and the button layers).

namespace content::controls {

inline constexpr const char* kControlsCanvas = "Controls Canvas";

void RegisterTemplates();

}  // namespace content::controls
