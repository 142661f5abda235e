#pragma once
// The offline match's report on the log: one line per kill of the feed as it
// arrives, and when the match has gone back to the offline screen the team
// scores (room keys and team names), the winner (and why an offline match
// names none), a capture-the-flag or gun-race summary line and every player and bot with kills, deaths and score;
// then the run quits.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/Callbacks.h"

namespace vantor {

class MatchReport : public engine::Behaviour, public engine::net::IOnEventCallback {
public:
    // The report object of the run, kept across scenes; `returnScene` ends the run when reached.
    static MatchReport* Create(const std::string& mapScene, const std::string& returnScene);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnEvent(const engine::net::EventData& event) override;

    int kills() const { return kills_; }
    // The run quits once the report is printed (a sign-in run goes on to its own last line).
    bool quitAtEnd = true;
    bool finished() const { return finished_; }

    // The kill line of a feed message, or empty for other messages and malformed ones.
    static std::string KillLine(const engine::net::NetHashtable& data);

private:
    struct Line {
        std::string name;
        int kills = 0, deaths = 0, score = 0;
        bool bot = false;
    };
    void Snapshot();
    void Print() const;
    // Why the winner line names nobody, for an offline match.
    std::string WinnerNote(const std::string& name1, const std::string& name2) const;

    std::string mapScene_, returnScene_;
    bool inMatch_ = false, finished_ = false, listening_ = false, offline_ = false;
    int kills_ = 0;
    int team1_ = 0, team2_ = 0;
    std::string winner_;
    std::vector<Line> lines_;
    // The zombie waves' result, when the match was one ("ZM: wave N reached, ...").
    std::string zombieLine_;
    // The room's mode and, in a gun race, the leader, his kills, the ladder's length and the local step.
    std::string mode_;
    std::string raceLeader_;
    int raceKills_ = 0, raceLadder_ = 0, raceStep_ = 0;
};

}  // namespace vantor
