// The player classes' loadouts on one client: loading from the account's
// metadata or the preferences (with the nickname prefix while signed in),
// malformed saved data, equipping the gun manager, saving, and the match's
// class dropdown.

#include "support/WeaponsWorld.h"

#include "accounts/backend/kx_DataBase.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Dropdown.h"
#include "weapons/loadouts/kx_LoadoutDropdown.h"

using namespace Vantor;
using weaponstest::WeaponsWorld;

namespace {

// Each test first stores preferences or an account, then lets the class manager load and compares
// the loadouts as text. The helpers build the account and put the loadouts into the same text form
// that is saved.
class LoadoutTest : public WeaponsWorld {
protected:
    // The preferences are wiped after the base set-up, so a key left by an earlier test or by that
    // set-up cannot decide which source a loadout comes from.
    void SetUp() override {
        WeaponsWorld::SetUp();
        engine::PlayerPrefs::DeleteAll();
        classes = kx_ClassManager::Instance();
    }
    // A signed-in account with that nickname and metadata.
    LoginUserInfo& SignIn(const std::string& nick, engine::Json meta = engine::Json::object()) {
        // The component is later reached through kx_DataBase::Instance(), so signing in has to
        // come before the load or save that should see the account.
        auto* db = engine::GameObject::Create("Account")->AddComponent<kx_DataBase>();
        auto user = std::make_shared<LoginUserInfo>();
        user->NickName = nick;
        user->metaData = Meta(std::move(meta));
        db->SetLocalUser(user);
        // The local shared pointer ends here, so the reference is valid only as long as the
        // account keeps the record.
        return *user;
    }
    // The account metadata read from a stored "rawData" object; the defaults when it does not read.
    static kx_UserMetaData Meta(engine::Json rawData) {
        kx_UserMetaData meta;
        // The values pass through JSON text and Parse and are not assigned to the fields, so a
        // number in place of a string meets the real reading code.
        meta.Parse(engine::JsonDump(engine::Json{{"rawData", std::move(rawData)}}));
        return meta;
    }
    // The order Assault, Engineer, Recon, Support is that of the saved WeaponsLoadouts text. It
    // has to stay so, because the saving test compares the whole string.
    static std::string Texts(const kx_ClassManager& c) {
        return c.AssaultClass.ToString() + "," + c.EngineerClass.ToString() + "," + c.ReconClass.ToString() + "," +
               c.SupportClass.ToString();
    }
    // Same order and separators as Texts, so the two results can be compared directly.
    std::string Defaults() const {
        return classes->DefaultAssaultClass.ToString() + "," + classes->DefaultEngineerClass.ToString() + "," +
               classes->DefaultReconClass.ToString() + "," + classes->DefaultSupportClass.ToString();
    }
    kx_ClassManager* classes = nullptr;
};

}  // namespace

TEST_F(LoadoutTest, WithoutAnAccountTheLocalKeysFillCopiesOfTheDefaults) {
    kx_PlayerClassLoadout ids;
    // Four different ids make the field order visible: the text has Perks before Letal, 12 before
    // 5, although the gun slots are filled the other way round.
    ids.Primary = 3, ids.Secondary = 7, ids.Perks = 12, ids.Letal = 5;
    EXPECT_EQ(ids.ToString(), "3&7&12&5");

    // Two ids are a valid short form: they fill Primary and Secondary, and the other two fields
    // keep the defaults.
    engine::PlayerPrefs::SetString("vantor.loadout.Recon", "4&9");
    engine::PlayerPrefs::SetString("vantor.loadout.Support", "6&x&2&3");  // malformed: default kept
    engine::PlayerPrefs::SetInt("class.kit.id", 4);
    kx_Extensions::SavePlayerClass(PlayerClass::Recon);
    // Created before the load, because the messages checked below are written during GetID.
    engine::LogCapture log;
    classes->GetID();
    EXPECT_TRUE(log.Contains("Use local data since player is not logged yet."));
    EXPECT_EQ(log.Count("Support loadout"), 1);
    EXPECT_EQ(classes->ReconClass.Primary, 4);
    EXPECT_EQ(classes->ReconClass.Secondary, 9);
    EXPECT_EQ(classes->ReconClass.Perks, classes->DefaultReconClass.Perks);
    EXPECT_EQ(classes->ReconClass.Letal, classes->DefaultReconClass.Letal);
    // The unreadable second id rejects the whole text: even the leading 6 is not taken over.
    EXPECT_EQ(classes->SupportClass.ToString(), classes->DefaultSupportClass.ToString());
    EXPECT_EQ(classes->AssaultClass.ToString(), classes->DefaultAssaultClass.ToString());
    EXPECT_EQ(classes->ClassKit, 4);
    EXPECT_EQ(classes->CurrentPlayerClass(), PlayerClass::Recon);
    // The load put 4 into ReconClass while the default still holds 5. If both were one object, a
    // later fallback would return the player's own choice in place of the default.
    EXPECT_EQ(classes->DefaultReconClass.Primary, 5) << "the shipped defaults never change";
}

