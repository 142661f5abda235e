/*
 * Answers questions about the network view, the room's mode and players' teams from the live
 * network state, with fallbacks in place of errors when there is no connection, room or player.
 * Two results are kept per component: its view and the mode once read. The mode look-ups share
 * RoomMode, and the team look-ups rest on the text that GetTeam reads from the player's "Team"
 * property.
 */
#include "foundation/net/kx_NetworkHelper.h"

namespace Vantor {

using engine::net::Network;
using engine::net::PlayerPtr;

engine::net::NetworkView* kx_NetworkHelper::networkView() const {
    // viewLooked_ records that a search was made even when it found nothing, so an object without
    // a view is not searched on each call. A reference that reports itself expired is looked up
    // again.
    if (!view_ && (!viewLooked_ || view_.expired())) {
        view_ = GetComponent<engine::net::NetworkView>();
        viewLooked_ = true;
    }
    return view_.get();
}

bool kx_NetworkHelper::isMine() const {
    auto* view = networkView();
    return view && view->isMine();
}

bool kx_NetworkHelper::isConnected() { return Network().IsConnected(); }

bool kx_NetworkHelper::isRoomReady() { return Network().IsConnected() && Network().InRoom(); }

namespace {
// The mode named by the room's "rGm", or nothing.
std::optional<GameMode> RoomMode() {
    if (!kx_NetworkHelper::isRoomReady()) return std::nullopt;
    const auto& room = Network().CurrentRoom();
    if (!room) return std::nullopt;
    const auto* value = room->customProperties().Find("rGm");
    const std::string* name = value ? value->Get<std::string>() : nullptr;
    // An absent "rGm" and one that is not a string are treated alike: no mode.
    if (!name) return std::nullopt;
    return ParseGameMode(*name);
}
}  // namespace

// The mode is kept only after a successful read. Until "rGm" can be read, the call returns
// mGameMode, FFA by default, and the next call tries again. Once GameModeDownloaded is set, a
// changed "rGm" is no longer noticed here; GetGameModeUpdated does see it.
GameMode kx_NetworkHelper::GetGameMode() {
    if (!isRoomReady()) return GameMode::FFA;
    if (GameModeDownloaded) return mGameMode;
    if (auto mode = RoomMode()) {
        mGameMode = *mode;
        GameModeDownloaded = true;
    }
    return mGameMode;
}

GameMode kx_NetworkHelper::GetGameModeUpdated() const {
    if (!isRoomReady()) return GameMode::FFA;
    // Falls back to the last kept mode when the room names none, without storing anything.
    return RoomMode().value_or(mGameMode);
}

bool kx_NetworkHelper::IsOneTeam(GameMode mode) {
    return mode == GameMode::FFA || mode == GameMode::GR || mode == GameMode::TG || mode == GameMode::ZM;
}

bool kx_NetworkHelper::isOneTeamMode() { return IsOneTeam(GetGameMode()); }
bool kx_NetworkHelper::isOneTeamModeUpdate() const { return IsOneTeam(GetGameModeUpdated()); }

std::string kx_NetworkHelper::LocalName() {
    if (!isConnected() || !Network().LocalPlayer()) return "None";
    return Network().NickName();
}

PlayerPtr kx_NetworkHelper::LocalPlayer() { return Network().LocalPlayer(); }

std::string kx_NetworkHelper::myTeam() { return GetTeam(LocalPlayer()); }

std::string kx_NetworkHelper::GetTeam(const PlayerPtr& player) {
    if (!player || !isConnected()) return {};
    const auto* value = player->customProperties().Find("Team");
    const std::string* text = value ? value->Get<std::string>() : nullptr;
    return text ? *text : std::string();
}

// Whatever is not exactly "Team1" or "Team2" becomes All, including a null player, a lost
// connection or a player with no team yet. All therefore does not prove that a team was chosen.
Team kx_NetworkHelper::GetTeamEnum(const PlayerPtr& player) {
    const std::string team = GetTeam(player);
    if (team == "Team1") return Team::Team1;
    if (team == "Team2") return Team::Team2;
    return Team::All;
}

std::vector<PlayerPtr> kx_NetworkHelper::GetPlayersInTeam(const std::string& team) {
    std::vector<PlayerPtr> out;
    if (!isRoomReady()) return out;
    for (const auto& p : Network().PlayerList())
        if (GetTeam(p) == team) out.push_back(p);
    return out;
}

engine::net::NetworkView* kx_NetworkHelper::FindPlayerView(std::int32_t viewID) {
    return Network().GetView(viewID);
}

engine::GameObject* kx_NetworkHelper::FindPlayerRoot(std::int32_t viewID) {
    auto* view = FindPlayerView(viewID);
    if (!view) return nullptr;
    return view->transform()->root()->gameObject();
}

// Searches by object name, so it finds the player only while the game object is named after the
// nickname.
engine::GameObject* kx_NetworkHelper::FindNetworkPlayerObject(const PlayerPtr& player) {
    if (!player) return nullptr;
    return engine::GameObject::Find(player->nickName());
}

engine::net::NetworkView* kx_NetworkHelper::GetNetworkView(const engine::GameObject* object) {
    return object ? object->GetComponent<engine::net::NetworkView>() : nullptr;
}

engine::Transform* kx_NetworkHelper::Root() const { return transform()->root(); }
engine::Transform* kx_NetworkHelper::Parent() const { return transform()->parent(); }

// Only the master client allocates, so clients do not each pick an id for the same object. A view
// whose id is above 0 keeps it.
void kx_NetworkHelper::CheckViewAllocation() {
    auto* view = networkView();
    if (!view || !Network().IsMasterClient() || view->viewId() > 0) return;
    view->SetViewId(Network().AllocateRoomViewId());
}

}  // namespace Vantor
