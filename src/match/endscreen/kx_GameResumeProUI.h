#pragma once
// The view of the end-of-match screen: the match's results (KD, XP, coins,
// accuracy, best weapon, most-killed player, MVP, statistics rows), the
// progression feeds of one collection and the countdown back to the lobby.

#include <string>
#include <vector>

#include "match/endscreen/kx_GameResumeProProgress.h"
#include "match/endscreen/kx_GameResumeProStat.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::GameResumePro {

class kx_GameResumePro;

class kx_GameResumeProUI : public engine::Behaviour {
public:
    struct MVPPlayers {
        std::string name;
        int score = 0;
    };

    engine::Ref<engine::ui::Text> matchInfoText, nextRoundCountText, coinsText, kdrText, adoptedPlayerText,
        mvpPlayerText, accuracyText, headShotPercentageText, xpText;
    engine::Ref<engine::ui::Image> bestWeaponIcon;
    engine::Ref<engine::GameObject> botKillInfo, levelProgressUI;
    engine::Ref<engine::ui::Button> continueButton, shareButton;
    engine::Ref<engine::GameObject> statsUI;
    engine::Ref<kx_GameResumeProStat> statPrefab;
    // The template the rows are copied from (the scene's statPrefab is its hidden copy).
    std::string statTemplate;
    engine::Ref<engine::Transform> statPanel;
    engine::Ref<kx_GameResumeProProgress> resumeProProgress;
    std::vector<engine::Ref<engine::GameObject>> windows;
    engine::Ref<engine::GameObject> loading;
    int returnLobby = 10;
    engine::Ref<kx_GameResumePro> resumeFetcher;
    std::vector<engine::Ref<kx_GameResumeProStat>> cachedStats;

    void Awake() override;

    void FetchData(kx_GameResumePro& fetcher);
    void Show();
    void ChangeWindow(int windowID);
    void LoadLobby();
    // The continue button: the buttons stop answering, then the lobby.
    void LoadAdLobby();
    void AutoLoadLobby();
    void InstanceStat(const std::string& statName, int value, const std::string& tag);
    // How many times the lobby was requested (once per screen).
    int LobbyRequests() const { return lobbyRequests_; }

    // The match's figures, as the screen computes them.
    static float KDRatio(int kills, int deaths);
    static int GetScorePerTimePlayed(int playTime);
    static int GetCoinsPerScore(int xp);
    // Shots that hit, in percent of the shots fired (0 without a hit or a shot).
    static float Accuracy(int hits, int shots);
    static float HeadshotRate(int headshots, int hits);
    // The text of a figure with one decimal ("0.0").
    static std::string OneDecimal(float value);
    // The MVP among the candidates in their order: the highest score, the later one among equals.
    static MVPPlayers PickMVP(const std::vector<MVPPlayers>& candidates);

private:
    void CalculateStats(kx_GameResumePro& fetcher);
    void Achievements(bool winner, kx_GameResumePro& fetcher);
    std::string FindMVP();
    void SetButtonsInteractable(bool interactable);
    int lobbyRequests_ = 0;
};

}  // namespace Vantor::Addon::GameResumePro
