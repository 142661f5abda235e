#include "platform/net/Player.h"

#include "platform/net/NetworkService.h"

namespace engine::net {

namespace {
NetworkService* CurrentService() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<NetworkService>() : nullptr;
}
}  // namespace

bool Player::isMasterClient() const {
    NetworkService* s = CurrentService();
    return s && inRoom_ && s->CurrentRoom() && s->CurrentRoom()->masterClientId() == actorNumber_;
}

bool Player::SetCustomProperties(const NetHashtable& properties, const NetHashtable& expected) {
    NetworkService* s = CurrentService();
    if (!s || !inRoom_ || !s->FindPlayer(actorNumber_) || s->FindPlayer(actorNumber_).get() != this) return false;
    return s->SetProperties(actorNumber_, properties, expected);
}

std::string Player::ToString() const { return "#" + std::to_string(actorNumber_) + " '" + nickName_ + "'"; }

}  // namespace engine::net
