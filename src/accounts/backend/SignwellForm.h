#pragma once
// A form for the account backend: the engine's form plus the mark that a
// secure field could not be encrypted. Such a form is never posted (its
// secure fields would go in clear or empty).

#include "platform/web/WebForm.h"

namespace Vantor {

class SignwellForm : public engine::WebForm {
public:
    SignwellForm() = default;
    SignwellForm(engine::WebForm form) : engine::WebForm(std::move(form)) {}  // NOLINT: a plain form is a form

    bool secureFieldRefused = false;
};

}  // namespace Vantor
