#pragma once
// The end-of-match screen: records the local player's match (kills by weapon
// and victim, headshots, shots, hits, first spawn), totals it into XP and
// coins at a round's end, saves it to the account and shows the results.

#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "match/flow/MatchScreens.h"
#include "match/endscreen/kx_GameResumeProUI.h"
#include "platform/core/Engine.h"

namespace Vantor::Addon::GameResumePro {

class kx_GameResumePro : public engine::Behaviour, public IVantorResumeScreen {
public:
    struct StatPropertie {
        std::string Key;
        int Value = 0;
    };

    int returnToLobbyIn = 60;
    engine::Ref<kx_GameResumeProUI> resumeUI;
    std::vector<StatPropertie> stats;
    bool firstSpawn = false;

    void OnEnable() override;
    void OnDisable() override;

    void CollectData() override;
    void Show() override;

    void SetStat(const std::string& key, int value);
    void SetStat(const std::string& key, float value);
    int GetStat(const std::string& key) const;
    // Saves what this collection gained: score (as XP), kills and deaths, play time, coins, clan score.
    void SavePlayerData();

    // What the previous collections of this match already saved.
    int SavedXP() const { return savedXP_; }
    int SavedCoins() const { return savedCoins_; }
    // The room score already counted into XP (a later round's collection counts only the new part).
    int& CountedRoomScore() { return countedRoomScore_; }

private:
    static int ClockSeconds();
    kx_ListenerId killId_ = 0, fireId_ = 0, hitId_ = 0, spawnId_ = 0;
    int lastCollectTime_ = -1;
    int savedXP_ = 0;
    int savedCoins_ = 0;
    int countedRoomScore_ = 0;
};

}  // namespace Vantor::Addon::GameResumePro
