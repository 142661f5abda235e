/*
 * Runs the countdown before a round, driven by the master client and shown on the machines that
 * receive its events. StartCountDown sets the match state and a one-second repeat, SetCountDown
 * lowers the count and sends it, and OnCountEvent checks the sender and hands the count to
 * OnCountChanged for sound, text and animation.
 */
#include "match/flow/kx_CountDown.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "platform/math/Format.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;

void kx_CountDown::Awake() {
    if (Content && !CountAnim) CountAnim = Content->GetComponent<engine::Animator>();
    // InvokeRepeating and CancelInvoke find the tick by this name.
    RegisterMethod("SetCountDown", [this] { SetCountDown(); });
    kx_RoomNetwork::AddNetworkCallback(EventCodes::StartCountdown, this,
                                       [this](const NetHashtable& data, std::int32_t sender) { OnCountEvent(data, sender); });
}

void kx_CountDown::StartCountDown(bool overrideIfStarted) {
    if (!kx_RoomNetwork::IsMasterClient()) return;
    if (IsCounting() && !overrideIfStarted) return;
    const kx_GameData* data = kx_GameData::Instance();
    countDown = data ? data->CountDownTime : 5;
    if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance())
        timer->SetTimeState(RoomTimeState::Countdown, true);
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetGameState(MatchState::Starting);
    IsCounting(true);
    // An override during a running count must drop the old repeat first, or two repeats would
    // lower the same count.
    CancelInvoke("SetCountDown");
    InvokeRepeating("SetCountDown", 1, 1);
}

void kx_CountDown::SetCountDown() {
    countDown -= 1;
    if (countDown <= 0) {
        CancelInvoke("SetCountDown");
        IsCounting(false);
    }
    // The count is sent at 0 too, since that event starts the round clock on the receivers. From 5
    // the events carry 4, 3, 2, 1 and 0; the starting value itself is not sent here.
    if (kx_RoomNetwork* facade = kx_RoomNetwork::Instance())
        facade->SendDataOverNetwork(EventCodes::StartCountdown,
                                    {{"c", NetValue(static_cast<std::int32_t>(countDown))}});
}

void kx_CountDown::OnCountEvent(const NetHashtable& data, std::int32_t sender) {
    const auto master = engine::net::Network().MasterClient();
    if (!master || master->actorNumber() != sender) {
        engine::Debug::LogWarningFormat("A countdown from player {0}, who is not the master client, was ignored.",
                                        sender);
        return;
    }
    // The master keeps its own count and does not read the one in the event; the others need a
    // 32-bit integer under "c" and ignore the event otherwise.
    if (!kx_RoomNetwork::IsMasterClient()) {
        const std::int32_t* count = data.Find("c") ? data.Find("c")->Get<std::int32_t>() : nullptr;
        if (!count) {
            engine::Debug::LogWarning("A countdown without a whole count \"c\" was ignored.");
            return;
        }
        countDown = *count;
    }
    kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    if (countDown <= 0) {
        CancelInvoke("SetCountDown");
        if (timer) timer->InitAfterCountdown();
    } else if (timer) {
        timer->SetTimeState(RoomTimeState::Countdown, false);
    }
    OnCountChanged(countDown);
}

void kx_CountDown::OnCountChanged(int count) {
    if (CountAudio) {
        // An existing audio source is preferred to adding one, and the reference is kept for later
        // counts.
        if (!ASource) ASource = gameObject()->GetComponent<engine::AudioSource>();
        if (!ASource) ASource = gameObject()->AddComponent<engine::AudioSource>();
        ASource->PlayOneShot(CountAudio);
    }
    if (CountDownText) CountDownText->SetText(engine::Format("{0}", count));
    if (count <= 0) {
        if (Content) Content->SetActive(false);
    } else {
        if (Content) Content->SetActive(true);
        if (CountAnim) CountAnim->Play("count", -1, 0.0f);
    }
}

}  // namespace Vantor
