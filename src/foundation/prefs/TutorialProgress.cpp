/*
 * Keeps the tutorial flag in the preference store, narrowing it to 0 or 1 both when reading and
 * when writing.
 */
#include "foundation/prefs/TutorialProgress.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantor {

int TutorialProgress::Get() {
    const int stored = engine::PlayerPrefs::GetInt(kKey, 0);
    if (stored == 0 || stored == 1) return stored;
    engine::Debug::LogWarning("The stored \"" + std::string(kKey) + "\" is " + std::to_string(stored) +
                              ", neither 0 nor 1: the tutorial is read as not done.");
    // The bad value stays stored until the next Set.
    return 0;
}

void TutorialProgress::Set(int value) {
    // Set(2) stores 0, so a later Get returns 0 without the warning.
    engine::PlayerPrefs::SetInt(kKey, value == 1 ? 1 : 0);
    engine::PlayerPrefs::Save();
}

}  // namespace Vantor
