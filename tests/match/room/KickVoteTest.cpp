// The kick vote among four players on Depot: who sees it, how votes count,
// who may end it, and the requests that are refused.

#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/room/kx_KickVotation.h"
#include "match/room/kx_KickVotationUI.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "support/MatchScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

class KickVoteTest : public matchtest::MatchScenario {
protected:
    static NetHashtable Room() {
        return {{"rTr", NetValue(static_cast<std::int32_t>(600))},
                {"rGm", NetValue("TDM")},
                {"rG", NetValue(static_cast<std::int32_t>(30))},
                {"rGpr", NetValue(static_cast<std::int32_t>(RoundStyle::OneMacht))}};
    }
    void Play(int players) {
        Start(players, [](int, kx_GameData& data) { data.useCountDownOnStart = false; });
        ASSERT_NO_FATAL_FAILURE(Host(Room()));
        for (int i = 1; i < players; ++i) ASSERT_NO_FATAL_FAILURE(Join(i));
        Seconds(1);
    }
    static kx_KickVotation& Vote() {
        kx_KickVotation* vote = kx_KickVotation::Instance();
        if (!vote) throw std::runtime_error("no kick vote in the scene");
        return *vote;
    }
    int Actor(int i) {
        return Get<int>(i, [] { return Net().LocalPlayer()->actorNumber(); });
    }
    // Client `from` asks to kick client `target`.
    void Request(int from, int target) {
        const int actor = Actor(target);
        Do(from, [actor] { Vote().RequestKick(Net().CurrentRoom()->GetPlayer(actor)); });
        Steps(5);
    }
    void Press(int i, engine::KeyCode key) {
        Do(i, [key] { engine::Input::system().TapKey(key); });
        Steps(5);
    }
    bool Shown(int i, engine::Ref<engine::GameObject> kx_KickVotationUI::*part) {
        return Get<bool>(i, [part] {
            const kx_KickVotationUI* ui = Vote().UI.get();
            return ui && (ui->*part) && (ui->*part)->activeSelf();
        });
    }
    std::string Confirmation(int i) {
        return Get<std::string>(i, [] { return Vote().UI->VoteConfirmation->text(); });
    }
};

TEST_F(KickVoteTest, FourPlayersSeeTheVoteAndTwoYesVotesKick) {
    ASSERT_NO_FATAL_FAILURE(Play(4));
    Request(1, 3);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Get<bool>(i, [] { return Vote().IsOpen; }));
        EXPECT_TRUE(Shown(i, &kx_KickVotationUI::Window));
        // The requester and the two others get the key hint; the target does not.
        EXPECT_EQ(Shown(i, &kx_KickVotationUI::KeyInfoUI), i != 3);
    }
    EXPECT_TRUE(Get<bool>(3, [] { return Vote().isAgainMy; }));
    EXPECT_EQ(Get<int>(0, [] { return Vote().AllVoters; }), 3);
    // The title names the requester (the event's sender), the voting line the target.
    EXPECT_NE(Get<std::string>(2, [] { return Vote().UI->TitleText->text(); }).find("p1"), std::string::npos);
    EXPECT_NE(Get<std::string>(2, [] { return Vote().UI->VotingText->text(); }).find("p3"), std::string::npos);

    // The target's keys do nothing.
    Press(3, engine::KeyCode::F1);
    EXPECT_EQ(Get<int>(0, [] { return Vote().YesCount; }), 0);

    Press(2, engine::KeyCode::F1);
    EXPECT_EQ(Get<int>(0, [] { return Vote().YesCount; }), 1);
    EXPECT_FALSE(Shown(2, &kx_KickVotationUI::KeyInfoUI));
    EXPECT_NE(Confirmation(2).find("<color=green>"), std::string::npos);
    EXPECT_TRUE(InRoom(3));  // one yes of three voters is no majority

    Press(1, engine::KeyCode::F1);
    ASSERT_TRUE(harness->StepUntil([&] { return !InRoom(3); }));
    Steps(5);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Get<bool>(i, [] { return Vote().IsOpen; }));
        EXPECT_NE(Confirmation(i).find("p3"), std::string::npos);
        EXPECT_NE(Confirmation(i).find("kicked"), std::string::npos);
        EXPECT_EQ(Confirmation(i).find("not"), std::string::npos);
    }
    // The window hides 3 s after the result.
    Seconds(3.2f);
    EXPECT_FALSE(Shown(0, &kx_KickVotationUI::Window));
}

