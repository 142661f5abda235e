#pragma once
// The match objects every map scene holds, with the fixed view ids of their
// scene network views.

#include "content/maps/MapFile.h"

namespace content::maps {

inline constexpr int kGameManagerViewId = 1;
inline constexpr int kMatchTimerViewId = 2;

void BuildMatchObjects(const MapFile& map);

}  // namespace content::maps
