#pragma once
// A level object that reacts to being shot (a tutorial target tips over): a
// bullet that hits a collider carrying it calls PlayAnimation, whatever the
// collider's tag.

namespace Vantor {

class IShotReactive {
public:
    virtual ~IShotReactive() = default;
    virtual void PlayAnimation() = 0;
};

}  // namespace Vantor
