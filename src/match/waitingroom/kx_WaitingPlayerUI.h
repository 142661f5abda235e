#pragma once
// One player row of the waiting-room screen: name with role, team colour,
// level icon, ready mark, master mark and the master's kick button; and the
// add-friend button that sits on the same row.

#include "platform/core/Engine.h"
#include "platform/net/Player.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_WaitingPlayerUIBase : public engine::Behaviour {
public:
    virtual engine::net::PlayerPtr GetPlayer() const = 0;
    virtual void SetInfo(const engine::net::PlayerPtr& player) = 0;
    virtual void UpdateState() = 0;
};

class kx_WaitingPlayerUI : public kx_WaitingPlayerUIBase {
public:
    engine::Ref<engine::ui::Text> NameText;
    engine::Ref<engine::ui::Image> LevelImg, TeamColorImg;
    engine::Ref<engine::GameObject> ReadyUI, KickButton, MasterClientUI;
    engine::net::PlayerPtr ThisPlayer;

    engine::net::PlayerPtr GetPlayer() const override { return ThisPlayer; }
    void SetInfo(const engine::net::PlayerPtr& player) override;
    // The ready mark follows the waiting room's list.
    void UpdateState() override;
    // The kick button: the master client removes the row's player from the room.
    void KickThis();
};

class kx_WaitingPlayerUIPro : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> AddFriendButton;
    engine::Ref<kx_WaitingPlayerUIBase> WaitingUI;

    void OnEnable() override;
    void Start() override;
    // The add-friend button: the row's nickname joins the friend list.
    void AddFriend();
};

}  // namespace Vantor
