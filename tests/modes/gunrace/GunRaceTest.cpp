// The gun race on harness clients of one room playing Depot: the ladder's
// steps and wrap, the leader label, kills of players and of bots, the win by
// kills and at time-up.

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_GameManager.h"
#include "modes/gunrace/kx_GunRace.h"
#include "modes/gunrace/kx_GunRaceUI.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Templates.h"
#include "player/health/DamageData.h"
#include "player/health/kx_HitBox.h"
#include "player/health/kx_HitBoxManager.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerSettings.h"
#include "support/ModeScenario.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"

using namespace Vantor;
using Vantor::GameModes::GunRace::kx_GunRaceUI;

namespace {

// Matches run on one or two harness clients, and Play returns once the clients see one another's
// bodies. Two separate things are checked: the posted kill count, which drives the leader label
// and the win, and the local step on the ladder, which a kill of another player moves. PostKill
// changes just the count, while Kill deals real damage and so moves both. A test that needs a
// known ladder sets it after Play, because the gun ids are read from the spawned player's guns.
constexpr const char* kStepEffect = "Gun Race Step Effect";
// An empty marker component: counting its instances tells how many step effects were spawned.
class StepEffect : public engine::Behaviour {};

class GunRaceTest : public modetest::ModeScenario {
protected:
    void Play(int clients, int seconds = 600) {
        Start(clients, [](int, kx_GameData& data) {
            data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
            // Without spawn protection the first shot after a spawn already hurts; the short
            // respawn time below keeps the wait after a death small.
            data.SpawnProtectedTime = 0;
            data.PlayerRespawnTime = 1;
            data.useCountDownOnStart = false;
        });
        // The room's goal is 0 because the ladder's length sets the winning count: five guns need
        // five kills.
        Host(Room("GR", seconds, 0));
        for (int i = 1; i < clients; ++i) Join(i);
        for (int i = 0; i < clients; ++i) {
            // The players share one team value, as there are no sides here. It is set before the
            // spawn that uses it.
            SetTeam(i, Team::All);
            Do(i, [] { kx_GameManager::Instance()->SpawnPlayer(Team::All); });
        }
        // Having its own player is not enough for a client: it must also hold the bodies of the
        // others, or Kill would find no hit box to shoot at. 600 frames is the limit.
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < clients; ++i)
                if (!Get<bool>(i, [clients] {
                        return Local() && static_cast<int>(engine::FindObjectsOfType<kx_PlayerReferences>().size()) == clients;
                    }))
                    return false;
            return true;
        }, 600));
        Seconds(0.5f);
    }
    // Null while the client has no living player, so callers check it or wait for a spawn first.
    static kx_PlayerReferences* Local() { return kx_Vantor::LocalPlayerReferences(); }
    static kx_GunRace* Race() { return kx_GunRace::Instance(); }
    static kx_GunManager* Guns() {
        kx_PlayerReferences* hub = Local();
        return hub ? hub->gunManager.get() : nullptr;
    }
    // The gun in the local player's hand: its id and whether it never runs dry.
    static std::pair<int, bool> InHand() {
        // The index is checked at both ends before it is used. No manager, no selected gun or an
        // empty slot gives {-1, false}, which differs from a gun with unlimited ammunition.
        kx_GunManager* guns = Guns();
        kx_Gun* gun = guns && guns->currentWeaponIndex >= 0 && guns->currentWeaponIndex < static_cast<int>(guns->PlayerEquip.size())
                          ? guns->PlayerEquip[static_cast<std::size_t>(guns->currentWeaponIndex)].get()
                          : nullptr;
        return gun ? std::pair{gun->GunID, gun->HaveInfinityAmmo} : std::pair{-1, false};
    }
    // Ids of guns the local player holds, in their order: the ladder of the tests.
    static std::vector<int> SomeGuns(std::size_t n) {
        // Skips empty entries and may return fewer than n ids, so callers assert the size. It
        // needs a spawned local player, as Guns() is used without a check.
        std::vector<int> ids;
        for (const auto& gun : Guns()->AllGuns)
            if (gun && ids.size() < n) ids.push_back(gun->GunID);
        return ids;
    }
    // Every client keeps a ladder of its own, and the label and win check on each use it, so they
    // must be the same everywhere.
    void Ladder(const std::vector<int>& ladder) {
        for (int i = 0; i < harness->size(); ++i) Do(i, [ladder] { Race()->GunOrderList = ladder; });
    }
    // Client `killer` shoots client `victim`'s player with the sniper (its catalogue damage, at its
    // fire rate) until it dies.
    void Kill(int killer, int victim) {
        // The actor number names the victim on every client, so the shooter's client can find its
        // own copy of that player.
        const std::int32_t actor = Get<std::int32_t>(victim, [] { return Net().LocalPlayer()->actorNumber(); });
        const auto deaths = [&] {
            return Get<int>(victim, [] { return kx_Extensions::GetDeaths(Net().LocalPlayer()); });
        };
        const int before = deaths();
        // Death is seen as a change in the victim's death count, read on the victim's client. The
        // loop gives up after 20 shots, and the checks in the test then show that nobody died.
        for (int shot = 0; shot < 20 && deaths() == before; ++shot) {
            Do(killer, [actor] {
                kx_HitBox* box = nullptr;
                // Takes the first kx_HitBox on a body owned by the victim. Bodies being destroyed
                // are skipped, since one from an earlier life may still be around. The cast gives
                // null for other kinds of hit box, and the search goes on.
                for (kx_PlayerSettings* p : engine::FindObjectsOfType<kx_PlayerSettings>())
                    if (p->View() && p->View()->ownerActorNr() == actor && !p->isDestroying())
                        if (auto* boxes = p->GetComponent<kx_HitBoxManager>())
                            for (auto& b : boxes->hitBoxes)
                                if (!box) box = dynamic_cast<kx_HitBox*>(b.get());
                ASSERT_NE(box, nullptr) << "no body of player " << actor;
                const kx_GameData* data = kx_GameData::Instance();
                const int sniper = data->GetWeaponID("Sniper");
                DamageData record;
                record.Damage = data->GetWeapon(sniper).Damage;
                record.From = Net().NickName();
                record.Cause = DamageCause::Player;
                record.GunID = sniper;
                // The shooter is given in several forms, by nickname, network player, match actor
                // and view id, and they must belong to the same client for the kill to be credited
                // to it.
                record.Actor = Net().LocalPlayer();
                record.VantorActor = kx_GameManager::Instance()->LocalActor;
                record.ActorViewID = kx_Vantor::LocalPlayer::ViewID();
                box->ReceiveDamage(record);
            });
            // Spaces the shots by up to 96 frames, checking every 6, so that a death ends the wait
            // early. The frames also carry the damage to the victim's client and the death back.
            for (int f = 0; f < 96 && deaths() == before; f += 6) harness->StepFrames(6);
        }
    }
    std::string Label(int i) {
        return Get<std::string>(i, [] {
            kx_GunRaceUI* ui = kx_GunRaceUI::Instance();
            return ui && ui->ScoreText ? ui->ScoreText->text() : std::string("<none>");
        });
    }
};

