/*
 * Collects a match's result while it runs and prints it after the game has returned to another
 * scene. Kill events are counted and logged as they arrive, while Update copies scores, players
 * and mode results every frame on the map scene. The copies are needed because the report is
 * printed from the return scene, where the match's objects can no longer be relied on. Print
 * therefore reads stored fields, which hold the last state seen in the match.
 */
#include "MatchReport.h"

#include <algorithm>

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/hud/kx_RoundFinishScreen.h"
#include "modes/bots/kx_AIMananger.h"
#include "modes/zombies/ZombieDefencesSummary.h"
#include "modes/zombies/kx_ZombieWaveSurvival.h"
#include "modes/gunrace/kx_GunRace.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "platform/app/Application.h"
#include "platform/net/NetworkService.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Format.h"

using namespace engine;

namespace vantor {

MatchReport* MatchReport::Create(const std::string& mapScene, const std::string& returnScene) {
    GameObject* object = GameObject::Create("Match Report");
    engine::DontDestroyOnLoad(object);
    auto* report = object->AddComponent<MatchReport>();
    report->mapScene_ = mapScene;
    report->returnScene_ = returnScene;
    return report;
}

void MatchReport::OnEnable() {
    // The flag pairs each registration with one removal, so repeated enabling does not deliver an
    // event twice and count a kill double.
    if (listening_) return;
    net::Network().AddCallbackTarget(this);
    listening_ = true;
}

void MatchReport::OnDisable() {
    if (!listening_) return;
    // Looks the service up and accepts that there is none, so disabling the report does not depend
    // on the network service still existing.
    if (auto* service = Engine::Current().FindService<net::NetworkService>()) service->RemoveCallbackTarget(this);
    listening_ = false;
}

std::string MatchReport::KillLine(const net::NetHashtable& data) {
    // Only type 0 is a kill. A message without the key reads as -1 and is dropped too.
    if (data.ValueOr<std::int32_t>("mt", -1) != 0) return {};
    // The four fields are fetched as pointers so that an absent one shows as null. If one is null
    // the whole message gives an empty line, which OnEvent neither logs nor counts.
    const std::string* killer = data.Find("killer") ? data.Find("killer")->Get<std::string>() : nullptr;
    const std::string* killed = data.Find("killed") ? data.Find("killed")->Get<std::string>() : nullptr;
    const std::int32_t* gun = data.Find("gunid") ? data.Find("gunid")->Get<std::int32_t>() : nullptr;
    const bool* headshot = data.Find("headshot") ? data.Find("headshot")->Get<bool>() : nullptr;
    if (!killer || !killed || !gun || !headshot) return {};
    // A custom kill (explosion, fall...) names itself in the message; a gun by its catalogue entry.
    std::string weapon = data.ValueOr<std::string>("message", "");
    // Without game data, or with a negative id, the number itself is named: id -1 gives "gun -1".
    // The catalogue is not asked for a negative index.
    if (weapon.empty()) {
        const Vantor::kx_GameData* game = Vantor::kx_GameData::Instance();
        weapon = game && *gun >= 0 ? game->GetWeapon(*gun).Name : "gun " + std::to_string(*gun);
    }
    return Format("Kill: {0} [{1}] {2}{3}", *killer, weapon, *killed, *headshot ? " (headshot)" : "");
}

void MatchReport::OnEvent(const net::EventData& event) {
    // Kills arriving after the report was printed are ignored, so the count stays equal to the
    // printed one.
    if (event.code != Vantor::EventCodes::KillFeed || finished_) return;
    const net::NetHashtable* data = event.table();
    if (!data) return;
    const std::string line = KillLine(*data);
    if (line.empty()) return;
    ++kills_;
    Debug::Log(line);
}

void MatchReport::Snapshot() {
    const auto& room = net::Network().CurrentRoom();
    // When the room is already gone, the previous snapshot is kept instead of being cleared.
    if (!room) return;
    offline_ = Vantor::kx_RoomNetwork::OfflineMode();
    team1_ = Vantor::kx_Extensions::GetRoomScore(room, Vantor::Team::Team1);
    team2_ = Vantor::kx_Extensions::GetRoomScore(room, Vantor::Team::Team2);
    mode_ = room->customProperties().ValueOr<std::string>(Vantor::PropertiesKeys::GameMode, "");
    if (Vantor::kx_GunRace* race = Vantor::kx_GunRace::Instance(); race && mode_ == "GR") {
        // With no leader at this moment, the last known name and kills remain.
        if (const auto leader = race->GetWinnerPlayer()) {
            raceLeader_ = leader->nickName();
            raceKills_ = Vantor::kx_Extensions::GetKills(leader);
        }
        raceLadder_ = static_cast<int>(race->GunOrderList.size());
        // The step is put back to the first gun at the win: the one reached is kept.
        if (race->isMatchOn) raceStep_ = race->CurrentLocalGun;
    }
    // The list is rebuilt on each snapshot; otherwise every frame would add all players again.
    // Someone who leaves before the last snapshot is therefore not in the report.
    lines_.clear();
    for (const auto& [actor, player] : room->players())
        lines_.push_back({player->nickName(), Vantor::kx_Extensions::GetKills(player),
                          Vantor::kx_Extensions::GetDeaths(player), Vantor::kx_Extensions::GetPlayerScore(player),
                          false});
    if (const Vantor::kx_AIMananger* bots = Vantor::kx_AIMananger::Instance())
        for (const Vantor::VantorBotProperties& bot : bots->BotsStatistics)
            lines_.push_back({bot.Name, bot.Kills, bot.Deaths, bot.Score, true});
    if (const Vantor::kx_ZombieWaveSurvival* zombies = Vantor::kx_ZombieWaveSurvival::Instance();
        zombies && zombies->isActive) {
        // The round is counted from 0, so one is added, then capped at the number of rounds. With
        // 5 rounds, a currentRound of 3 gives wave 4, and 5 gives 6, cut to 5. The inner max keeps
        // the cap at 1 or more when no rounds are set.
        const int reached = std::min(zombies->currentRound + 1, std::max(zombies->NumberOfRounds, 1));
        zombieLine_ = Format("ZM: wave {0} reached, {1} zombies killed, {2}, {3}", reached, zombies->zombiesKilled(),
                             zombies->victory()    ? "Player won this game"
                             : zombies->gameOver() ? "GAME OVER"
                                                   : "unfinished",
                             Vantor::ZombieDefencesSummary());
    }
    // The winner as the round-finish screen shows it, once it has shown one.
    using Vantor::Runtime::UI::Layout::kx_RoundFinishScreen;
    // The cast gives null for any other kind of finish screen. The text is copied only when it is
    // not empty, so a winner once seen survives the screen being cleared.
    if (auto* screen = dynamic_cast<kx_RoundFinishScreen*>(Vantor::kx_RoundFinishScreenBase::Instance()))
        if (screen->FinalWinnerText && !screen->FinalWinnerText->text().empty())
            winner_ = screen->FinalWinnerText->text();
}

void MatchReport::Update() {
    if (finished_) return;
    const std::string scene = SceneManager::GetActiveScene().name();
    if (scene == mapScene_) {
        // The return scene ends the report only after the map was seen. Without this flag, a run
        // that starts on the return scene would print an empty report at once.
        inMatch_ = true;
        Snapshot();
        return;
    }
    if (inMatch_ && scene == returnScene_) {
        // Set before printing, so the report comes out once although the return scene stays active
        // for many frames.
        finished_ = true;
        Print();
        if (quitAtEnd) Application::Quit(0);
    }
}

std::string MatchReport::WinnerNote(const std::string& name1, const std::string& name2) const {
    // The round-finish screen of an offline team match names no winner, whatever the scores; modes that
    // name one (capture the flag, gun race) need no note.
    if (!offline_ || (!winner_.empty() && winner_ != "No One")) return {};
    // The larger score comes first whichever team leads: 3 to 5 reads "(second team) led 5 to 3",
    // and 2 to 2 reads "the teams drew 2 all".
    std::string lead = team1_ == team2_ ? "the teams drew " + std::to_string(team1_) + " all"
                       : team1_ > team2_ ? name1 + " led " + std::to_string(team1_) + " to " + std::to_string(team2_)
                                         : name2 + " led " + std::to_string(team2_) + " to " + std::to_string(team1_);
    return " (an offline match names no winner; " + lead + ")";
}

void MatchReport::Print() const {
    Debug::Log("Match over: " + std::to_string(kills_) + " kills in the feed");
    if (!zombieLine_.empty()) Debug::Log(zombieLine_);
    const std::string name1 = Vantor::kx_Extensions::GetTeamName(Vantor::Team::Team1);
    const std::string name2 = Vantor::kx_Extensions::GetTeamName(Vantor::Team::Team2);
    // The numbered placeholders use each score twice, first under the room key and then under the
    // team's name. Scores 3 and 5 for teams A and B give "rTs1 3, rTs2 5 (A: 3, B: 5)".
    Debug::LogFormat("rTs1 {0}, rTs2 {1} ({2}: {0}, {3}: {1})", team1_, team2_, name1, name2);
    Debug::Log("Winner: " + (winner_.empty() ? std::string("(none shown)") : winner_) + WinnerNote(name1, name2));
    const std::string winner = winner_.empty() ? std::string("(none shown)") : winner_;
    // In this mode the room's team scores are the capture counts, so no separate counter is kept.
    if (mode_ == "CTF") Debug::LogFormat("CTF: captures Team1 {0}, Team2 {1}, winner {2}", team1_, team2_, winner);
    if (mode_ == "GR")
        Debug::LogFormat("GR: leader {0}, kills {1} of {2}, local step {3}", raceLeader_.empty() ? "(none)" : raceLeader_,
                         raceKills_, raceLadder_, raceStep_);
    // Players come before bots, in the order in which the last snapshot added them; the lines are
    // not sorted by score.
    for (const Line& line : lines_)
        Debug::LogFormat("{0} {1}: kills {2}, deaths {3}, score {4}", line.bot ? "Bot" : "Player", line.name,
                         line.kills, line.deaths, line.score);
}

}  // namespace vantor
