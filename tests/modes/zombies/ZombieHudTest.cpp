// The zombie mode's HUD: the wave labels, and the player list, whose cards
// follow the players' health, empty at a death, go with a leaver, and never
// touch the local player's own card.

#include "modes/zombies/ZombieScenario.h"
#include "modes/zombies/kx_ZWSTeamPlayerList.h"
#include "modes/zombies/kx_ZWSTeamPlayerUI.h"
#include "player/health/kx_PlayerHealthManager.h"

using namespace Vantor;
using namespace zombietest;

namespace {

// Each helper that takes a client index runs its lambda on that client through Get or Do, so the
// static lookups inside find that client's own mode, list and cards.
class ZombieHudTest : public ZombieScenario {
protected:
    // The mode's UI keeps the list behind another type, hence the cast. It yields null if the
    // object is not a kx_ZWSTeamPlayerList, and the callers use the result unchecked.
    static kx_ZWSTeamPlayerList* List() { return dynamic_cast<kx_ZWSTeamPlayerList*>(Mode()->UI->teamPlayersUI.get()); }
    // Client i's card of `actor`'s player: its fill, or -1 without a card.
    float Card(int i, int actor) {
        // A dead player's card reads 0, so -1 keeps "card gone" apart from "card empty". An entry
        // whose card is null counts as gone too.
        return Get<float>(i, [actor] {
            auto it = List()->allPlayers.find(actor);
            return it == List()->allPlayers.end() || !it->second ? -1.0f : it->second->fill();
        });
    }
    // Counts the cards in the scene, not the list's entries, so the local player's card is
    // included. Cards already being destroyed can still be found and are skipped.
    int Cards(int i) {
        return Get<int>(i, [] {
            int n = 0;
            for (auto* card : engine::FindObjectsOfType<kx_ZWSTeamPlayerUI>())
                if (!card->isDestroying()) ++n;
            return n;
        });
    }
    void KillPlayer(int i) {
        // The view id is read on the victim's own client, then serves to find the same player on
        // the others.
        const int view = Get<int>(i, [] { return kx_Vantor::LocalPlayer::ViewID(); });
        // Undoes Invulnerable for this player on the master and on the victim's machine; the other
        // clients keep their setting.
        for (int c : {0, i})
            Do(c, [view] {
                auto* hub = Net().GetView(view)->gameObject()->GetComponentInChildren<kx_PlayerReferences>(true);
                hub->playerHealthManager->SetDamageEnabled(true);
            });
        // Only client 0 deals the hit. 300 is three times full health, and the frames after it let
        // the death reach the others.
        Do(0, [view] {
            auto* hub = Net().GetView(view)->gameObject()->GetComponentInChildren<kx_PlayerReferences>(true);
            DamageData hit;
            hit.Damage = 300;
            hit.Cause = DamageCause::Bot;
            hit.GunID = -1;
            hit.From = "Zombie";
            hub->playerHealthManager->DoDamage(hit);
        });
        harness->StepFrames(10);
    }
};

TEST_F(ZombieHudTest, TheWaveLabelsAndTheCardsFill) {
    Play(1, 9);
    Do(0, [] {
        // The argument is a zero-based wave index, so 2 reads as wave 3.
        Mode()->UI->UpdateWaveUI(2);
        EXPECT_EQ(Mode()->UI->waveText->text(), "WAVE 3");
        EXPECT_EQ(Mode()->UI->waveInfoText->text(), "WAVE 3 STARTS IN");
        Mode()->UI->UpdateRemainingUI(17);
        EXPECT_EQ(Mode()->UI->remainingZombiesText->text(), "17");
    });
    struct Case {
        int health, max;
        float fill;
    };
    // 1 of 3 would show an integer division, and a maximum of 0 must give an empty bar, not a
    // division by zero.
    for (const Case& c : {Case{50, 100, 0.5f}, Case{1, 3, 1.0f / 3}, Case{0, 100, 0}, Case{20, 0, 0}})
        EXPECT_FLOAT_EQ(kx_ZWSTeamPlayerUI::Fill(c.health, c.max), c.fill) << c.health << "/" << c.max;
}

TEST_F(ZombieHudTest, CardsEmptyAtADeathAndGoWithALeaverOnEveryClient) {
    Play(3, 3);
    ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, 3, 60 * 10));
    Invulnerable(3);
    Seconds(3);  // past the spawn protection
    const int a = Actor(0), b = Actor(1), c = Actor(2);
    // Three cards but two entries: allPlayers holds the others only, while the own card hangs on
    // localPlayerUI.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Cards(i), 3) << "the local card and two others on client " << i;
        EXPECT_EQ(Get<int>(i, [] { return static_cast<int>(List()->allPlayers.size()); }), 2) << i;
        EXPECT_EQ(Get<bool>(i, [] { return List()->localPlayerUI->cachedPlayer == Net().LocalPlayer(); }), true) << i;
    }
    EXPECT_FLOAT_EQ(Card(0, c), 1);
    // C at half health: the others' cards for C show half.
    Do(2, [] { kx_Vantor::LocalPlayerReferences()->playerHealthManager->SetHealth(50, true); });
    harness->StepFrames(30);
    for (int i : {0, 1}) EXPECT_NEAR(Card(i, c), 0.5f, 1e-4f) << i;

    KillPlayer(1);
    // A and C still live after B's death, so no notice yet. Once C dies as well, A alone is left
    // and all three clients show it, the dead ones included.
    for (int i : {0, 2}) {
        EXPECT_FLOAT_EQ(Card(i, b), 0) << i;
        EXPECT_NE(Get<std::string>(i, [] { return Mode()->UI->lastNotice(); }), "Sole Survivor") << i;
    }
    EXPECT_FLOAT_EQ(Card(1, a), 1) << "the others' cards stay full on the dead player's machine";
    Seconds(1);
    EXPECT_FLOAT_EQ(Card(0, b), 0) << "a dead card keeps its empty bar";
    KillPlayer(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Get<std::string>(i, [] { return Mode()->UI->lastNotice(); }), "Sole Survivor") << i;

    // C leaves: its card goes on A and B; the local cards stay.
    Do(2, [] { Net().LeaveRoom(); });
    harness->StepFrames(20);
    // -1 and not 0: leaving removes the card, where dying only emptied it. The two left are the
    // local card and the one for the other remaining player, dead or not.
    for (int i : {0, 1}) {
        EXPECT_FLOAT_EQ(Card(i, c), -1) << i;
        EXPECT_EQ(Cards(i), 2) << i;
        EXPECT_TRUE(Get<bool>(i, [] { return List()->localPlayerUI && !List()->localPlayerUI->isDestroying(); })) << i;
    }
}

}  // namespace
