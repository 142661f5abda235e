#pragma once
// The ads settings (configuration asset "Ad Data") and the player's ad
// counters kept in the account metadata.

#include <memory>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class Ads_Data {
public:
    bool enableAds = false;
    int adCoinLimit = 5;
    int coinPerAd = 500;
    std::string BANNER_ID_ANDROID;
    std::string INTERSTITIAL_ID_ANDROID;
    std::string REWARD_ID_ANDROID;
    std::string BANNER_ID_IOS;
    std::string INTERSTITIAL_ID_IOS;
    std::string REWARD_ID_IOS;

    static std::shared_ptr<const Ads_Data> Instance();

    VANTOR_FIELDS(Ads_Data, enableAds, adCoinLimit, coinPerAd, BANNER_ID_ANDROID, INTERSTITIAL_ID_ANDROID,
                  REWARD_ID_ANDROID, BANNER_ID_IOS, INTERSTITIAL_ID_IOS, REWARD_ID_IOS)
};

struct ItemStatus {
    int t = 0;  // shop item type
    int i = 0;  // item id
    int w = 0;  // ads watched for that item
    VANTOR_FIELDS(ItemStatus, t, i, w)
};

struct AdDataListWrapper {
    std::vector<ItemStatus> data;
    VANTOR_FIELDS(AdDataListWrapper, data)
};

struct AdData {
    int watched = 0;
    std::string lastClaim;
    std::string metadata;  // the JSON of an AdDataListWrapper

    // The per-item counters; none for an empty text, none (logged) for a malformed one.
    std::vector<ItemStatus> Items() const;
    void SetItems(const std::vector<ItemStatus>& items);

    VANTOR_FIELDS(AdData, watched, lastClaim, metadata)
};

}  // namespace Vantor
