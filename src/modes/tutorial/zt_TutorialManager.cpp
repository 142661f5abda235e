/*
 * Keeps the tutorial's progress as one integer in the player preferences, with no copy in memory.
 */
#include "modes/tutorial/zt_TutorialManager.h"

#include "platform/prefs/PlayerPrefs.h"

namespace Vantor {

int zt_TutorialManager::GetData() { return engine::PlayerPrefs::GetInt(kProgressKey, 0); }
void zt_TutorialManager::SetData(int value) { engine::PlayerPrefs::SetInt(kProgressKey, value); }

}  // namespace Vantor
