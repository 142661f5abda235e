#pragma once
// The start countdown as the timer reaches it.

#include "platform/core/Engine.h"

namespace Vantor {

class kx_CountDownBase : public engine::Behaviour {
public:
    static kx_CountDownBase* Instance();

    virtual bool IsCounting() const { return isCounting_; }
    virtual void IsCounting(bool counting) { isCounting_ = counting; }
    // Master client only; nothing while counting unless overrideIfStarted.
    virtual void StartCountDown(bool overrideIfStarted) = 0;
    // Shows a count without sending it.
    virtual void SetCount(int count) = 0;

private:
    bool isCounting_ = false;
};

}  // namespace Vantor
