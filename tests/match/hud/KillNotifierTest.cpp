// Kill-streak banners and the local kill cards on one client.

#include <climits>
#include <fstream>
#include <utility>

#include "HudClient.h"
#include "foundation/events/kx_EventHandler.h"
#include "match/hud/killcam/kx_KillNotifier.h"
#include "match/hud/killcam/kx_LocalKillNotifier.h"
#include "foundation/events/VantorLocalNotification.h"
#include "match/hud/killfeed/kx_KillfeedV3.h"
#include "match/hud/killfeed/kx_LocalKillfeedV3.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "modes/killstreaks/kx_KillStreakManager.h"
#include "platform/data/Json.h"
#include "platform/render/Sprite.h"

namespace hudtest {
namespace {

using Vantor::kx_EventHandler;
using Vantor::kx_KillNotifier;
using Vantor::kx_KillNotifierData;

// A kill by "p0" with the rifle. The victim's name goes in unchanged, so tests can pass markup in
// it to check how the HUD escapes names.
Vantor::KillInfo Kill(const std::string& victim, bool headshot = false) {
    Vantor::KillInfo kill;
    kill.Killer = "p0";
    kill.Killed = victim;
    kill.KillMethod = "Rifle";
    kill.byHeadShot = headshot;
    return kill;
}

// A copy of what the banner shows, taken on the client and compared in the test. Equality covers
// all four fields, which lets a frame-by-frame watcher tell one banner from the next.
struct Banner {
    bool shown = false;
    std::string text, icon;
    bool headshotBadge = false;
    bool operator==(const Banner&) const = default;
};

// Runs on the client. Without a notifier it returns the default, a banner that is not shown.
Banner Current() {
    Banner b;
    kx_KillNotifier* n = kx_KillNotifier::Instance();
    if (!n) return b;
    // Both conditions are needed: a faded banner can have alpha 0 while its content object is
    // still active.
    b.shown = n->Content->activeSelf() && n->GlobalAlpha->alpha > 0;
    b.text = n->KillText->text();
    b.icon = n->KillLogo->sprite() ? n->KillLogo->sprite()->name() : "";
    // The first secondary notifier is the headshot badge, so the list must not be empty.
    b.headshotBadge = n->secundarysNotifiers.front()->activeSelf();
    return b;
}

// Feeds kills into client 0 and reads the banner back. LocalKill raises the event, Frames lets the
// HUD react, and Shown copies the result out. A test that needs other notifier settings passes the
// folder from DataWith to StartClient, because the data is loaded while the client starts.
class KillNotifierTest : public HudClient {
protected:
    Banner Shown() { return Get<Banner>(0, [] { return Current(); }); }
    // The kill is captured by reference, which relies on Do having run the lambda by the time it
    // returns.
    void LocalKill(const Vantor::KillInfo& kill) { Do(0, [&] { kx_EventHandler::DispatchLocalKillEvent(kill); }); }

