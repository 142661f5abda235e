/*
 * Keeps a separate name-to-factory map for each thread, so a name registered on one thread is not
 * found on another.
 */
#include "platform/animation/StateMachineBehaviour.h"

#include <map>

namespace engine {

namespace {
// The transparent comparison lets a string_view be looked up without building a string.
thread_local std::map<std::string, StateMachineBehaviour::Factory, std::less<>> tRegistry;
}

void StateMachineBehaviour::Register(std::string name, Factory factory) {
    // A repeated name replaces the earlier factory.
    tRegistry.insert_or_assign(std::move(name), std::move(factory));
}

bool StateMachineBehaviour::IsRegistered(std::string_view name) { return tRegistry.find(name) != tRegistry.end(); }

StateMachineBehaviour::Factory StateMachineBehaviour::Find(std::string_view name) {
    auto it = tRegistry.find(name);
    return it == tRegistry.end() ? Factory{} : it->second;
}

}  // namespace engine