TEST_F(GunRaceTest, TheLadderStepsUpAndWrapsWithoutASwitch) {
    Play(1);
    // Runs in one Do, so no frame passes between the calls: GetNextGun must have switched the gun
    // by the time it returns.
    Do(0, [] {
        kx_GunRace* race = Race();
        ASSERT_TRUE(race && race->claimed());
        EXPECT_TRUE(race->isMatchOn) << "the match start turns it on";
        ASSERT_EQ(race->GunOrderList.size(), 8u) << "Depot's ladder";
        EXPECT_EQ(InHand().first, race->GunOrderList[0]) << "the gun manager took the first step's gun";
        EXPECT_TRUE(InHand().second);

        // The template has to be registered before a step asks for the effect by this name.
        engine::Templates::Register(kStepEffect, [](engine::GameObject& root) { root.AddComponent<StepEffect>(); });
        race->PointAudio = engine::AudioClip::Create("Step Up", 0.2f);
        race->ParticleEffects = kStepEffect;
        race->GunOrderList = SomeGuns(3);
        // A copy, because the expected guns must not follow later changes to the race's own list.
        const std::vector<int> ladder = race->GunOrderList;
        ASSERT_EQ(ladder.size(), 3u);
        const struct {
            int step, gun, effects;
        } steps[] = {{1, ladder[1], 1}, {2, ladder[2], 2}, {0, ladder[2], 2}};
        // From step 0 the calls give 1, 2 and then 0. The wrap resets the step alone: the hand
        // keeps ladder[2] and the effect count stays at 2.
        for (const auto& s : steps) {
            EXPECT_EQ(race->GetNextGun(), s.step);
            EXPECT_EQ(race->CurrentLocalGun, s.step);
            EXPECT_EQ(InHand().first, s.gun) << "step " << s.step;
            EXPECT_TRUE(InHand().second) << "step " << s.step;
            EXPECT_EQ(static_cast<int>(engine::FindObjectsOfType<StepEffect>().size()), s.effects) << "step " << s.step;
        }
        // An empty ladder gives 0 and does nothing.
        race->GunOrderList.clear();
        EXPECT_EQ(race->GetNextGun(), 0);
        // With no step to stand on, the current gun is -1, while the next step is still reported
        // as 0.
        EXPECT_EQ(race->GetCurrentGun(), -1);
        EXPECT_EQ(race->GetGunInfo({}), nullptr);
    });
}

