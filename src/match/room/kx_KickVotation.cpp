/*
 * Runs a vote to kick a player, with each client keeping its own tally from the same network
 * events. RequestKick sends the start, OnVoteStart opens the vote and fixes who may take part, and
 * OnVote counts the answers. Only the master client decides: it kicks on a majority, or ends the
 * vote without a kick once all votes are in or time runs out. OnVoteEnd closes the vote on each
 * client and clears its state, so a new one can begin.
 */
#include "match/room/kx_KickVotation.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "match/room/kx_KickVotationUI.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::PlayerPtr;
using engine::net::PlayerRef;

namespace {
thread_local engine::Ref<kx_KickVotation> t_instance;

constexpr const char* kType = "type";

NetHashtable Payload(kx_KickVotation::CallType type) {
    NetHashtable data;
    data.Set(kType, NetValue(static_cast<std::int32_t>(type)));
    return data;
}

// Gives null outside a room and for numbers of 0 or below, so a bad number in a message is handled
// like an absent player.
PlayerPtr RoomPlayer(std::int32_t actorNumber) {
    const engine::net::RoomPtr room = kx_RoomNetwork::CurrentRoom();
    return room && actorNumber > 0 ? room->GetPlayer(actorNumber) : nullptr;
}

bool IsLocal(const PlayerPtr& player) {
    const PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    return player && local && player->actorNumber() == local->actorNumber();
}

// Compares with the room's current master, so after a change of master only the new one can end
// the vote.
bool FromMaster(std::int32_t sender) {
    const engine::net::RoomPtr room = kx_RoomNetwork::CurrentRoom();
    return room && sender > 0 && room->masterClientId() == sender;
}
}  // namespace

kx_KickVotation* kx_KickVotation::Instance() { return FindCachedInScene(t_instance); }

void kx_KickVotation::Start() {
    if (!UI) UI = engine::FindObjectOfType<kx_KickVotationUI>(true);
    // The panel needs this pointer back to the manager.
    if (UI) UI->KickManager = this;
}

void kx_KickVotation::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_RoomNetwork::AddNetworkCallback(EventCodes::KickVote, this,
                                       [this](const NetHashtable& data, std::int32_t sender) { OnNetworkEvent(data, sender); });
    kx_RoomCallbacks::PlayerLeftRoom.Add(this, [this](const PlayerPtr& player) {
        if (!IsOpen || !player) return;
        // The target's departure settles the vote, so each client closes it by itself as a kick. A
        // VoteEnd that arrives afterwards finds the vote closed and changes nothing.
        if (TargetPlayer && player->actorNumber() == TargetPlayer->actorNumber()) {
            OnVoteEnd(true);
            return;
        }
        // A voter who left can no longer vote; the vote may now have every vote in.
        voters_.erase(player->actorNumber());
        CheckVoteWithoutMajority();
    });
}

