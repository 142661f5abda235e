/*
 * Forwards static preference calls to the PrefsService of the current engine and holds no state of
 * its own. Writes pass the value on with its type, and reads ask for one exact type, falling back
 * to the caller's default.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/prefs/PrefsService.h"

namespace engine {

namespace {
// Looked up on each call and not cached, so a call follows whichever engine is current at that
// moment.
PrefsService& Prefs() { return Engine::Current().GetService<PrefsService>(); }
}  // namespace

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) { Prefs().Set(key, value); }
std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    // The default is only returned, not stored, so HasKey is unaffected by a read.
    return Prefs().Get<std::int32_t>(key).value_or(defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { Prefs().Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Prefs().Get<float>(key).value_or(defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Prefs().Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Prefs().Get<std::string>(key).value_or(defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Prefs().Has(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Prefs().Delete(key); }
void PlayerPrefs::DeleteAll() { Prefs().DeleteAll(); }
bool PlayerPrefs::Save() { return Prefs().Save(); }

void PlayerPrefs::SetDirectory(std::string directory) { Prefs().SetDirectory(std::move(directory)); }
std::string PlayerPrefs::filePath() { return Prefs().filePath(); }

}  // namespace engine
