#pragma once
// The simple end-of-match screen: one panel of labelled results, the same
// saves as the full screen, the mission update, and the return to the lobby
// 60 s after it shows.

#include "match/flow/MatchScreens.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_GameFinish : public engine::Behaviour, public IVantorResumeScreen {
public:
    engine::Ref<engine::ui::Text> PlayerNameText, KillsText, DeathsText, ScoreText, KDRText, TimePlayedText,
        WinScoreText, HeadshotsText, TotalScoreText, CoinsText;
    engine::Ref<engine::GameObject> Content;

    void Awake() override;
    void OnEnable() override;

    void CollectData() override;
    void Show() override;
    void GoToLobby();

    // The rules of the panel's numbers.
    static int KillDeathValue(int kills, int deaths);
    // Whole seconds, halves to even.
    static int RoundSeconds(double seconds);
    static int Coins(int total, int coinScoreValue);
};

}  // namespace Vantor