void kx_KickVotation::OnDisable() {
    // Both handlers capture this object and must not outlive it. The network object may already be
    // gone when a scene closes, hence the test.
    if (kx_RoomNetwork* facade = kx_RoomNetwork::Instance()) facade->RemoveCallbacks(this);
    kx_RoomCallbacks::PlayerLeftRoom.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

// Asking ----------------------------------------------------------------------------------

void kx_KickVotation::RequestKick(const PlayerPtr& target) {
    if (!target || IsOpen) return;
    // With two players the requester would be the sole voter: half of 1 rounds down to 0, so a
    // single yes would kick the other.
    if (kx_RoomNetwork::PlayerList().size() <= 2) {
        engine::Debug::Log("there are not enough players.");
        return;
    }
    if (IsLocal(target)) {
        engine::Debug::Log("You can not send a vote for yourself.");
        return;
    }
    NetHashtable data = Payload(CallType::VoteStart);
    data.Set("player", NetValue(PlayerRef{target->actorNumber()}));
    if (const PlayerPtr local = kx_RoomNetwork::LocalPlayer()) data.Set("by", NetValue(PlayerRef{local->actorNumber()}));
    // The vote does not open here; that happens in OnVoteStart when the start event is received.
    kx_Vantor::Network::SendNetworkCall(EventCodes::KickVote, data);
}

// Receiving -------------------------------------------------------------------------------

void kx_KickVotation::OnNetworkEvent(const NetHashtable& data, std::int32_t sender) {
    const NetValue* type = data.Find(kType);
    const std::int32_t* call = type ? type->Get<std::int32_t>() : nullptr;
    // Get yields null for a value of another type, so a missing type and a wrongly typed one both
    // end here.
    if (!call) {
        engine::Debug::LogWarningFormat("A kick vote message from player {0} without a type was ignored.", sender);
        return;
    }
    switch (static_cast<CallType>(*call)) {
        case CallType::VoteStart: {
            const NetValue* target = data.Find("player");
            const PlayerRef* ref = target ? target->Get<PlayerRef>() : nullptr;
            // The requester is whoever sent the request, whatever "by" says.
            const PlayerPtr requester = RoomPlayer(sender);
            const PlayerPtr targetPlayer = ref ? RoomPlayer(ref->actorNumber) : nullptr;
            // The request is checked again on arrival, because the sender's own checks prove
            // nothing here and either player may have left meanwhile.
            if (!requester || !targetPlayer || requester->actorNumber() == targetPlayer->actorNumber()) {
                engine::Debug::LogWarningFormat("A kick vote request from player {0} was ignored.", sender);
                return;
            }
            OnVoteStart(targetPlayer, requester);
            break;
        }
        case CallType::Vote: {
            const NetValue* vote = data.Find("vote");
            const bool* yes = vote ? vote->Get<bool>() : nullptr;
            // The vote is credited to the actor who sent the event, so a message cannot name
            // another voter.
            if (yes) OnVote(sender, *yes);
            break;
        }
        case CallType::VoteEnd: {
            const NetValue* kick = data.Find("kick");
            const bool* kicked = kick ? kick->Get<bool>() : nullptr;
            if (!kicked) return;
            // Without this check any player could close the vote with a result of their choice.
            if (!FromMaster(sender)) {
                engine::Debug::LogWarningFormat("A kick vote end from player {0}, who is not the master client, was ignored.",
                                                sender);
                return;
            }
            OnVoteEnd(*kicked);
            break;
        }
        default:
            engine::Debug::LogWarningFormat("A kick vote message of unknown type {0} was ignored.", *call);
    }
}

void kx_KickVotation::OnVoteStart(const PlayerPtr& target, const PlayerPtr& requester) {
    // A second request during a vote is dropped; accepting it would wipe the votes already
    // counted.
    if (IsOpen) return;
    TargetPlayer = target;
    voters_.clear();
    votedActors_.clear();
    for (const PlayerPtr& player : kx_RoomNetwork::PlayerList())
        if (player && player->actorNumber() != target->actorNumber()) voters_.insert(player->actorNumber());
    // The local player is left out here, while voters_ leaves out the target, so both normally
    // hold the room size minus one. AllVoters stays fixed during the vote, even when voters leave
    // and voters_ shrinks.
    AllVoters = static_cast<int>(kx_RoomNetwork::PlayerListOthers().size());
    YesCount = NoCount = 0;
    isAgainMy = IsLocal(target);
    Voted = false;
    // Left set from an earlier vote, this flag would keep the master from ending the new one.
    endSent_ = false;
    // Each client times the vote from its own receipt of the start, so a client that becomes
    // master later can still apply the limit.
    openedAt_ = engine::Time::time();
    if (UI) UI->Open(requester->nickName(), target->nickName(), !isAgainMy);
    IsOpen = true;
}

void kx_KickVotation::OnVote(std::int32_t sender, bool yes) {
    if (!IsOpen) return;
    // One vote per player present at the start, the target excluded.
    if (!voters_.count(sender) || !votedActors_.insert(sender).second) return;
    (yes ? YesCount : NoCount) += 1;
    if (UI) UI->SetCounters(YesCount, NoCount);
    // The other clients stop after updating their counters. The master stops too once it has sent
    // the end, so late votes cannot trigger a second kick.
    if (!kx_RoomNetwork::IsMasterClient() || endSent_) return;
    // A strict majority is needed. With 5 voters half is 2 and 3 yes votes win; with 4 voters half
    // is also 2, so a 2 to 2 tie fails.
    const int half = AllVoters / 2;
    if (YesCount > half) {
        if (kx_RoomNetwork* facade = kx_RoomNetwork::Instance(); facade && TargetPlayer)
            facade->KickPlayer(TargetPlayer);
        SendVoteEnd(true);
        return;
    }
    // No majority yet, but this may have been the last missing vote.
    CheckVoteWithoutMajority();
}

void kx_KickVotation::OnVoteEnd(bool kick) {
    // The end can come both from the target leaving and from the master's message; only the first
    // one counts.
    if (!IsOpen) return;
    IsOpen = false;
    Voted = true;
    if (UI) UI->ShowResult(kick);
    TargetPlayer.reset();
    voters_.clear();
    votedActors_.clear();
}

// Voting ----------------------------------------------------------------------------------

void kx_KickVotation::OnUpdate() {
    if (!IsOpen) return;
    // The target may watch but not answer, and one answer switches the keys off for this vote.
    if (!Voted && !isAgainMy && TargetPlayer) {
        if (engine::Input::GetKeyDown(YesKey))
            SendVote(true);
        else if (engine::Input::GetKeyDown(NoKey))
            SendVote(false);
    }
    // Checked on each update because the time limit can pass without any event arriving.
    CheckVoteWithoutMajority();
}

void kx_KickVotation::SendVote(bool yes) {
    NetHashtable data = Payload(CallType::Vote);
    data.Set("vote", NetValue(yes));
    kx_Vantor::Network::SendNetworkCall(EventCodes::KickVote, data);
    // Set at once rather than when the vote arrives, so a second key press in between sends
    // nothing. The counters are left to OnVote.
    Voted = true;
    if (UI) UI->OnVoted(yes);
}

void kx_KickVotation::SendVoteEnd(bool kick) {
    // The vote stays open until the end event is handled, and OnUpdate keeps checking until then;
    // the flag stops it from sending the end on every frame.
    endSent_ = true;
    NetHashtable data = Payload(CallType::VoteEnd);
    data.Set("kick", NetValue(kick));
    kx_Vantor::Network::SendNetworkCall(EventCodes::KickVote, data);
}

// Ends the vote only as a no, since OnVote tests for a majority first. If 2 of 5 voters said yes
// and the other 3 leave, all remaining votes are in, but 2 is not more than half of 5 rounded
// down, so nobody is kicked.
void kx_KickVotation::CheckVoteWithoutMajority() {
    if (!IsOpen || endSent_ || !kx_RoomNetwork::IsMasterClient()) return;
    // With no voters left the loop finds nobody missing, and the vote ends at once.
    bool allIn = true;
    for (std::int32_t voter : voters_)
        if (!votedActors_.count(voter)) allIn = false;
    if (allIn || engine::Time::time() - openedAt_ >= kVoteTimeLimit) SendVoteEnd(false);
}

}  // namespace Vantor