    // A copy of the shipped data folder whose "KillNotifierData" is changed by `edit`.
    std::string DataWith(const std::function<void(engine::Json&)>& edit) {
        const std::filesystem::path source = VANTOR_SOURCE_DIR "/data";
        // Process id and test name keep the folders apart when several tests run at the same time.
        dataCopy = std::filesystem::temp_directory_path() /
                   ("vantor-notifier-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an aborted run may have left behind. A recursive copy without an overwrite
        // option fails on files that already exist.
        std::filesystem::remove_all(dataCopy);
        std::filesystem::copy(source, dataCopy, std::filesystem::copy_options::recursive);
        std::ifstream in(dataCopy / "KillNotifierData.json");
        engine::Json json = engine::Json::parse(in);
        // Closed before the same file is opened again for writing.
        in.close();
        edit(json);
        // The temporary stream is destroyed at the end of the statement, so the file is flushed
        // and closed before a client reads it.
        std::ofstream(dataCopy / "KillNotifierData.json") << json.dump(2);
        return dataCopy.string();
    }
    void TearDown() override {
        // The client goes first, then the folder its data came from. The path is empty in tests
        // that ran on the shipped data.
        HudClient::TearDown();
        if (!dataCopy.empty()) std::filesystem::remove_all(dataCopy);
    }
    std::filesystem::path dataCopy;
};

// The last digit picks the ending, except that numbers ending in 11, 12 or 13 take "th": 101 gives
// 101st, but 111 gives 111th and 1013 gives 1013th. Zero and negative numbers stay without an
// ending.
TEST(KillOrdinal, EnglishOrdinalsAndNumbersBelowOne) {
    const std::pair<int, const char*> cases[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},   {4, "4th"},
                                                 {11, "11th"},   {12, "12th"},   {13, "13th"}, {21, "21st"},
                                                 {22, "22nd"},   {23, "23rd"},   {101, "101st"}, {111, "111th"},
                                                 {112, "112th"}, {1013, "1013th"}, {0, "0"},  {-2, "-2"}};
    for (const auto& [number, text] : cases) EXPECT_EQ(kx_KillNotifierData::Ordinal(number), text) << number;
}

TEST_F(KillNotifierTest, EachKillOfAStreakReadsItsOrdinalAndPastTheListTheLastEntryRepeats) {
    StartClient();
    const std::map<int, std::string> expected = {{1, "1ST KILL"},   {2, "2ND KILL"},   {3, "3RD KILL"},
                                                 {11, "11TH KILL"}, {12, "12TH KILL"}, {21, "21ST KILL"}};
    // No death falls between the kills, so the streak runs from 1 to 21. A single frame per kill
    // is enough because in the shipped settings a new banner replaces the one on screen.
    for (int k = 1; k <= 21; ++k) {
        LocalKill(Kill("v" + std::to_string(k)));
        Frames(1);
        const Banner banner = Shown();
        EXPECT_TRUE(banner.shown) << k;
        // Texts are checked where the ordinal rule changes: the first three, the teens, and 21.
        if (auto it = expected.find(k); it != expected.end()) {
            EXPECT_EQ(banner.text, it->second);
        }
        // The icons follow the list and stop at its end: kill 4 shows streak_4, and kills 5 to 21
        // show streak_5 while the text goes on counting.
        EXPECT_EQ(banner.icon, "streak_" + std::to_string(k < 5 ? k : 5)) << k;
    }
    EXPECT_EQ(Get<int>(0, [] { return Vantor::kx_KillStreakManager::Instance()->currentStreak; }), 21);
}

TEST_F(KillNotifierTest, QueuedBannersKeepTheirOwnCountAndHeadshot) {
    // One entry, so every kill of the streak announces a copy of it; banners wait for each other.
    StartClient(DataWith([](engine::Json& json) {
        // The remaining settings make the banners queue up, and shorten each so that three fit
        // into the 5 s watched below.
        json["KillsStreaks"] = engine::Json::array({json["KillsStreaks"][0]});
        json["OverrideOnNewStreak"] = false;
        json["TimeToShow"] = 1;
    }));
    LocalKill(Kill("a"));
    // Only the middle kill is a headshot. Were count or badge kept on the shared list entry, its
    // neighbours would show the wrong values.
    LocalKill(Kill("b", true));
    LocalKill(Kill("c"));
    std::vector<Banner> seen;
    // Looks at each of 300 frames and notes a banner only when it differs from the last one noted,
    // so a banner visible for many frames counts once. Frames without a banner are passed over.
    for (int f = 0; f < 60 * 5; ++f) {
        const Banner b = Shown();
        if (b.shown && (seen.empty() || !(seen.back() == b))) seen.push_back(b);
        Frames(1);
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, "1ST KILL");
    EXPECT_FALSE(seen[0].headshotBadge);
    EXPECT_EQ(seen[1].text, "2ND KILL");
    EXPECT_TRUE(seen[1].headshotBadge);
    EXPECT_EQ(seen[2].text, "3RD KILL");
    EXPECT_FALSE(seen[2].headshotBadge);
    EXPECT_FALSE(Shown().shown) << "the last banner fades out";
}

TEST_F(KillNotifierTest, DeathEndsTheStreakAndDropsItsWaitingBanners) {
    StartClient(DataWith([](engine::Json& json) { json["OverrideOnNewStreak"] = false; }));
    // With overriding off, the first banner is on screen and the other two wait when the death
    // arrives.
    for (const char* victim : {"a", "b", "c"}) LocalKill(Kill(victim));
    Frames(1);
    EXPECT_EQ(Shown().text, "1ST KILL");
    Do(0, [] { kx_EventHandler::DispatchPlayerLocalDeathEvent(); });
    Frames(1);
    // One frame after the death the running banner is gone too, well before its own time is up.
    EXPECT_FALSE(Shown().shown);
    EXPECT_EQ(Get<int>(0, [] { return static_cast<int>(Vantor::kx_KillStreakManager::Instance()->QueuedCount()); }), 0);
    LocalKill(Kill("d"));
    Frames(1);
    EXPECT_TRUE(Shown().shown);
    EXPECT_EQ(Shown().text, "1ST KILL") << "a new streak, shown at once";
}

TEST_F(KillNotifierTest, LocalKillCardsShowOneAtATimeInOrder) {
    StartClient();
    // Both kills are raised in the same call, so the second card has to wait until the first is
    // done.
    Do(0, [] {
        // A card that takes no hide animation: done right after its show time.
        kx_EventHandler::DispatchLocalKillEvent(Kill("first"));
        kx_EventHandler::DispatchLocalKillEvent(Kill("<b>second</b>", true));
    });
    auto card = [this] {
        return Get<std::pair<bool, std::string>>(0, [] {
            auto* notifier = engine::FindObjectOfType<Vantor::kx_LocalKillNotifier>(true);
            Vantor::kx_LocalKillUI* ui = notifier->staticNotification.get();
            // The three texts are joined with bars so that one comparison covers the whole card.
            // The card object is reused, so its active state says whether one is showing.
            return std::pair<bool, std::string>{ui->gameObject()->activeSelf(),
                                                ui->NameText->text() + "|" + ui->ValueText->text() + "|" +
                                                    ui->ExtraText->text()};
        });
    };
    Frames(1);
    EXPECT_EQ(card(), std::make_pair(true, std::string("first|KILLED IN ACTION|RIFLE <b>+50</b>")));
    // Just over 3 s: the first card's time has passed and the second has taken its place. The same
    // wait again empties the queue.
    Frames(60 * 3 + 2);
    // Each "<" in the victim's name is replaced by another character, so the name cannot act as
    // markup, while the card's own bold tags remain. The literal is split before "b" because that
    // letter is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(card(), std::make_pair(true, std::string("\xEF\xBC\x9C" "b>second\xEF\xBC\x9C/b>|HEADSHOT!|RIFLE <b>+50</b>\n"
                                                       "HeadShot! +25")));
    Frames(60 * 3 + 2);
    EXPECT_FALSE(card().first);
}

