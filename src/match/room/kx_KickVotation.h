#pragma once
// The kick vote: a player asks the room to vote another player out; every
// machine shows the vote and counts the votes it receives, and the master
// client decides: a yes majority kicks the target, and a vote without one ends
// once every voter has voted or after kVoteTimeLimit seconds.

#include <set>

#include "foundation/update/kx_Behaviour.h"
#include "platform/input/KeyCode.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

class kx_KickVotationUI;

class kx_KickVotation : public kx_Behaviour {
    KX_BEHAVIOUR(kx_KickVotation)
public:
    enum class CallType : int { VoteStart = 0, Vote = 1, VoteEnd = 2 };

    // The kick vote of the loaded scenes (searched once and cached), or null.
    static kx_KickVotation* Instance();

    engine::KeyCode YesKey = engine::KeyCode::F1;
    engine::KeyCode NoKey = engine::KeyCode::F2;
    bool IsOpen = false;
    int YesCount = 0;
    int NoCount = 0;
    engine::Ref<kx_KickVotationUI> UI;
    engine::net::PlayerPtr TargetPlayer;
    bool isAgainMy = false;
    bool Voted = false;
    // The other players in the room when the vote started.
    int AllVoters = 0;

    static constexpr float kVoteTimeLimit = 30;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // Starts a vote against `target` (nothing while one runs, with two players or fewer, or against oneself).
    void RequestKick(const engine::net::PlayerPtr& target);

private:
    void OnNetworkEvent(const engine::net::NetHashtable& data, std::int32_t sender);
    void OnVoteStart(const engine::net::PlayerPtr& target, const engine::net::PlayerPtr& requester);
    void OnVote(std::int32_t sender, bool yes);
    void OnVoteEnd(bool kick);
    void SendVote(bool yes);
    void SendVoteEnd(bool kick);
    // On the master: ends a vote that has every vote in, or has run out of time, without a majority.
    void CheckVoteWithoutMajority();

    // Players present at the start other than the target, and those of them whose vote counted.
    std::set<std::int32_t> voters_, votedActors_;
    float openedAt_ = 0;
    bool endSent_ = false;
};

}  // namespace Vantor
