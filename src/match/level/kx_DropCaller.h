#pragma once
// The thrown marker of a supply drop: after its delay it tells the local
// event bus where it lies (the dispatcher sends the drop to everybody) and
// goes away.

#include <string>

#include "platform/core/Behaviour.h"

namespace Vantor {

class kx_DropCallerBase : public engine::Behaviour {
public:
    struct DropData {
        int KitID = 0;
        float Delay = 0;
    };
    virtual void SetUp(const DropData& data) = 0;
};

class kx_DropCaller : public kx_DropCallerBase {
public:
    std::string DestroyEffect;  // template, optional
    int KitID = 0;

    void SetUp(const DropData& data) override;

private:
    engine::Routine Call(float delay);
};

}  // namespace Vantor
