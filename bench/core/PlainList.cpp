/*
 * Updates the listed objects in order; no pointer may be null.
 */
#include "PlainList.h"

namespace plain {

void UpdateAll(const std::vector<PlainBase*>& list) {
    for (PlainBase* b : list) b->Update();
}

}  // namespace plain