// Both styles of local kill lines: the newest line on top, the kill line's
// text with the names escaped, and a returned line taken again before a new
// copy of the line template is made.
TEST_F(KillNotifierTest, LocalKillLinesShowTheNewestOnTopAndTakeReturnedLinesAgain) {
    // What differs between the two feeds: how the component is set up, where its instance count is
    // read, and the markup expected for the same kill. The steps in the loop are shared.
    struct Style {
        const char* name;
        std::function<void(engine::GameObject& hud, engine::GameObject& lines)> add;
        std::function<int()> instances;
        std::string killText;
    };
    const std::vector<Style> styles = {
        {"first style",
         [](engine::GameObject& hud, engine::GameObject& lines) {
             auto* feed = hud.AddComponent<Vantor::kx_KillfeedV3>();
             feed->localUIPrefab = content::hud::kKillLine;
             feed->localUIParent = lines.transform();
         },
         [] { return Vantor::kx_KillfeedV3::Instance()->instancesCount; },
         "<b><size=8>[RIFLE]</size></b> <color=#FF2D09>\xEF\xBC\x9C" "b>a</color>  <b><size=8>50 XP</size></b>"},
        {"second style",
         [](engine::GameObject& hud, engine::GameObject& lines) {
             auto* feed = hud.AddComponent<Vantor::kx_LocalKillfeedV3>();
             feed->localUIPrefab = content::hud::kLocalKillLine;
             feed->localUIParent = lines.transform();
         },
         [] { return Vantor::kx_LocalKillfeedV3::Instance()->instancesCount; },
         "<b><size=16>[RIFLE]</size></b> <color=#FF8A00>\xEF\xBC\x9C" "b>a</color>  <b><size=15>50</size></b>"},
    };
    for (const Style& style : styles) {
        SCOPED_TRACE(style.name);
        StartClient();
        Do(0, [&] {
            engine::GameObject* hud = engine::GameObject::Find("HUD");
            // The parent gets a name because the reading lambda finds it again with Find, instead
            // of carrying a pointer out of the client.
            engine::GameObject* lines = engine::ui::CreateUIObject("Lines", hud);
            style.add(*hud, *lines);
            // The kill goes first and the notice second, so the notice is the newer line and must
            // become child 0.
            kx_EventHandler::DispatchLocalKillEvent(Kill("<b>a"));
            Vantor::VantorLocalNotification("Area captured");
        });
        // Each line's texts, top first.
        auto shown = [this] {
            return Get<std::vector<std::string>>(0, [] {
                std::vector<std::string> texts;
                engine::Transform* lines = engine::GameObject::Find("Lines")->transform();
                // Child order is display order, with index 0 at the top.
                for (int i = 0; i < lines->childCount(); ++i) {
                    std::string line;
                    // Texts on inactive objects are included and empty ones left out, so no stray
                    // separators appear in the joined line.
                    for (auto* text : lines->GetChild(i)->gameObject()->GetComponentsInChildren<engine::ui::Text>(true))
                        if (!text->text().empty()) line += (line.empty() ? "" : " | ") + text->text();
                    texts.push_back(line);
                }
                return texts;
            });
        };
        const std::vector<std::string> first = shown();
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[0], "AREA CAPTURED") << "the notice, newest, on top";
        // A search, not an equality, because the joined line may hold other texts besides the kill
        // text.
        EXPECT_NE(first[1].find(style.killText), std::string::npos) << first[1];
        Frames(60 * 5);  // both lines run out and return
        Do(0, [] { kx_EventHandler::DispatchLocalKillEvent(Kill("c")); });
        // The kill and the notice made two copies of the template. The third line takes one that
        // came back, so the count stays at 2.
        EXPECT_EQ(Get<int>(0, style.instances), 2) << "the returned line is shown again";
        const std::vector<std::string> again = shown();
        // Returned lines remain children of the parent, so there are still two, and the reused one
        // has moved to the top.
        ASSERT_EQ(again.size(), 2u);
        EXPECT_NE(again[0].find("c</color>"), std::string::npos) << again[0];
        // Ends this client so that the next style starts with its own HUD and its own feed
        // instance.
        harness.reset();
    }
}

