/*
 * Answers questions about a player and writes its properties through the current NetworkService. A
 * score just written is held in writtenScore_ and wins over properties_ in GetScore until
 * OnPropertiesReported sees the same value come back, so successive AddScore calls build on each
 * other.
 */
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
    // Compares objects, not just numbers: a handle kept from before may carry an actor number that
    // now belongs to another Player.
    if (!s || !inRoom_ || !s->FindPlayer(actorNumber_) || s->FindPlayer(actorNumber_).get() != this) return false;
    return s->SetProperties(actorNumber_, properties, expected);
}

std::int32_t Player::GetScore() const {
    if (writtenScore_) return *writtenScore_;
    return properties_.ValueOr<std::int32_t>(kScoreKey, 0);
}

bool Player::SetScore(std::int32_t score) {
    if (!SetCustomProperties(NetHashtable{{kScoreKey, NetValue(score)}})) return false;
    writtenScore_ = score;
    return true;
}

bool Player::AddScore(std::int32_t amount) { return SetScore(GetScore() + amount); }

void Player::OnPropertiesReported(const NetHashtable& changed) {
    if (!writtenScore_) return;
    const NetValue* reported = changed.Find(kScoreKey);
    // After writes of 5 and then 6, a report of 5 leaves 6 pending and a report of 6 clears it.
    // The fallback is one off the awaited score so that it does not count as a match.
    if (reported && reported->ValueOr<std::int32_t>(*writtenScore_ + 1) == *writtenScore_) writtenScore_.reset();
}

std::string Player::ToString() const { return "#" + std::to_string(actorNumber_) + " '" + nickName_ + "'"; }

}  // namespace engine::net
