// Built-in texts and the localization asset: look-ups by key and id, markers,
// the stored language, duplicate keys and the label localizer.

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/localization/kx_LocalizationUI.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace Vantor;

namespace {

// Feeds the localization singleton a small JSON asset and checks what comes out by key, by id,
// through markers and on a label. The fixture installs the asset, drops the existing instance and
// lets Instance() build a new one from it. SetLanguage then drives the rest: it swaps the text
// cache, stores the id in PlayerPrefs and tells its listeners, among them the label component. An
// entry's place in its Data list is its id, so reordering the lists changes the numbers the tests
// expect.
constexpr const char* kAsset = R"({
  "DefaultLanguage": {"LanguageName": "English", "Text": {"Data": [
     {"StringID": "zero", "Text": "Zero"}, {"StringID": "play", "Text": "Play"}, {"StringID": "kill", "Text": "Kill"}]}},
  "Languages": [
    {"LanguageName": "English", "Text": {"LanguageName": "English", "Data": [
       {"StringID": "zero", "Text": "Zero"}, {"StringID": "play", "Text": "Play"}, {"StringID": "kill", "Text": "Kill"}]}},
    {"LanguageName": "Deutsch", "Text": {"LanguageName": "Deutsch", "PlurarLetter": "e", "Data": [
       {"StringID": "zero", "Text": "Null"}, {"StringID": "play", "Text": "Spielen"},
       {"StringID": "play", "Text": "Doppelt"}, {"StringID": "kill", "Text": "Abschuss"}]}},
    {"LanguageName": "Third", "Text": {"Data": []}}
  ]})";

class LocalizationTest : public vantor_test::ClientFixture {
protected:
    // The data has to be in place before Instance() runs, and the reset before it makes sure an
    // instance from an earlier test is not reused.
    void SetUp() override {
        ClientFixture::SetUp();
        UseData({{"Localization", kAsset}});
        kx_Localization::ResetInstance();
        loc = kx_Localization::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use loc
        // without a check.
        ASSERT_NE(loc, nullptr);
    }
    void TearDown() override {
        // Dropped before the client goes away, so that no later test sees an instance holding this
        // asset.
        kx_Localization::ResetInstance();
        ClientFixture::TearDown();
    }
    kx_Localization* loc = nullptr;
};

TEST(GameTextsTest, ListsHaveTheirSizesAndCitiesAreSorted) {
    EXPECT_EQ(kx_GameTexts::RandomNames.size(), 115u);
    ASSERT_EQ(kx_GameTexts::RandomRoomNames.size(), 203u);
    EXPECT_TRUE(std::is_sorted(kx_GameTexts::RandomRoomNames.begin(), kx_GameTexts::RandomRoomNames.end()));
    EXPECT_EQ(kx_GameTexts::JoinIn, "Join in ");
    EXPECT_EQ(kx_GameTexts::GRPlayerWinning, "PLAYER WINNING:\n<size=10><color=yellow>{0} | {1}/{2}</color></size>");
    EXPECT_EQ(kx_GameTexts::RoomsCreated, "<b>ROOMS:</b><color=\"white\"> {0}</color>");
}

// With zero, play and kill in the list, 1 and 2 are the ids that work: 3 is past the end, and 0
// and -1 are refused. A failed look-up returns a message, not an empty text.
TEST_F(LocalizationTest, LooksUpByKeyAndByPositiveIdOnly) {
    EXPECT_EQ(loc->GetText(0), "No located ID: 0");  // entry 0 is reachable by key only
    EXPECT_EQ(loc->GetText("zero"), "Zero");
    EXPECT_EQ(loc->GetText(2), "Kill");
    EXPECT_EQ(loc->GetText(3), "No located ID: 3");
    EXPECT_EQ(loc->GetText(-1), "No located ID: -1");
    EXPECT_EQ(loc->GetText("missing"), "No Defined: missing");
    // The output argument keeps its old value on a miss, so a caller can preset a fallback.
    std::string text = "unchanged";
    EXPECT_FALSE(loc->TryGetText("missing", text));
    EXPECT_EQ(text, "unchanged");
    // The asset gives English no PlurarLetter, yet the plural ends in "s", so that letter is the
    // default.
    EXPECT_EQ(loc->GetTextPlural("kill"), "Kills");
    // A bad id fills its own slot with the message, and the result stays as long as the input.
    EXPECT_EQ(loc->GetTextArray({1, 0}), (std::vector<std::string>{"Play", "No located ID: 0"}));
}

