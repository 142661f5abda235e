// Preference-backed pieces: player class, bool prefs, toggle loader, friend
// list, and the voice-chat object that follows the game data.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "community/friends/kx_FriendListBase.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_NetworkAudioDisabler.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/prefs/kx_PrefsLoader.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace Vantor;

namespace {
// Gives each test its own temporary directory for preferences and game data, then checks
// components and helpers that store their state there. The directory name holds the process id and
// the test's name, so parallel runs do not share files. Game data is cached, so it is unloaded
// before a test, to have this directory's JSON read, and again afterwards. Most checks write
// through one object or call and read back through another, which shows that the value really went
// through the store.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        kx_GameData::UnloadAsset();
        dir = std::filesystem::temp_directory_path() /
              ("vantor-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        engine::PlayerPrefs::SetDirectory(dir.string());
        // The friends test relies on the limit of 2, and the voice-chat test on the flag being
        // off.
        std::ofstream(dir / "GameData.json") << R"({"MaxFriendsAdded": 2, "UseVoiceChat": false})";
        engine::Assets::SetDataDirectory(dir.string());
    }
    void TearDown() override {
        kx_GameData::UnloadAsset();
        std::filesystem::remove_all(dir);
    }
    engine::Engine engine{engine::EngineOptions{1, "", false}};
    std::filesystem::path dir;
};
}  // namespace

TEST_F(Prefs, ClassBoolsAndToggles) {
    EXPECT_EQ(kx_Extensions::GetSavePlayerClass(), PlayerClass::Assault);
    kx_Extensions::SavePlayerClass(PlayerClass::Engineer);
    EXPECT_EQ(kx_Extensions::GetSavePlayerClass(), PlayerClass::Engineer);
    // Writes under the very key the extension uses, going round SavePlayerClass, to store a number
    // that no class has. Reading it falls back to Assault, the same as with nothing stored.
    engine::PlayerPrefs::SetInt(engine::Application::productName() + ".playerclass", 77);  // not a class
    EXPECT_EQ(kx_Extensions::GetSavePlayerClass(), PlayerClass::Assault);

    EXPECT_TRUE(PropertiesKeys::GetBoolPrefs("k", true));
    PropertiesKeys::SetBoolPrefs("k", false);
    // The default is true here, so getting false shows that a stored value wins over the default.
    EXPECT_FALSE(PropertiesKeys::GetBoolPrefs("k", true));

    auto* go = engine::GameObject::Create("toggle");
    // Kept inactive until the key and the callback are set, so the loader does not start without
    // them.
    go->SetActive(false);
    auto* loader = go->AddComponent<kx_PrefsLoader>();
    loader->PrefsKey = "bloom";
    bool toggle = false;
    loader->setToggle = [&](bool on) { toggle = on; };
    go->SetActive(true);
    loader->LoadPrefs();
    EXPECT_TRUE(toggle);  // DefaultBool
    loader->Set(0);
    loader->LoadPrefs();
    EXPECT_FALSE(toggle);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PropertiesKeys::GetUniqueKey("bloom"), -1), 0);
}

TEST_F(Prefs, FriendsAreKeptUpToTheLimit) {
    auto* list = engine::GameObject::Create("friends")->AddComponent<kx_FriendListBase>();
    EXPECT_EQ(kx_FriendListBase::Instance(), list);
    list->AddFriend("ann");
    // Adding the same name again must not take up a place. If it did, the limit of 2 would be
    // reached before bob.
    list->AddFriend("ann");
    list->AddFriend("bob");
    EXPECT_FALSE(list->CanAddMoreFriends());
    // The list is full, so this name is dropped without an error.
    list->AddFriend("cy");
    EXPECT_EQ(list->Friends(), (std::vector<std::string>{"ann", "bob"}));
    // A second component starts from the stored list, so finding bob shows that he was saved as he
    // was added.
    auto* again = engine::GameObject::Create("friends2")->AddComponent<kx_FriendListBase>();
    EXPECT_TRUE(again->IsPlayerFriend("bob"));
    EXPECT_FALSE(again->IsPlayerFriend("cy"));

    // Unreadable stored data must not stop the component: it starts with an empty list and logs
    // one warning.
    engine::PlayerPrefs::SetString(PropertiesKeys::GetUniqueKey("friends"), "{not json");
    engine::LogCapture log;
    auto* broken = engine::GameObject::Create("friends3")->AddComponent<kx_FriendListBase>();
    EXPECT_TRUE(broken->Friends().empty());
    EXPECT_EQ(log.Warnings(), 1);
}

TEST_F(Prefs, VoiceChatObjectFollowsTheGameData) {
    auto* runner = engine::GameObject::Create("runner")->AddComponent<engine::Behaviour>();
    auto* voice = engine::GameObject::Create("voice")->AddComponent<kx_NetworkAudioDisabler>();
    // References are held instead of raw pointers because the objects may be destroyed during a
    // tick. A reference then tests as false.
    engine::Ref<engine::GameObject> voiceObject = voice->gameObject();
    auto* copy = engine::GameObject::Create("voice copy")->AddComponent<kx_NetworkAudioDisabler>();
    engine::Ref<engine::GameObject> copyObject = copy->gameObject();
    engine.Tick(0.02f);
    EXPECT_FALSE(copyObject);  // one voice-chat object at a time
    EXPECT_TRUE(voiceObject);  // waits for the game data
    // The runner exists just to host the loading coroutine. The voice object takes no part in the
    // loading and reacts once the data is there.
    runner->StartCoroutine(kx_GameData::AsyncLoadData());
    for (int i = 0; i < 4; ++i) engine.Tick(0.02f);
    EXPECT_FALSE(voiceObject);  // UseVoiceChat is off
}