TEST_F(GunRaceTest, KillsOfPlayersClimbTheLadderAndTheLastStepWins) {
    Play(2);
    RecordRoundFinish();
    // Renamed before any kill is posted, so the label and the result both carry the new name.
    Do(0, [] { kx_RoomNetwork::SetNickName("Ann"); });
    const std::vector<int> ladder = Get<std::vector<int>>(0, [] { return SomeGuns(5); });
    ASSERT_EQ(ladder.size(), 5u);
    Ladder(ladder);
    // The label shows the step being played, one more than the kills: 2 kills on five guns read
    // 3/5. PostKill does not move Ann's own step, which is still 0 below.
    Do(0, [] { kx_Extensions::PostKill(Net().LocalPlayer(), 2); });
    harness->StepFrames(5);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Label(i), "PLAYER WINNING:\n<size=10><color=yellow>Ann | 3/5</color></size>") << i;

    // A kill of the other player moves the killer (only) on, with unlimited ammunition, kept after a respawn.
    Kill(1, 0);
    EXPECT_EQ(Get<int>(1, [] { return Race()->CurrentLocalGun; }), 1);
    EXPECT_EQ(Get<int>(0, [] { return Race()->CurrentLocalGun; }), 0) << "the victim stays";
    EXPECT_EQ((Get<std::pair<int, bool>>(1, [] { return InHand(); })), (std::pair{ladder[1], true}));
    Do(1, [] { kx_Vantor::LocalPlayer::Suicide(false); });
    // Being alive is not enough: InHand also needs the new body and its gun manager.
    ASSERT_TRUE(harness->StepUntil([&] {
        return Get<bool>(1, [] { return kx_Vantor::LocalPlayer::IsAlive() && Local() && Guns(); });
    }, 600));
    Seconds(0.5f);
    EXPECT_EQ((Get<std::pair<int, bool>>(1, [] { return InHand(); })), (std::pair{ladder[1], true})) << "after a respawn";

    // A bot's kill counts in "Kills" but moves nobody up.
    Do(1, [] {
        // No bot is in the match, so both halves of a bot kill are made by hand: the event naming
        // the local player as killer, and the added kill count.
        BotDied fact;
        fact.bot = "BOT Ann";
        fact.byLocalPlayer = true;
        kx_EventHandler::onBotDied.Raise(fact);
        kx_Extensions::PostKill(Net().LocalPlayer(), 1);
    });
    harness->StepFrames(5);
    EXPECT_EQ(Get<int>(1, [] { return Race()->CurrentLocalGun; }), 1);
    EXPECT_EQ((Get<std::pair<int, bool>>(1, [] { return InHand(); })), (std::pair{ladder[1], true}));

    // Changes without "Kills" never end the match; Ann's fifth kill does, on both, naming her.
    Do(0, [] { kx_Extensions::PostScore(Net().LocalPlayer(), 5000); });
    harness->StepFrames(5);
    EXPECT_EQ(Count(0, "Round Finish"), 0);
    // Ann's 2 kills plus 3 make 5, the length of the ladder.
    Do(0, [] { kx_Extensions::PostKill(Net().LocalPlayer(), 3); });
    harness->StepFrames(10);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Count(i, "Round Finish (GameModeLogic)"), 1) << i;
        EXPECT_EQ(Shown(i), std::vector<std::string>{"Ann"}) << i;
        EXPECT_FALSE(Get<bool>(i, [] { return Race()->isMatchOn; })) << i;
        // Client 1 stood on step 1, so the end of the match has put it back to the start.
        EXPECT_EQ(Get<int>(i, [] { return Race()->CurrentLocalGun; }), 0) << i;
        EXPECT_EQ(Get<bool>(i, [] { return kx_GameManager::Instance()->isLocalPlayerWinner(); }), i == 0) << i;
    }
    // A sixth kill keeps Ann past the winning count, yet the finished match must not report a
    // second end.
    Do(0, [] { kx_Extensions::PostKill(Net().LocalPlayer(), 1); });
    harness->StepFrames(10);
    EXPECT_EQ(Count(1, "Round Finish (GameModeLogic)"), 1) << "the round finishes once";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Count(i, "Exception in"), 0) << i;
}

TEST_F(GunRaceTest, TimeUpNamesThePlayerWithMostKills) {
    // Ladder is not called, so Depot's eight guns stay in place and two kills are far from
    // winning: the clock has to end it.
    Play(2, 8);
    RecordRoundFinish();
    Do(1, [] { kx_Extensions::PostKill(Net().LocalPlayer(), 2); });
    Do(0, [] { kx_Extensions::PostKill(Net().LocalPlayer(), 1); });
    ASSERT_TRUE(harness->StepUntil([&] { return Count(0, "Round Finish (TimeUp)") && Count(1, "Round Finish (TimeUp)"); },
                                   60 * 15));
    // Client 1 leads by 2 kills to 1. Nobody was renamed in this test, so the result carries the
    // harness name p1.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Shown(i), std::vector<std::string>{"p1"}) << i;
}

}  // namespace
