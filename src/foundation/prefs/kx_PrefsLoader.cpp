/*
 * Reads a stored switch on waking and passes it to the toggle; Set writes later changes under the
 * same prefixed key.
 */
#include "foundation/prefs/kx_PrefsLoader.h"

#include "foundation/prefs/PropertiesKeys.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantor {

std::string kx_PrefsLoader::GetAppKey() const { return PropertiesKeys::GetUniqueKey(PrefsKey); }

void kx_PrefsLoader::Awake() {
    // An empty PrefsKey would leave only the company and product prefix as the key.
    if (!PrefsKey.empty()) LoadPrefs();
}

void kx_PrefsLoader::LoadPrefs() {
    if (m_Type != ApplyType::Toogle) return;
    const bool on = engine::PlayerPrefs::GetInt(GetAppKey(), DefaultBool ? 1 : 0) == 1;
    if (setToggle) setToggle(on);
}

void kx_PrefsLoader::Set(int v) { engine::PlayerPrefs::SetInt(GetAppKey(), v); }

}  // namespace Vantor
