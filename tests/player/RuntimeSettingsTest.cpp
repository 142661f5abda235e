// The runtime settings profile: typed reads of stored text, writes, names
// matched without regard to case, the warnings.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace Vantor;
using Setting = kx_RuntimeSettingsProfile::SettingValue;
using Type = Setting::ValueType;

namespace {
// Tests how settings are read from and written to stored preferences, with the profile's own
// values as the fallback. The fixture sends the preferences to a temporary directory and empties
// them before each test, so results depend neither on the user's files nor on an earlier test.
// Most tests then write a preference or a setting and look at the other side, the typed value or
// the stored text. The last one reads the profile that the game data supplies.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("vantor-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::PlayerPrefs::SetDirectory(dir.string());
        // Must follow SetDirectory, so that it clears the temporary store and not the one in use
        // before.
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Builds the key under which a setting is stored. FOV, for example, becomes the product name
    // followed by ".msetting.FOV".
    static std::string Key(const std::string& name) { return engine::Application::productName() + ".msetting." + name; }

    engine::Engine engine{engine::EngineOptions{1, "", false}};
    std::filesystem::path dir;
};
}  // namespace

TEST_F(Settings, StoredTextReadsByTypeAndUnparsableTextWarnsAndReadsZero) {
    struct Case {
        Type type;
        const char* stored;
        kx_RuntimeSettingsProfile::Boxed expected;
        bool warns;
    };
    // A decimal comma is accepted, so "0,5" reads as 0.5, while "2.5" is no integer and gives 0
    // with a warning. For a bool only "1" is true: "true" reads as false, and without a warning.
    const Case cases[] = {
        {Type::Float, "0,5", 0.5f, false},   {Type::Float, "65", 65.0f, false}, {Type::Float, "abc", 0.0f, true},
        {Type::Integer, "-1", -1, false},    {Type::Integer, "2.5", 0, true},   {Type::Bool, "1", true, false},
        {Type::Bool, "true", false, false},  {Type::Bool, "0", false, false},   {Type::String, "x y", std::string("x y"), false},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so that a warning from one row is not counted in the next.
        engine::LogCapture log;
        Setting s;
        s.Name = "Probe";
        s.valueType = c.type;
        // No number or text row expects 7, so falling back to this value instead of the stored
        // text would fail there.
        s.Value = "7";
        engine::PlayerPrefs::SetString(Key("Probe"), c.stored);
        EXPECT_EQ(s.GetValue(), c.expected) << c.stored;
        EXPECT_EQ(log.Count("Can't parse the settings 'Probe' with the value: " + std::string(c.stored)) == 1, c.warns)
            << c.stored;
    }
    // Never stored: the asset's value.
    engine::PlayerPrefs::DeleteKey(Key("Probe"));
    // A separate object with no stored text behind it. Its value text "7" has to come back as the
    // integer 7.
    Setting fresh;
    fresh.Name = "Probe";
    fresh.valueType = Type::Integer;
    fresh.Value = "7";
    EXPECT_EQ(fresh.GetValue(), kx_RuntimeSettingsProfile::Boxed{7});
}

TEST_F(Settings, WritesStoreBoolsAsOneAndZeroAndOnlyModifiedValuesAreSaved) {
    kx_RuntimeSettingsProfile profile;
    profile.settingValues = {{"Gyroscope", Type::Bool, "0", false, {}}, {"FOV", Type::Float, "65", false, {}},
                             {"Quality", Type::Integer, "2", false, {}}};
    // True as the last argument stores at once, and the name matches although its case differs.
    // The key still uses the spelling of the profile.
    profile.SetSettingOf("gyroscope", true, true);
    EXPECT_EQ(engine::PlayerPrefs::GetString(Key("Gyroscope")), "1");
    profile.SetSettingOf("GYROSCOPE", false, false);
    EXPECT_EQ(engine::PlayerPrefs::GetString(Key("Gyroscope")), "1");  // not saved yet
    // Changed in memory only, so the store gets it from the SaveSettings call below.
    profile.SetSettingOf("fov", 72.5f, false);
    profile.SaveSettings();
    EXPECT_EQ(engine::PlayerPrefs::GetString(Key("Gyroscope")), "0");
    EXPECT_EQ(engine::PlayerPrefs::GetString(Key("FOV")), "72.5");
    // Quality was not changed, so saving writes no entry for it and its profile value stays in
    // charge.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Key("Quality")));
    EXPECT_EQ(profile.GetFloat("Fov"), 72.5f);
    // The default of true would come back for an unknown name. False shows that the setting itself
    // was found and read.
    EXPECT_FALSE(profile.GetBool("gyroscope", true));
    profile.DeleteSavedSettings();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Key("FOV")));

    engine::LogCapture log;
    EXPECT_FALSE(profile.GetSettingOf("Brightness"));
    profile.SetSettingOf("Brightness", 1, true);
    // Reading an undefined setting and writing one each log the message, hence two.
    EXPECT_EQ(log.Count("The setting Brightness has not been defined in the current setting profile in GameData."), 2);
}

TEST_F(Settings, TheGameDataDefinesEverySettingTheGameReads) {
    kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    ASSERT_NE(profile, nullptr);
    // Names and types that the profile must define. A setting with another type would be parsed
    // differently, so the type counts as much as the name.
    const std::pair<const char*, Type> table[] = {
        {"Quality", Type::Integer}, {"Anisotropic", Type::Integer}, {"Antialiasing", Type::Integer},
        {"Audio", Type::Bool}, {"Volume", Type::Float}, {"CrAberration", Type::Bool}, {"Bloom", Type::Bool},
        {"SSAO", Type::Bool}, {"MotionBlur", Type::Bool}, {"Display Mode", Type::Integer},
        {"Resolution", Type::Integer}, {"FOV", Type::Float}, {"Weapon FOV", Type::Float},
        {"Sensitivity", Type::Float}, {"Aim Sensitivity", Type::Float}, {"MouseH Invert", Type::Bool},
        {"MouseV Invert", Type::Bool}, {"Gyroscope", Type::Bool}, {"Gyro Sensitivity", Type::Float},
        {"Gyro Scope Sensitivity", Type::Float}, {"GyroH Invert", Type::Bool}, {"GyroV Invert", Type::Bool},
        {"Gyroscope Type", Type::Integer}, {"Aim Assist", Type::Bool}, {"Show Frame Rate", Type::Bool},
        {"Frame Rate", Type::Integer}, {"Music Volume", Type::Float}, {"Enable Weapon Inspection", Type::Bool},
        {"Enable Prone", Type::Bool}, {"Enable Ping", Type::Bool}, {"Show Ping", Type::Bool},
        {"Input Device", Type::Integer},
    };
    engine::LogCapture log;
    for (auto [name, type] : table) {
        const Setting* s = profile->Find(name);
        // Stops the test on a missing name, because the next check reads through the pointer.
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->valueType, type) << name;
        EXPECT_TRUE(profile->GetSettingOf(name)) << name;
    }
    // Covers all lookups of the loop, so a name that resolves only with a warning fails too.
    EXPECT_EQ(log.Warnings(), 0);
    // The comparison includes the order of the rates, not just which ones are there.
    EXPECT_EQ(profile->RefreshRates, (std::vector<int>{30, 60, 120, 144, 200, 260}));
}
