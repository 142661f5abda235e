#pragma once
// The elimination display: the next-round countdown, the rounds won per team
// and one icon per real player, red once that player is out of the round.

#include <memory>
#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"
#include "platform/net/NetValue.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_EliminationUI : public engine::Behaviour {
public:
    static constexpr const char* kPlayerIconTemplate = "Elimination Player Icon";

    engine::Ref<engine::GameObject> WaitingForRoundUI;
    engine::Ref<engine::ui::Text> RoundStateText;
    engine::Ref<engine::ui::Text> Team1ScoreText;
    engine::Ref<engine::ui::Text> Team2ScoreText;
    engine::Ref<engine::GameObject> ScoreUI;
    // The template of one player icon: an image, named after its player when made.
    std::string PlayerHolderUI = kPlayerIconTemplate;
    engine::Ref<engine::Transform> Team1Panel;
    engine::Ref<engine::Transform> Team2Panel;
    std::shared_ptr<engine::Sprite> Team1FaceSprite;
    std::shared_ptr<engine::Sprite> Team2FaceSprite;
    std::vector<engine::Ref<engine::ui::Image>> cacheHolders;

    void Start() override;

    // Hides the HUD's max-kills widget (elimination counts rounds, not kills).
    void Init();
    // One icon per real player of Team1, then of Team2; bots get none.
    void InstancePlayers();
    // The icons, the local player's grey and everyone not in `alives` red.
    void InstancePlayersFromServer(const std::vector<std::string>& alives);
    // The last icon of that name turns red.
    void OnPlayerDeath(const std::string& name, Team team);
    void CleanCache();
    void ShowScores(int team1, int team2);
};

}  // namespace Vantor
