/*
 * Gives a game object its network identity by forwarding to the NetworkService of the current
 * engine and by keeping a table of named remote-call handlers. Registration, ownership and
 * outgoing calls go to the service, which is looked up anew on each call; without a current engine
 * they do nothing or fall back to owner_, false or null. Incoming calls go the other way:
 * InvokeRpc matches a name against the handlers that components added through RegisterRpc.
 */
#include "platform/net/NetworkView.h"

#include <algorithm>

#include "platform/core/CallGame.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkService.h"

namespace engine::net {

namespace {
NetworkService* Service() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->GetService<NetworkService>() : nullptr;
}
}  // namespace

NetworkView::NetworkView() {
    if (NetworkService* s = Service()) s->ClaimInstantiationId(*this);
}

void NetworkView::SetViewId(std::int32_t id) {
    NetworkService* s = Service();
    // The view leaves the service while viewId_ still holds the old id and enters it again after
    // the new one is stored, so the service sees the matching id in both calls.
    if (s && viewId_ != 0) s->UnregisterView(this);
    viewId_ = id;
    if (s && id != 0) s->RegisterView(this);
}

std::int32_t NetworkView::controllerActorNr() const {
    NetworkService* s = Service();
    if (!s || !s->CurrentRoom()) return owner_;
    PlayerPtr p = owner_ ? s->FindPlayer(owner_) : nullptr;
    // With owner 3 active this gives 3; with owner 3 inactive or not found, or with owner 0 (a
    // room object), it gives the master client's number.
    return p && !p->isInactive() ? owner_ : s->CurrentRoom()->masterClientId();
}

bool NetworkView::isMine() const {
    NetworkService* s = Service();
    return s && s->IsControlledLocally(owner_);
}

PlayerPtr NetworkView::owner() const {
    NetworkService* s = Service();
    return s && owner_ ? s->FindPlayer(owner_) : nullptr;
}

void NetworkView::RequestOwnership() {
    NetworkService* s = Service();
    if (!s) return;
    switch (ownershipTransfer) {
        case OwnershipOption::Fixed:
            Debug::LogWarning("Ownership of " + name() + " is fixed: the request is not sent.");
            break;
        case OwnershipOption::Takeover:
            // Takes the view without asking its owner: the transfer names the local player, so
            // nothing is sent while there is none.
            if (s->LocalPlayer()) s->SendOwnershipTransfer(*this, s->LocalPlayer()->actorNumber());
            break;
        case OwnershipOption::Request: s->SendOwnershipRequest(*this); break;
    }
}

void NetworkView::TransferOwnership(std::int32_t actorNumber) {
    if (NetworkService* s = Service()) s->SendOwnershipTransfer(*this, actorNumber);
}

void NetworkView::AddObserved(Component* component) {
    if (component && !IsObserved(component)) observed_.emplace_back(component);
}

bool NetworkView::IsObserved(const Component* component) const {
    return std::any_of(observed_.begin(), observed_.end(), [&](auto& r) { return r.get() == component; });
}

void NetworkView::RegisterRpc(Component* owner, std::string method, RpcHandler handler) {
    if (!owner || !handler) return;
    methods_.push_back(Method{std::move(method), Ref<Component>(owner), std::move(handler)});
}

void NetworkView::UnregisterRpcs(const Component* owner) {
    // Also sweeps out entries of any component that is already gone, which no later call could
    // name by its owner.
    std::erase_if(methods_, [&](const Method& m) { return !m.owner || m.owner.get() == owner; });
}

bool NetworkView::HasRpc(std::string_view method) const {
    return std::any_of(methods_.begin(), methods_.end(), [&](auto& m) { return m.owner && m.name == method; });
}

void NetworkView::SendRpc(std::string_view method, RpcTarget target, std::int32_t targetActor, NetArray args) {
    if (NetworkService* s = Service()) s->SendRpc(*this, method, target, targetActor, args);
}

int NetworkView::InvokeRpc(std::string_view method, const NetArray& args, const MessageInfo& info) {
    // Copy: a handler may register or unregister methods, or destroy the object.
    GamePass pass;
    std::vector<Method> matching;
    for (auto& m : methods_)
        if (m.name == method && m.owner) matching.push_back(m);
    int ran = 0;
    for (auto& m : matching) {
        Component* owner = m.owner.get();
        // Checked again for each handler, because one that ran earlier in this loop may have
        // destroyed this owner. A skipped handler is not counted.
        if (!owner || owner->isDestroying()) continue;
        ++ran;
        CallGame("the remote call '" + std::string(method) + "'", owner, [&] { m.handler(args, info); });
    }
    return ran;
}

void NetworkView::OnDestroy() {
    if (NetworkService* s = Service()) s->UnregisterView(this);
}

}  // namespace engine::net
