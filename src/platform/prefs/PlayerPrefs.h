#pragma once
// Int, float and text preferences of the current client, by key.
// A key holds one type at a time: reading it as another type gives the default.
// Changes are kept in memory until Save, or until the application quits.

#include <cstdint>
#include <string>

namespace engine {

struct PlayerPrefs {
    static void SetInt(const std::string& key, std::int32_t value);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the changes now. False (and an error in the log) when the store refuses.
    static bool Save();

    // The folder of the store file; default: the application's persistent data path.
    static void SetDirectory(std::string directory);
    static std::string filePath();
};

}  // namespace engine
