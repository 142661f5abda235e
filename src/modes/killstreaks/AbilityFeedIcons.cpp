/*
 * Finds an ability's kill feed icon by name, adding it if it is missing, and turns its index into
 * a weapon id.
 */
#include "modes/killstreaks/AbilityFeedIcons.h"

#include "foundation/net/kx_KillFeedBase.h"
#include "platform/core/Log.h"

namespace Vantor::Addon::KillStreak {

int AbilityWeaponID(const std::string& iconName) {
    kx_KillFeedBase* feed = kx_KillFeedBase::Instance();
    if (!feed) return -1;
    int index = feed->GetCustomIconIndex(iconName);
    if (index < 0) {
        engine::Debug::LogWarning("Kill feed icon \"" + iconName + "\" was not registered; it is added without a picture.");
        feed->AddCustomIcon(iconName, nullptr);
        index = feed->GetCustomIconIndex(iconName);
    }
    // Index 3 becomes -4, for example; applying ~ again gives back 3.
    return index < 0 ? -1 : ~index;
}

}  // namespace Vantor::Addon::KillStreak