// A plus sign counts only when a digit follows it directly: in "a+b+7 c+9" the first is passed
// over, 7 is taken and 9 is not reached. Reading stops at the first character that is not a digit,
// no match gives 0, and a number too large for an int becomes INT_MAX.
TEST(LocalKillScore, TheFirstPlusNumberOfANoticeCounts) {
    const std::pair<const char*, int> cases[] = {{"+25 Health", 25}, {"a+b+7 c+9", 7}, {"+", 0},      {"no score", 0},
                                                 {"+0012x", 12},     {"-5 +", 0},       {"x+3", 3},    {"+99999999999", INT_MAX}};
    for (const auto& [text, score] : cases) EXPECT_EQ(Vantor::kx_LocalKillfeedV3::ScoreInMessage(text), score) << text;
}

TEST_F(KillNotifierTest, TheLocalScorePanelCountsUpToKillsAndNoticesThenHides) {
    StartClient();
    Do(0, [] {
        engine::GameObject* root = engine::GameObject::Find("HUD");
        auto* feed = root->AddComponent<Vantor::kx_LocalKillfeedV3>();
        feed->localUIPrefab = content::hud::kLocalKillLine;
        engine::GameObject* panel = engine::ui::CreateUIObject("Score", root);
        feed->globalScoreUI.Content = panel;
        feed->globalScoreUI.Text = panel->AddComponent<engine::ui::Text>();
        // Starts hidden, so the panel being visible right after the events is the feed's doing.
        panel->SetActive(false);
        kx_EventHandler::DispatchLocalKillEvent(Kill("a", true));  // 50 + 25
        Vantor::VantorLocalNotification("+25 Health");
    });
    auto panel = [this] {
        return Get<std::pair<bool, std::string>>(0, [] {
            auto* feed = Vantor::kx_LocalKillfeedV3::Instance();
            return std::pair<bool, std::string>{feed->globalScoreUI.Content->activeSelf(), feed->globalScoreUI.Text->text()};
        });
    };
    EXPECT_TRUE(panel().first);
    // One second and a frame, enough for the count to reach its total: 50 for the kill, 25 for the
    // headshot and 25 read from the notice make 100.
    Frames(61);
    EXPECT_EQ(panel(), std::make_pair(true, std::string("100")));
    Frames(60 * 5);
    EXPECT_FALSE(panel().first) << "hidden a while after the count";
    EXPECT_EQ(Get<int>(0, [] { return Vantor::kx_LocalKillfeedV3::Instance()->instancesCount; }), 2)
        << "a line for the kill and one for the notice";
}

}  // namespace
}  // namespace hudtest