TEST_F(KickVoteTest, OneClientCountsOnceAndOnlyTheMasterEndsTheVote) {
    ASSERT_NO_FATAL_FAILURE(Play(4));
    Request(2, 3);
    // Three yes votes sent by one client count as one.
    Do(1, [] {
        NetHashtable vote{{"type", NetValue(static_cast<std::int32_t>(kx_KickVotation::CallType::Vote))},
                          {"vote", NetValue(true)}};
        for (int n = 0; n < 3; ++n) kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::KickVote, vote);
    });
    Steps(5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Get<int>(i, [] { return Vote().YesCount; }), 1) << i;
    EXPECT_TRUE(InRoom(3));
    // The target's own vote does not count either.
    Do(3, [] {
        kx_RoomNetwork::Instance()->SendDataOverNetwork(
            EventCodes::KickVote, {{"type", NetValue(static_cast<std::int32_t>(kx_KickVotation::CallType::Vote))},
                                   {"vote", NetValue(true)}});
    });
    Steps(5);
    EXPECT_EQ(Get<int>(0, [] { return Vote().YesCount; }), 1);

    // A VoteEnd from a player who is not the master changes nothing anywhere.
    Do(1, [] {
        kx_RoomNetwork::Instance()->SendDataOverNetwork(
            EventCodes::KickVote, {{"type", NetValue(static_cast<std::int32_t>(kx_KickVotation::CallType::VoteEnd))},
                                   {"kick", NetValue(true)}});
    });
    Steps(5);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Get<bool>(i, [] { return Vote().IsOpen; })) << i;
    EXPECT_TRUE(InRoom(3));

    // The last two voters say no: every vote is in without a majority, so the master ends it unkicked.
    Press(0, engine::KeyCode::F2);
    Press(2, engine::KeyCode::F2);
    Steps(5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Get<bool>(i, [] { return Vote().IsOpen; }));
        EXPECT_NE(Confirmation(i).find("not kicked"), std::string::npos);
    }
    EXPECT_TRUE(InRoom(3));
}

TEST_F(KickVoteTest, AVoteWithoutMajorityEndsAfterThirtySeconds) {
    ASSERT_NO_FATAL_FAILURE(Play(4));
    Request(1, 2);
    Press(1, engine::KeyCode::F1);
    Seconds(28);
    EXPECT_TRUE(Get<bool>(3, [] { return Vote().IsOpen; }));
    Seconds(3);
    EXPECT_FALSE(Get<bool>(3, [] { return Vote().IsOpen; }));
    EXPECT_TRUE(InRoom(2));
    // A new vote may start once the last one ended.
    Request(3, 1);
    EXPECT_TRUE(Get<bool>(0, [] { return Vote().IsOpen; }));
}

TEST_F(KickVoteTest, RefusedRequestsOnlyLog) {
    ASSERT_NO_FATAL_FAILURE(Play(2));
    Request(0, 1);
    EXPECT_EQ(Count(0, "there are not enough players."), 1);
    EXPECT_FALSE(Get<bool>(1, [] { return Vote().IsOpen; }));
    TearDown();
    server = engine::net::InProcessServer::Create();

    ASSERT_NO_FATAL_FAILURE(Play(3));
    Request(1, 1);
    EXPECT_EQ(Count(1, "You can not send a vote for yourself."), 1);
    EXPECT_FALSE(Get<bool>(0, [] { return Vote().IsOpen; }));
}

}  // namespace
