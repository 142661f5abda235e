#pragma once
// The reply of a registration refused for a taken e-mail: the sign-in method that owns it.

#include <string>

#include "platform/data/JsonRecord.h"

namespace Vantor {

struct EmailRegisterResponse {
    std::string auth;
    VANTOR_FIELDS(EmailRegisterResponse, auth)
};

}  // namespace Vantor
