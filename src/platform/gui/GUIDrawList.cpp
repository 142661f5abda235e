/*
 * Searches the recorded commands in call order; the returned pointers refer into the list's own
 * vector, so a later Add or Clear can invalidate them.
 */
#include "platform/gui/GUIDrawList.h"

namespace engine {

std::vector<const GUIDrawCommand*> GUIDrawList::OfKind(GUIDrawCommand::Kind kind) const {
    std::vector<const GUIDrawCommand*> out;
    for (const auto& c : commands_)
        if (c.kind == kind) out.push_back(&c);
    return out;
}

const GUIDrawCommand* GUIDrawList::FindText(std::string_view text) const {
    for (const auto& c : commands_)
        if (c.plainText == text) return &c;
    return nullptr;
}

}  // namespace engine
