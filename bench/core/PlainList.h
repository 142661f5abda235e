#pragma once
// The baseline of the dispatch benchmark: a plain list of separately
// allocated objects with a virtual Update, called in order from a file that
// does not see the subclasses (as the engine does not see game classes), so
// the compiler cannot turn the virtual call into an inlined guess.

#include <vector>

namespace plain {

class PlainBase {
public:
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};

void UpdateAll(const std::vector<PlainBase*>& list);

}  // namespace plain
