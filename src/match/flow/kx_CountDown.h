#pragma once
// The start countdown: the master counts the game data's CountDownTime down
// once a second and sends each count as custom event 120 ("c"); every
// machine shows it and starts the round clock at 0. Counts from anyone but
// the current master client are ignored.

#include "match/flow/kx_CountDownBase.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/net/NetValue.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_CountDown : public kx_CountDownBase {
public:
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::ui::Text> CountDownText;
    std::shared_ptr<engine::AudioClip> CountAudio;
    engine::Ref<engine::Animator> CountAnim;
    engine::Ref<engine::AudioSource> ASource;
    int countDown = 5;

    void Awake() override;

    void StartCountDown(bool overrideIfStarted) override;
    void SetCount(int count) override { OnCountChanged(count); }

    void SetCountDown();
    void OnCountEvent(const engine::net::NetHashtable& data, std::int32_t sender);
    void OnCountChanged(int count);
};

}  // namespace Vantor
