#pragma once
// The account's metadata (the "meta" column): {"rawData":{...}} with the
// declared members in order. Keys of a stored text that the record does not
// declare (kept by other features) survive a load and are written back after
// the declared ones.

#include <string>

#include "foundation/services/Ads_Data.h"
#include "platform/data/JsonRecord.h"
#include "foundation/records/SeasonInfo.h"
#include "foundation/records/SpinWheelRecords.h"

namespace Vantor::Signwell {

class kx_UserMetaData {
public:
    class RawData {
    public:
        std::string WeaponsLoadouts;
        int ClassKit = 0;
        int Avatar = 0;
        int CallingCard = 0;
        int LastRewardKey = 0;
        int DebugTimeKey = 0;
        std::string LastRewardTimeKey;
        SeasonInfo SeasonData;
        bool isTutorialCompleted = false;
        SpinWheelUserData spinWheelUserData;
        AdData adData;
        // Undeclared keys of the stored text, in their order (an object).
        engine::Json Others = engine::Json::object();

        VANTOR_FIELDS(RawData, WeaponsLoadouts, ClassKit, Avatar, CallingCard, LastRewardKey, DebugTimeKey,
                      LastRewardTimeKey, SeasonData, isTutorialCompleted, spinWheelUserData, adData)
    };

    RawData rawData;

    // The JSON of the whole record.
    std::string ToString() const;
    engine::Json ToJsonValue() const;
    // Reads a stored text; false (with the problem in *error, the record unchanged) when it is not
    // JSON of this form.
    bool Parse(const std::string& text, std::string* error = nullptr);
};

}  // namespace Vantor::Signwell