TEST_F(LoadoutTest, AnAccountsMetadataLoadoutsComeFirstAndItsClassKitIsKept) {
    // This kit and the nickname key below are decoys: both hold values that would show up if the
    // metadata did not take precedence.
    engine::PlayerPrefs::SetInt("class.kit.id", 4);
    engine::PlayerPrefs::SetString("Player7.vantor.loadout.Assault", "9&9&9&9");
    // One part for each class, separated by commas: a full Assault, an Engineer with two ids, a
    // Recon with an unreadable id and a full Support.
    SignIn("Player7", {{"WeaponsLoadouts", "3&7&12&5,4&1,0&1&2&x,6&1&2&3"}, {"ClassKit", 2}});
    engine::LogCapture log;
    classes->GetID();
    EXPECT_FALSE(log.Contains("Use local data"));
    EXPECT_EQ(classes->AssaultClass.ToString(), "3&7&12&5");
    // The two ids given are used, and the missing perk and lethal come from the Engineer's own
    // default.
    EXPECT_EQ(classes->EngineerClass.ToString(), "4&1&" + std::to_string(classes->DefaultEngineerClass.Perks) + "&" +
                                                     std::to_string(classes->DefaultEngineerClass.Letal));
    EXPECT_EQ(classes->ReconClass.ToString(), classes->DefaultReconClass.ToString()) << "a malformed part";
    // The rejected third part neither stops the reading nor shifts the fourth into its place.
    EXPECT_EQ(classes->SupportClass.ToString(), "6&1&2&3");
    EXPECT_EQ(classes->ClassKit, 2) << "the metadata's kit, not the device's";
    EXPECT_EQ(log.Count("Recon loadout"), 1);

    // Fewer than four classes: the missing ones keep their defaults, logged.
    kx_DataBase::Instance()->LocalUser->metaData = Meta({{"WeaponsLoadouts", "3&7&12&5,4&1"}});
    log.Clear();
    classes->GetID();
    EXPECT_EQ(classes->AssaultClass.ToString(), "3&7&12&5");
    EXPECT_EQ(classes->ReconClass.ToString(), classes->DefaultReconClass.ToString());
    // Support held 6&1&2&3 from the first load, so this shows that each load starts again from the
    // defaults and keeps nothing of the previous one.
    EXPECT_EQ(classes->SupportClass.ToString(), classes->DefaultSupportClass.ToString());
    EXPECT_TRUE(log.Contains("fewer than four classes"));

    // Wrong types do not read as metadata: the record keeps its defaults.
    kx_DataBase::Instance()->LocalUser->metaData = Meta({{"WeaponsLoadouts", 12}, {"ClassKit", "two"}});
    // Since the metadata now has no loadouts, the nickname key stored at the start, passed over
    // until here, supplies the Assault loadout.
    classes->GetID();
    EXPECT_EQ(classes->AssaultClass.ToString(), "9&9&9&9") << "falls back to the nickname keys";
}

TEST_F(LoadoutTest, AnAccountWithoutLoadoutsReadsTheNicknameKeysThenTheDefaults) {
    engine::PlayerPrefs::SetString("Player7.vantor.loadout.Recon", "1&2&3&4");
    engine::PlayerPrefs::SetString("vantor.loadout.Assault", "8&8&8&8");  // another player's, on this device
    // Kit and loadouts are looked up separately: the account has a kit but no loadouts, so the kit
    // comes from the metadata and the loadouts from the keys.
    SignIn("Player7", {{"ClassKit", 3}});
    engine::PlayerPrefs::SetInt("class.kit.id", 1);
    classes->GetID();
    EXPECT_EQ(classes->ReconClass.ToString(), "1&2&3&4");
    // The key without the nickname holds 8&8&8&8 and is not consulted while signed in; the next
    // source after the nickname key is the default.
    EXPECT_EQ(classes->AssaultClass.ToString(), classes->DefaultAssaultClass.ToString());
    // The account's 3 wins over the 1 stored on the device.
    EXPECT_EQ(classes->ClassKit, 3);
}

TEST_F(LoadoutTest, SavingWritesTheMetadataTheLocalCopiesAndAnswersOnTheReply) {
    LoginUserInfo& user = SignIn("Player7");
    classes->GetID();
    // These edits touch just the values in memory. The metadata and the preferences follow with
    // SaveClass.
    classes->ReconClass.FromString("5&1&2&9");
    classes->ClassKit = 6;
    classes->SetCurrentPlayerClass(PlayerClass::Support);
    int answered = 0;
    classes->SaveClass([&] { ++answered; });
    const std::string all = Texts(*classes);
    // The account's record is already updated at this point, before any reply has arrived.
    EXPECT_EQ(user.metaData.rawData.WeaponsLoadouts, all);
    EXPECT_EQ(user.metaData.rawData.ClassKit, 6);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Player7.vantor.loadout.Recon"), "5&1&2&9");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("vantor.loadout.Recon"));
    // The kit's key carries no nickname, unlike the loadout keys.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("class.kit.id"), 6);
    EXPECT_EQ(kx_Extensions::GetSavePlayerClass(), PlayerClass::Support);
    // The outbox holds the request until it is answered. The test plays the server by calling the
    // stored callback with true.
    auto& outbox = kx_DataBase::Instance()->Outbox();
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].operation, "meta");
    EXPECT_EQ(answered, 0) << "the callback waits for the reply";
    outbox[0].callback(true);
    EXPECT_EQ(answered, 1);

    // The next load reads back what was saved.
    classes->ReconClass = classes->DefaultReconClass;
    // Recon was set back to its default just before, so the saved ids can only come from storage
    // and not from memory.
    classes->GetID();
    EXPECT_EQ(classes->ReconClass.ToString(), "5&1&2&9");
    EXPECT_EQ(Texts(*classes), all);
}

