#pragma once
// The account's referral record, read from the sign-in reply's "referral_meta" JSON.

#include <string>

#include "platform/data/JsonRecord.h"

namespace Vantor {

struct zt_ReferralMetaData {
    std::string referred_by;
    int total_referred = 0;
    int total_referred_point = 0;
    VANTOR_FIELDS(zt_ReferralMetaData, referred_by, total_referred, total_referred_point)
};

}  // namespace Vantor
