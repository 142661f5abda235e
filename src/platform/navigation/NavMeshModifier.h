#pragma once
// Marks how a collider's object takes part in navigation mesh builds.

#include "platform/core/Component.h"
#include "platform/navigation/NavMeshTypes.h"

namespace engine {

class NavMeshModifier : public Component {
public:
    bool ignoreFromBuild = false;
    bool overrideArea = false;
    int area = NavAreas::Walkable;
    // Whether the setting also covers child objects.
    bool applyToChildren = true;
};

}  // namespace engine
