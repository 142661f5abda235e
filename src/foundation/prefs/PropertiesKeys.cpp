/*
 * Builds prefixed preference keys and stores booleans as integers, since the values go through the
 * integer preference calls.
 */
#include "foundation/prefs/PropertiesKeys.h"

#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Format.h"

namespace Vantor {

std::string PropertiesKeys::GetUniqueKey(const std::string& key) {
    return engine::Format("{0}.{1}.{2}", engine::Application::companyName(), engine::Application::productName(), key);
}

std::string PropertiesKeys::GetUniqueKeyForPlayer(const std::string& key, const std::string& player) {
    return engine::Format("{0}.{1}.{2}.{3}", engine::Application::companyName(), engine::Application::productName(),
                          player, key);
}

bool PropertiesKeys::GetBoolPrefs(const std::string& key, bool defaultValue) {
    // Only a stored 1 reads as true; another number, such as 2, reads as false. The key is used as
    // given, so a caller wanting the prefix must apply GetUniqueKey first.
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PropertiesKeys::SetBoolPrefs(const std::string& key, bool value) { engine::PlayerPrefs::SetInt(key, value ? 1 : 0); }

}  // namespace Vantor
