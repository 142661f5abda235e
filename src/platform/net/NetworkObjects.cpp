// Events, network objects, remote calls, streams and ownership of the client.

#include <algorithm>
#include <set>

#include "platform/core/CallGame.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkService.h"
#include "platform/net/detail/ServiceSend.h"

namespace engine::net {

// Turns game calls into operations for the server, and incoming messages into calls on local
// objects. views_ maps ids to views, and the handlers find their targets there, so a view must be
// registered before a message can reach it. While BuildNetworkObject runs, building_ points to a
// Building on its stack, and new views take their identity from it in ClaimInstantiationId. In
// offline mode Loopback supplies the message that a server would have sent back. Game callbacks
// may destroy objects, so views are looked up again or held in a Ref around them.
struct NetworkService::Building {
    // Held by reference, so the record must outlive the build.
    const WireInstantiation& record;
    bool allocate;  // the local creator: each new view takes a fresh id
    // Counts the views that have claimed so far, and so is also the index into the record's ids.
    std::size_t next = 0;
    // Receives the fresh ids in claim order; null when the ids come from the record.
    std::vector<std::int32_t>* allocated;
};

// The player lookup can come back empty, for instance for an actor who is gone, so senderActor
// keeps the number in any case.
MessageInfo NetworkService::InfoFor(std::int32_t sender, NetworkView* view, double timestamp) const {
    MessageInfo info;
    info.senderActor = sender;
    info.sender = FindPlayer(sender);
    info.view = Ref<NetworkView>(view);
    info.timestamp = timestamp;
    return info;
}

// ---- events -----------------------------------------------------------------

bool NetworkService::RaiseEvent(std::uint8_t code, const NetValue& payload, const RaiseEventOptions& options,
                                const SendOptions& send) {
    if (!CanOperate("RaiseEvent", true)) return false;
    if (offline_) {
        // An explicit target list overrides the receiver group. With local actor 1, targets {2, 3}
        // deliver nothing here, while an empty list delivers unless the group is Others. The call
        // returns true either way.
        bool toSelf = options.targetActors.empty()
                          ? options.receivers != ReceiverGroup::Others
                          : std::find(options.targetActors.begin(), options.targetActors.end(), localActor_) !=
                                options.targetActors.end();
        // Removing from the cache is an instruction to the room, not an event to deliver.
        if (toSelf && options.caching != EventCaching::RemoveFromRoomCache)
            Loopback(EventMsg{code, payload, localActor_, NowMs()});
        return true;
    }
    RaiseEventOp op;
    op.code = code;
    op.payload = payload;
    op.receivers = static_cast<std::uint8_t>(options.receivers);
    op.targetActors = options.targetActors;
    op.caching = static_cast<std::uint8_t>(options.caching);
    Send(op, send.reliable);
    return true;
}

void NetworkService::On(const EventMsg& m) {
    EventData e{m.code, m.payload, m.sender};
    Notify<IOnEventCallback>([&](auto& t) { t.OnEvent(e); });
}

// ---- views ---------------------------------------------------------------------

void NetworkService::RegisterView(NetworkView* view) {
    // Id 0 means that the view has no id yet, so it must not take a slot in the table.
    if (!view || view->viewId() == 0) return;
    auto& slot = views_[view->viewId()];
    // A view still being built (network instantiation) has no object yet.
    auto nameOf = [](const NetworkView& v) { return v.gameObject() ? v.name() : std::string("a new object"); };
    if (slot && slot.get() != view)
        Debug::LogWarning("View id " + std::to_string(view->viewId()) + " was in use by " + nameOf(*slot) +
                          "; it now belongs to " + nameOf(*view) + ".");
    // The latest registration wins; the earlier view stays alive but can no longer be found by
    // this id.
    slot = Ref<NetworkView>(view);
}

void NetworkService::UnregisterView(NetworkView* view) {
    if (!view) return;
    auto it = views_.find(view->viewId());
    // The slot may by now belong to another view that registered under the same id. Erasing it
    // unchecked would make that newer view unreachable, so only an empty slot or the view's own is
    // removed.
    if (it != views_.end() && (!it->second || it->second.get() == view)) views_.erase(it);
}

NetworkView* NetworkService::GetView(std::int32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second.get();
}

namespace {
// Ids are base * 1000 plus a number from 1 to 999, so players cannot collide with each other or
// with room ids, which use base 0. The search goes on from the last number used, which delays
// reuse: with base 2 and last 998 it tries 2999, then wraps to 2001. After 999 occupied ids it
// returns 0.
std::int32_t NextFreeId(std::int32_t base, std::int32_t& last, const NetworkService& s) {
    for (int i = 0; i < 999; ++i) {
        last = last % 999 + 1;
        std::int32_t id = base * 1000 + last;
        if (!s.GetView(id)) return id;
    }
    return 0;
}
}  // namespace

std::int32_t NetworkService::AllocateViewId() {
    if (!InRoom()) {
        Debug::LogError("AllocateViewId failed: not in a room.");
        return 0;
    }
    std::int32_t id = NextFreeId(localActor_, lastViewNumber_, *this);
    if (!id) Debug::LogError("AllocateViewId failed: every view id of this player is in use.");
    return id;
}

std::int32_t NetworkService::AllocateRoomViewId() {
    if (!InRoom()) {
        Debug::LogError("AllocateRoomViewId failed: not in a room.");
        return 0;
    }
    std::int32_t id = NextFreeId(0, lastRoomViewNumber_, *this);
    if (!id) Debug::LogError("AllocateRoomViewId failed: every room view id is in use.");
    return id;
}

// Decides who acts for an object. Owner 0, an owner who is not found and an inactive owner all
// fall to the master client; an active owner keeps control even from the master. Offline
// everything is local, whether in a room or not.
bool NetworkService::IsControlledLocally(std::int32_t owner) const {
    if (offline_) return true;
    if (!InRoom()) return false;
    if (owner == localActor_) return true;
    PlayerPtr p = owner ? FindPlayer(owner) : nullptr;
    if (p && !p->isInactive()) return false;
    return IsMasterClient();
}

// Does nothing unless a build is in progress. Ids are matched purely by the order in which views
// claim them, so a template must create its views in the same order on each client. With record
// ids {2001, 2002}, the first view gets 2001, the second 2002, and a third gets a warning and id
// 0.
void NetworkService::ClaimInstantiationId(NetworkView& view) {
    if (!building_) return;
    Building& b = *building_;
    view.instantiated_ = true;
    view.creator_ = b.record.creator;
    // Owner 0 puts a room object under the master client's control, whoever that is at the time.
    view.owner_ = b.record.roomObject ? 0 : b.record.creator;
    view.group_ = b.record.group;
    view.data_ = b.record.data;
    view.templateName_ = b.record.templateName;
    std::int32_t id = 0;
    if (b.allocate) {
        id = b.record.roomObject ? AllocateRoomViewId() : AllocateViewId();
        // A failed allocation is recorded as 0 too, which keeps the positions in the list in step
        // with the views.
        if (b.allocated) b.allocated->push_back(id);
    } else if (b.next < b.record.viewIds.size()) {
        id = b.record.viewIds[b.next];
    } else {
        Debug::LogWarning("Template '" + b.record.templateName + "' made more network views than its creator's copy.");
    }
    ++b.next;
    // The id has to be set first, because RegisterView files the view under it and ignores 0.
    view.viewId_ = id;
    RegisterView(&view);
}

// ---- instantiation ----------------------------------------------------------------

GameObject* NetworkService::BuildNetworkObject(const WireInstantiation& record, std::int32_t sender, double timestamp,
                                               bool allocate, std::vector<std::int32_t>* allocated) {
    if (!Templates::Has(record.templateName)) {
        Debug::LogError("Network instantiation of an unknown template '" + record.templateName + "'.");
        return nullptr;
    }
    Building b{record, allocate, 0, allocated};
    // Saved so that a network instantiation started from within this build can use its own
    // Building and then hand back the outer one.
    Building* previous = building_;
    building_ = &b;
    GameObject* go = Templates::Instantiate(record.templateName, record.position, record.rotation);
    // This has to happen while building_ is still set; otherwise the added view would find no
    // record to claim its id and owner from.
    if (go && !go->GetComponent<NetworkView>()) go->AddComponent<NetworkView>();  // a template without a view
    building_ = previous;
    if (!go) return nullptr;
    // A record with three ids and a template that made two views leaves next at 2. The third id
    // then has no view here, and messages for it find no target.
    if (!allocate && b.next < record.viewIds.size())
        Debug::LogWarning("Template '" + record.templateName + "' made fewer network views than its creator's copy.");

    MessageInfo info = InfoFor(sender, go->GetComponent<NetworkView>(), timestamp);
    // Collected first; one told may destroy the others or the object, which the
    // pass keeps readable and the loop skips.
    GamePass pass;
    std::vector<Component*> told;
    for (auto* c : go->GetComponentsInChildren<Component>(true))
        if (dynamic_cast<INetInstantiated*>(c)) told.push_back(c);
    for (Component* c : told) {
        if (c->isDestroying()) continue;
        CallGame("OnNetworkInstantiate", c, [&] { dynamic_cast<INetInstantiated*>(c)->OnNetworkInstantiate(info); });
    }
    return go;
}

// Shared path for player and room objects. The local copy is built first because its view ids are
// allocated during the build, and only then is the record complete enough to send to the others.
GameObject* NetworkService::InstantiateLocal(const std::string& templateName, const Vector3& position,
                                             const Quaternion& rotation, std::uint8_t group, const NetArray& data,
                                             bool roomObject) {
    if (!InRoom()) {
        Debug::LogError("Failed to instantiate '" + templateName + "': the client should be in a room.");
        return nullptr;
    }
    if (roomObject && !IsMasterClient()) {
        Debug::LogError("Failed to instantiate the room object '" + templateName + "': only the master client can.");
        return nullptr;
    }
    WireInstantiation record;
    record.templateName = templateName;
    record.position = position;
    record.rotation = rotation;
    record.group = group;
    record.data = data;
    record.creator = roomObject ? 0 : localActor_;
    record.roomObject = roomObject;
    std::vector<std::int32_t> ids;
    GamePass pass;  // the copy's own callbacks may destroy it; the others still get theirs
    GameObject* go = BuildNetworkObject(record, localActor_, Time(), true, &ids);
    if (!go) return nullptr;
    record.viewIds = std::move(ids);
    if (!offline_) Send(InstantiateOp{record});
    // The pass is still open, so a copy destroyed by its own callback can be asked here, and the
    // caller gets null instead of it.
    return go->isDestroying() ? nullptr : go;
}

GameObject* NetworkService::Instantiate(const std::string& templateName, const Vector3& position,
                                        const Quaternion& rotation, std::uint8_t group, const NetArray& data) {
    return InstantiateLocal(templateName, position, rotation, group, data, false);
}

GameObject* NetworkService::InstantiateRoomObject(const std::string& templateName, const Vector3& position,
                                                  const Quaternion& rotation, std::uint8_t group,
                                                  const NetArray& data) {
    return InstantiateLocal(templateName, position, rotation, group, data, true);
}

void NetworkService::On(const InstantiatedMsg& m) {
    // Without ids the object could be neither addressed later nor recognised as a duplicate.
    if (m.record.viewIds.empty()) return;
    // Only the first id is compared, which is enough to keep a repeated record from building the
    // object twice.
    if (NetworkView* existing = GetView(m.record.viewIds.front())) {
        Debug::LogWarning("Ignored the network instantiation of '" + m.record.templateName + "': view " +
                          std::to_string(existing->viewId()) + " exists.");
        return;
    }
    // Message times are in milliseconds and MessageInfo uses seconds: 2500 becomes 2.5.
    BuildNetworkObject(m.record, m.sender, m.timeMs / 1000.0, false, nullptr);
}

// ---- destruction ------------------------------------------------------------------

void NetworkService::DestroyLocally(NetworkView& view) {
    GameObject* go = view.gameObject();
    if (!go) return;
    // All views of the object, nested ones included, leave the table before the destruction, so
    // later messages and the loops below no longer find them.
    for (NetworkView* v : go->GetComponentsInChildren<NetworkView>(true)) UnregisterView(v);
    engine::Destroy(go);
}

bool NetworkService::Destroy(NetworkView* view) {
    if (!view) return false;
    if (!InRoom()) {
        Debug::LogError("Failed to network-destroy " + view->name() + ": not in a room.");
        return false;
    }
    if (!view->isMine() && !IsMasterClient()) {
        Debug::LogError("Failed to network-destroy " + view->name() + ": it is neither ours nor are we the master.");
        return false;
    }
    // Sent while the view still has its id. A view with id 0 is unknown to the others, so it is
    // destroyed only here.
    if (!offline_ && view->viewId() != 0) Send(DestroyOp{view->viewId()});
    DestroyLocally(*view);
    return true;
}

bool NetworkService::Destroy(GameObject* object) {
    if (!object) return false;
    NetworkView* view = object->GetComponent<NetworkView>();
    if (!view) {
        Debug::LogError("Failed to network-destroy " + object->name() + ": it has no network view.");
        return false;
    }
    return Destroy(view);
}

void NetworkService::On(const DestroyedMsg& m) {
    if (NetworkView* view = GetView(m.viewId)) DestroyLocally(*view);
}

// Goes by creator, not by current owner: an object this actor made and passed to another player is
// destroyed, while one merely handed to the actor stays. Owner 0 is spared, so objects given to
// the room survive.
void NetworkService::DestroyObjectsOf(std::int32_t actor) {
    // Gathered first, because DestroyLocally erases from views_ and would disturb the iteration.
    std::vector<NetworkView*> roots;
    for (auto& [id, ref] : views_)
        if (ref && ref->instantiated_ && ref->creator_ == actor && ref->owner_ != 0) roots.push_back(ref.get());
    // A nested view may already have gone with an earlier object in the list; it is then no longer
    // registered and is skipped.
    for (auto* v : roots)
        if (GetView(v->viewId()) == v) DestroyLocally(*v);
}

// Takes network-instantiated objects whatever their creator or owner; views that did not come from
// a network build stay.
void NetworkService::DestroyAllInstantiated() {
    std::vector<NetworkView*> all;
    for (auto& [id, ref] : views_)
        if (ref && ref->instantiated_) all.push_back(ref.get());
    for (auto* v : all)
        if (GetView(v->viewId()) == v) DestroyLocally(*v);
}

// Clears by actor and passes 0 as the view id; the overload below does the reverse and leaves
// cached events alone.
bool NetworkService::RemoveRPCs(const PlayerPtr& player, bool alsoCachedEvents) {
    if (!player || !CanOperate("RemoveRPCs", true)) return false;
    if (!offline_) Send(ClearBufferedOp{player->actorNumber(), 0, true, alsoCachedEvents});
    return true;
}

bool NetworkService::RemoveRPCs(NetworkView* view) {
    if (!view || !CanOperate("RemoveRPCs", true)) return false;
    if (!offline_) Send(ClearBufferedOp{0, view->viewId(), true, false});
    return true;
}

bool NetworkService::CleanBuffer() { return RemoveRPCs(local_, true); }

// ---- remote calls ---------------------------------------------------------------

void NetworkService::RunLocalRpc(NetworkView& view, std::string_view method, const NetArray& args) {
    MessageInfo info = InfoFor(localActor_, &view, Time());
    if (view.InvokeRpc(method, args, info) == 0)
        Debug::LogWarning("No remote-call method \"" + std::string(method) + "\" on view " +
                          std::to_string(view.viewId()) + " (" + view.name() + ").");
}

void NetworkService::SendRpc(NetworkView& view, std::string_view method, RpcTarget target, std::int32_t targetActor,
                             const NetArray& args) {
    if (!CanOperate("RPC", true)) return;
    if (view.viewId() == 0) {
        Debug::LogError("Remote call \"" + std::string(method) + "\" on " + view.name() + ", whose view has no id.");
        return;
    }
    // Defaults for targets that go out without running here directly. All and AllBuffered run at
    // once and are also sent. MasterClient and Player run here without any sending when this
    // client is the target, and are only sent otherwise.
    bool runHere = false, send = true;
    switch (target) {
        case RpcTarget::All:
        case RpcTarget::AllBuffered: runHere = true; break;
        case RpcTarget::MasterClient:
            runHere = IsMasterClient();
            send = !runHere;
            break;
        case RpcTarget::Player:
            runHere = targetActor == localActor_;
            send = !runHere;
            break;
        default: break;
    }
    // Runs before the send, so remote calls made inside the method are handed to Send ahead of
    // this one.
    if (runHere) RunLocalRpc(view, method, args);
    if (!send) return;
    if (offline_) {
        // The via-server targets did not run above, so offline they come back as a message and run
        // when it is handled. The other targets have already run here or have nobody to reach.
        if (target == RpcTarget::AllViaServer || target == RpcTarget::AllBufferedViaServer)
            Loopback(RpcMsg{view.viewId(), std::string(method), args, localActor_, NowMs()});
        return;
    }
    RpcOp op;
    op.viewId = view.viewId();
    op.method = std::string(method);
    op.args = args;
    op.target = static_cast<std::uint8_t>(target);
    op.targetActor = targetActor;
    Send(op);
}

void NetworkService::On(const RpcMsg& m) {
    NetworkView* view = GetView(m.viewId);
    if (!view) {
        Debug::LogWarning("Dropped remote call \"" + m.method + "\": no view " + std::to_string(m.viewId) + ".");
        return;
    }
    MessageInfo info = InfoFor(m.sender, view, m.timeMs / 1000.0);
    if (view->InvokeRpc(m.method, m.args, info) == 0)
        Debug::LogWarning("Dropped remote call \"" + m.method + "\": view " + std::to_string(m.viewId) +
                          " has no such method.");
}

// ---- streams ------------------------------------------------------------------------

namespace {
// Each observed component in turn; one may add observed components or destroy
// the object meanwhile (then the rest of this view's stream is not touched).
void SerializeObserved(NetworkView& view, NetStream& stream, const MessageInfo& info) {
    GamePass pass;
    // The index and the size are checked afresh on each turn because a callback may grow the list,
    // which would invalidate iterators. Writing and reading walk the same order, and the stream
    // names no components, so the observed lists must match on both sides.
    for (std::size_t k = 0; !view.isDestroying() && k < view.observed().size(); ++k) {
        Component* c = view.observed()[k].get();
        if (auto* s = dynamic_cast<INetSerializable*>(c))
            CallGame("OnSerializeView", c, [&] { s->OnSerializeView(stream, info); });
    }
}
}  // namespace

// The lower bound of 1 keeps the interval division in Serialize away from zero: 0 becomes 1, and
// 5000 becomes 1000.
void NetworkService::SetSendRate(int perSecond) { sendRate_ = std::clamp(perSecond, 1, 1000); }
void NetworkService::SetSerializationRate(int perSecond) { serializationRate_ = std::clamp(perSecond, 1, 1000); }

void NetworkService::OnEndOfFrame() { Serialize(); }

void NetworkService::Serialize() {
    if (!InRoom() || offline_ || !transport_) return;
    double now = LocalClock();
    // The slower rate decides: 20 and 10 per second give 0.1 s. The small tolerance below keeps
    // rounding from pushing a due update to the next frame.
    double interval = 1.0 / std::min(sendRate_, serializationRate_);
    if (now - lastSerialize_ < interval - 1e-6) return;
    lastSerialize_ = now;
    if (room_->players_.size() < 2) return;  // nobody to tell

    // Ids are copied because callbacks may add or remove views during the pass; each is looked up
    // again before use. Sorting gives the updates a fixed order.
    std::vector<std::int32_t> ids;
    for (auto& [id, ref] : views_)
        if (ref && !ref->observed_.empty()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    SerializeOp op;
    for (auto id : ids) {
        NetworkView* view = GetView(id);
        if (!view || !view->isMine() || !view->isActiveAndEnabled()) continue;
        NetStream stream = NetStream::ForWriting();
        MessageInfo info = InfoFor(localActor_, view, Time());
        SerializeObserved(*view, stream, info);
        // A view whose components wrote nothing is left out of the message.
        if (stream.Count() > 0) op.updates.push_back(WireViewUpdate{id, stream.Take()});
    }
    // Sent with the reliable flag off; a lost update is followed by another in a later round.
    if (!op.updates.empty()) Send(op, false);
}

void NetworkService::On(const SerializedMsg& m) {
    for (auto& u : m.updates) {
        NetworkView* view = GetView(u.viewId);
        // Updates can still arrive for a view that has since become ours, and must not overwrite
        // the local state.
        if (!view || view->isMine()) continue;
        NetStream stream = NetStream::ForReading(u.values);
        MessageInfo info = InfoFor(m.sender, view, m.timeMs / 1000.0);
        SerializeObserved(*view, stream, info);
    }
}

// ---- ownership ----------------------------------------------------------------------

void NetworkService::SendOwnershipRequest(NetworkView& view) {
    // Offline there is nobody to ask, as every view already counts as locally controlled.
    if (!CanOperate("RequestOwnership", true) || offline_) return;
    Send(OwnershipRequestOp{view.viewId(), view.ownerActorNr()});
}

void NetworkService::SendOwnershipTransfer(NetworkView& view, std::int32_t newOwner) {
    if (!CanOperate("TransferOwnership", true)) return;
    // Read before the overwrite, since the looped-back message needs the old owner for its
    // callback.
    std::int32_t previous = view.owner_;
    view.owner_ = newOwner;  // takes effect here at once; the others follow the server's report
    if (offline_) {
        Loopback(OwnershipChangedMsg{view.viewId(), newOwner, previous});
        return;
    }
    Send(OwnershipTransferOp{view.viewId(), newOwner});
}

void NetworkService::On(const OwnershipRequestedMsg& m) {
    NetworkView* view = GetView(m.viewId);
    if (!view) return;
    // Otherwise the request is only passed on to the callbacks. Nothing is granted here; the owner
    // stays as it is until a transfer is made.
    if (view->ownershipTransfer == OwnershipOption::Fixed) {
        Debug::LogWarning("Ownership of view " + std::to_string(m.viewId) + " is fixed; request ignored.");
        return;
    }
    PlayerPtr requester = FindPlayer(m.requester);
    Ref<NetworkView> keep(view);  // a callback may destroy the object
    Notify<IOwnershipCallbacks>([&](auto& t) {
        if (keep) t.OnOwnershipRequest(*keep, requester);
    });
}

void NetworkService::On(const OwnershipChangedMsg& m) {
    NetworkView* view = GetView(m.viewId);
    if (!view) return;
    view->owner_ = m.newOwner;
    // Compares the two owners in the message rather than the view's own field. The client that
    // made the transfer has already set owner_, so a comparison with that would suppress its
    // callback.
    if (m.previousOwner == m.newOwner) return;
    PlayerPtr previous = FindPlayer(m.previousOwner);
    Ref<NetworkView> keep(view);
    Notify<IOwnershipCallbacks>([&](auto& t) {
        if (keep) t.OnOwnershipTransfered(*keep, previous);
    });
}

void NetworkService::OnApplicationQuit() {
    if (transport_) Disconnect();
}

}  // namespace engine::net
