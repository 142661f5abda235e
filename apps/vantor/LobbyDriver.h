#pragma once
// The runner's online match (--create-room, --join-room, --quick-match, --matchmaking): once the lobby is
// connected it creates the room through the creation form (its defaults, with the run's mode, player limit,
// round length and password), joins the named room from its row of the room list (waiting up to 30 s for
// the row), asks for a quick match, or opens the matchmaking window with its PLAY button and clicks the
// mode's card (or random); in the waiting room it marks itself ready (--ready), and the master
// starts the match once the room holds --min-players. The match is reported as the offline match is,
// and the run ends back in "MainMenu". Each step is logged ("lobby: ...").

#include <optional>
#include <string>

#include "platform/core/Engine.h"

namespace vantor {

class LobbyDriver : public engine::Behaviour {
public:
    struct Plan {
        std::string createRoom, joinRoom;
        bool quickMatch = false;
        std::string matchmaking;  // a mode's member name or "random"
        bool ready = false;
        int minPlayers = 2;
        std::string mode;
        std::optional<int> maxPlayers, matchTime;
        std::string password;  // read from the run's password file; never logged
    };

    static LobbyDriver* Create(Plan plan);
    void Update() override;

private:
    enum class Step { WaitLobby, Asked, InRoom, Started, Done };
    void Say(const std::string& line);
    void Fail(const std::string& line);
    bool CreateFromForm();
    bool JoinFromRow();
    // Opens the matchmaking window, then clicks the card once the window has built its cards (true then).
    bool Matchmake();

    Plan plan_;
    Step step_ = Step::WaitLobby;
    float waitingSince_ = -1;
    bool namedGuest_ = false;
    bool readied_ = false;
    bool startPressed_ = false;
    bool passwordTyped_ = false;
    bool matchmakingOpened_ = false;
    int playersSaid_ = 0;
    bool reportMade_ = false;
};

}  // namespace vantor
