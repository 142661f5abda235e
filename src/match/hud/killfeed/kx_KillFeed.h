#pragma once
// The kill feed's network half: builds and sends event 106 and turns every
// received one into a KillFeed record for the feed list. Received values are
// untrusted: a value of another type than the message kind names drops the
// message, and every shown text has its markup neutralised.

#include <optional>
#include <string>
#include <vector>

#include "foundation/net/kx_KillFeedBase.h"
#include "match/hud/killfeed/KillFeed.h"
#include "platform/math/Color.h"

namespace Vantor {

class kx_KillFeed : public kx_KillFeedBase {
    KX_BEHAVIOUR(kx_KillFeed)
public:
    engine::Color SelfColor{0, 1, 0, 1};
    std::vector<int> LocaleTextIDs{28, 17};
    std::vector<std::string> LocaleStrings;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnMessageReceive(const engine::net::NetHashtable& data) override;

    // The record a received payload gives, or none when the payload is malformed or of an unknown kind.
    static std::optional<KillFeed> ReadMessage(const engine::net::NetHashtable& data);
    // A received text for display: markup neutralised, each "<localized>key</localized>" replaced by the key's text.
    static std::string SafeText(const std::string& text, bool resolveLocalized);

private:
    void OnPlayerLeft(const engine::net::PlayerPtr& player);
};

}  // namespace Vantor