TEST_F(LocalizationTest, LocalizedExtensionIgnoresTheReceiverText) {
    EXPECT_EQ(kx_Extensions::Localized("Play now", "play"), "Play");
    EXPECT_EQ(kx_Extensions::Localized("Kill", 2), "Kill");
    EXPECT_EQ(kx_Extensions::Localized("Whatever", "missing"), "No Defined: missing");
}

TEST_F(LocalizationTest, ReplacesOneMarkerPerCall) {
    std::string text = "Press " + kx_Localization::AsCommand("play") + " or " + kx_Localization::AsCommand("kill") + "!";
    // Replaces the first marker in place and returns whether there was one, so a caller with
    // several markers repeats the call until it returns false.
    ASSERT_TRUE(loc->ParseCommad(text));
    EXPECT_EQ(text, "Press Play or <localized>kill</localized>!");
    ASSERT_TRUE(loc->ParseCommad(text));
    EXPECT_EQ(text, "Press Play or Kill!");
    EXPECT_FALSE(loc->ParseCommad(text));
    std::string unknown = "<localized>nope</localized>";
    // An unknown key counts as a replacement too: the marker gives way to the message, so repeated
    // calls still come to an end.
    ASSERT_TRUE(loc->ParseCommad(unknown));
    EXPECT_EQ(unknown, "No Defined: nope");
}

TEST_F(LocalizationTest, SetLanguageStoresTheIdAndWarnsOfDuplicates) {
    engine::LogCapture log;
    int notices = 0;
    loc->OnLanguageChange.Add(nullptr, [&](const kx_Localization::TextCache& cache) {
        ++notices;
        EXPECT_EQ(cache.at("play"), "Spielen");  // the first entry wins
    });
    loc->SetLanguage(1);
    EXPECT_EQ(notices, 1);
    // The number in brackets is the index of the repeated entry: zero is 0, the first play is 1,
    // "Doppelt" is 2.
    EXPECT_EQ(log.Count("The StringID (2) 'play' is assigned multiple times in the Deutsch language texts.", 1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kx_Localization::LANGUAGEKEY), 1);
    // "Abschuss" plus the PlurarLetter "e" of this language.
    EXPECT_EQ(loc->GetTextPlural("kill"), "Abschusse");

    // The third language has no entries but is a valid index, so its id is stored and the
    // listeners hear of it, which makes two notices.
    loc->SetLanguage(2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kx_Localization::LANGUAGEKEY), 2);
    loc->SetLanguage(3);  // out of range: nothing changes
    loc->SetLanguage(-1);
    EXPECT_EQ(loc->CurrentLanguageID(), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kx_Localization::LANGUAGEKEY), 2);
    EXPECT_EQ(notices, 2);

    // Stands in for a restart: loc is stale from here on, and the new instance has just the stored
    // id to go by.
    kx_Localization::ResetInstance();
    EXPECT_EQ(kx_Localization::Instance()->LoadStoreLanguage(true), 2);
}

TEST_F(LocalizationTest, LabelFollowsTheLanguageWithItsCase) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::ui::Text>();
    // The object is switched off while the fields are filled in, so the component first runs with
    // its key, case and extra text already set.
    go->SetActive(false);
    auto* ui = go->AddComponent<kx_LocalizationUI>();
    ui->StringID = "play";
    ui->StringCase = 1;
    ui->Extra = true;
    ui->ExtraString = "!";
    go->SetActive(true);
    EXPECT_EQ(label->text(), "PLAY!");
    loc->SetLanguage(1);
    EXPECT_EQ(label->text(), "SPIELEN!");
    // The id found for "play", which is its index in the list.
    EXPECT_EQ(ui->localizedId, 1);

    // Case 3 raises the first letter and lowers the rest, 2 lowers everything, and 1 gives the
    // capitals seen above. Empty text has no first letter to raise and comes back empty.
    EXPECT_EQ(kx_LocalizationUI::ApplyCase("hELLO wORLD", 3), "Hello world");
    EXPECT_EQ(kx_LocalizationUI::ApplyCase("Mixed", 2), "mixed");
    EXPECT_EQ(kx_LocalizationUI::ApplyCase("", 3), "");
}

}  // namespace