TEST_F(LoadoutTest, SavingWithoutAnAccountAnswersAtOnce) {
    classes->GetID();
    classes->AssaultClass.FromString("4&1&2&3");
    int answered = 0;
    // Without an account there is no reply to wait for, so the callback runs before SaveClass
    // returns.
    classes->SaveClass([&] { ++answered; });
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("vantor.loadout.Assault"), "4&1&2&3");
    EXPECT_NE(Texts(*classes), Defaults());
}

TEST_F(LoadoutTest, EquippingFillsTheSlotsLethalBeforePerksAndAClassOutsideTheListEquipsNothing) {
    classes->GetID();
    classes->SetCurrentPlayerClass(PlayerClass::Engineer);
    classes->SetUpClasses(gm);
    const kx_PlayerClassLoadout& e = classes->EngineerClass;
    // Asserted and not just expected, because the lines below index four slots and would read past
    // a shorter list.
    ASSERT_GE(gm->PlayerEquip.size(), 4u);
    EXPECT_EQ(gm->PlayerEquip[0]->GunID, e.Primary);
    EXPECT_EQ(gm->PlayerEquip[1]->GunID, e.Secondary);
    EXPECT_EQ(gm->PlayerEquip[2]->GunID, e.Letal);
    EXPECT_EQ(gm->PlayerEquip[3]->GunID, e.Perks);
    EXPECT_TRUE(classes->isEquiped(e.Letal, PlayerClass::Engineer));
    EXPECT_FALSE(classes->isEquiped(7, PlayerClass::Engineer));

    // A number for which the manager has no loadout, to reach the branch that logs and leaves the
    // slots alone.
    const auto outside = static_cast<PlayerClass>(7);
    std::vector<int> before;
    // An empty slot is noted as -1, so the comparison also notices a slot that was filled or
    // cleared.
    for (const auto& g : gm->PlayerEquip) before.push_back(g ? g->GunID : -1);
    classes->playerClass = outside;
    engine::LogCapture log;
    classes->SetUpClasses(gm);
    EXPECT_TRUE(log.Contains("Player Class Loadout has not been assigned for the class 7"));
    std::vector<int> after;
    for (const auto& g : gm->PlayerEquip) after.push_back(g ? g->GunID : -1);
    EXPECT_EQ(after, before);
    // The same gun id is part of the Engineer's loadout, so the refusal here comes from the class
    // and not from the gun.
    EXPECT_FALSE(classes->isEquiped(e.Primary, outside));
}

TEST_F(LoadoutTest, TheDropdownSwitchesTheNextSpawnsClassAndLeavesTheClassKit) {
    engine::PlayerPrefs::SetInt("class.kit.id", 5);
    // Stored before the dropdown component is added, because that component takes its starting
    // value from the saved class.
    kx_Extensions::SavePlayerClass(PlayerClass::Recon);
    auto* go = engine::GameObject::Create("Class Dropdown");
    auto* dropdown = go->AddComponent<engine::ui::Dropdown>();
    // The options have to follow the numbers of PlayerClass, since the chosen index is used as the
    // class: index 2 gives Support below.
    dropdown->AddOptions(std::vector<std::string>{"Assault", "Recon", "Support", "Engineer"});
    // Added after the Dropdown on the same object, which it is expected to find by itself.
    auto* loadouts = go->AddComponent<Runtime::UI::kx_LoadoutDropdown>();
    EXPECT_EQ(loadouts->dropdown.get(), dropdown);
    EXPECT_EQ(dropdown->value(), static_cast<int>(PlayerClass::Recon));

    int changes = 0;
    kx_EventHandler::onPlayerClassChanged.Add(go, [&] { ++changes; });
    engine::LogCapture log;
    dropdown->SetValue(2);
    // One selection raises one event; a second would mean that the class change is announced
    // twice.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(classes->CurrentPlayerClass(), PlayerClass::Support);
    EXPECT_EQ(kx_Extensions::GetSavePlayerClass(), PlayerClass::Support);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("class.kit.id"), 5) << "the class editor's kit survives";
    EXPECT_TRUE(log.Contains("changed_loadout_midmatch EVENT IS TRIGGER"));
}
