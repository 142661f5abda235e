// Trigger and collision reports after each step.
#include <algorithm>
#include <utility>

#include "platform/core/CallGame.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/Filters.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {

// Solid contacts closer than this count as touching.
constexpr float kTouchDistance = 0.01f;

// Maps a contact's child index to the collider behind it. Only bodies have several colliders, so
// the other kinds ignore the index. A body with one collider accepts an unusable index such as -1,
// while a body with three returns null and the caller drops the contact.
ColliderRecord* ColliderAt(const WorldObject& wo, int index) {
    if (wo.colliders.empty()) return nullptr;
    if (wo.kind != ObjectKind::Body) return wo.colliders[0];
    if (index >= 0 && index < static_cast<int>(wo.colliders.size())) return wo.colliders[static_cast<std::size_t>(index)];
    return wo.colliders.size() == 1 ? wo.colliders[0] : nullptr;
}

// Velocity of a side at a point as the step began (before the solver separated the two).
Vector3 VelocityAt(const WorldObject& wo, const btVector3& point) {
    if (wo.body && wo.body->body) {
        const BodyRecord& br = *wo.body;
        const btVector3 r = point - br.body->getCenterOfMassPosition();
        // The spin adds angular velocity cross lever arm, so two points on a turning body can have
        // different velocities.
        return FromBt(br.stepLinear + br.stepAngular.cross(r));
    }
    if (wo.kind == ObjectKind::Controller && !wo.colliders.empty()) {
        // A controller has no BodyRecord velocities, so its component supplies them.
        if (auto* cc = ComponentCast<CharacterController>(wo.colliders[0]->ref.get())) return cc->velocity();
    }
    return Vector3::zero();
}

bool Alive(const Collider* c) { return c && !Engine::IsDestroyedOrPending(c) && c->isActiveAndEnabled(); }

enum class Phase { Enter, Stay, Exit };

Hook TriggerHook(Phase p) {
    return p == Phase::Enter ? Hook::OnTriggerEnter : p == Phase::Stay ? Hook::OnTriggerStay : Hook::OnTriggerExit;
}
Hook CollisionHook(Phase p) {
    return p == Phase::Enter ? Hook::OnCollisionEnter : p == Phase::Stay ? Hook::OnCollisionStay : Hook::OnCollisionExit;
}
const char* HookName(Hook h) {
    switch (h) {
        case Hook::OnTriggerEnter: return "OnTriggerEnter";
        case Hook::OnTriggerStay: return "OnTriggerStay";
        case Hook::OnTriggerExit: return "OnTriggerExit";
        case Hook::OnCollisionEnter: return "OnCollisionEnter";
        case Hook::OnCollisionStay: return "OnCollisionStay";
        default: return "OnCollisionExit";
    }
}

// The objects that hear about a collider's contacts: its own and its body's.
struct ListenerSet {
    GameObject* objects[2] = {nullptr, nullptr};
    int count = 0;
    GameObject* const* begin() const { return objects; }
    GameObject* const* end() const { return objects + count; }
};
ListenerSet Listeners(const Collider& c) {
    ListenerSet out;
    out.objects[out.count++] = c.gameObject();
    if (const Rigidbody* rb = c.attachedRigidbody(); rb && rb->gameObject() != c.gameObject())
        out.objects[out.count++] = rb->gameObject();
    return out;
}

// Calls the hook on every Behaviour of the listeners that overrides it, while
// both colliders stay alive. Disabled Behaviours hear contacts too, so they
// can enable themselves in response.
// `receivers` is the caller's list, reused from call to call.
// `epoch` is bumped by every call: game code may add or remove listeners.
template <class Call>
void Notify(const Ref<Collider>& self, const Ref<Collider>& other, Hook hook, std::vector<Behaviour*>& receivers,
            std::uint64_t& epoch, Call&& call) {
    Collider* me = self.get();
    if (!Alive(me) || !Alive(other.get())) return;
    // Listeners and receivers are collected before the calls; one destroyed by
    // a call stays readable until the pass ends and is skipped.
    GamePass pass;
    for (GameObject* go : Listeners(*me)) {
        receivers.clear();
        go->ForEachComponent<Behaviour>([&](Behaviour* b) {
            if (b->Overrides(hook)) receivers.push_back(b);
        });
        for (Behaviour* b : receivers) {
            if (b->isDestroying() || go->isDestroying() || !go->activeInHierarchy()) continue;
            if (!Alive(self.get()) || !Alive(other.get())) return;
            ++epoch;
            CallGame(HookName(hook), b, [&] { call(*b); });
        }
    }
}

}  // namespace

PhysicsWorld::PairMap::iterator PhysicsWorld::NewPair(const PairKey& key) {
    if (sparePairs_.empty()) return pairs_.try_emplace(key).first;  // seen 0: not touching
    PairMap::node_type node = std::move(sparePairs_.back());
    sparePairs_.pop_back();
    node.key() = key;
    return pairs_.insert(std::move(node)).position;
}

PhysicsWorld::PairState& PhysicsWorld::PairFor(const PairKey& key) {
    const auto hash = (static_cast<std::uint32_t>(key.a) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(key.b) * 0x85EBCA77u);
    PairState*& hint = pairHints_[(hash >> 16) % kPairHints];
    if (hint && hint->live && hint->key == key) return *hint;
    auto it = pairs_.find(key);
    if (it == pairs_.end()) it = NewPair(key);
    PairState& st = it->second;
    st.key = key;
    st.live = true;
    hint = &st;
    return st;
}

void PhysicsWorld::DropEndedPairs() {
    for (PairState* ended : ended_) {
        PairMap::node_type node = pairs_.extract(ended->key);
        if (node.empty()) continue;
        PairState& st = node.mapped();
        st.seen = 0;
        st.live = false;
        st.a = nullptr;
        st.b = nullptr;
        for (Collision* c : {&st.forA, &st.forB}) {
            c->contacts.clear();  // keeps its room for the next pair
            c->collider_ = nullptr;
            c->rigidbody_ = nullptr;
        }
        sparePairs_.push_back(std::move(node));
    }
    ended_.clear();
}

HookMask PhysicsWorld::ListenedHooks(const Collider& c) {
    ColliderRecord* rec = RecordOf(c);
    if (rec && rec->hooksEpoch == listenerEpoch_) return rec->hooks;
    // The objects' own masks may hold hooks of Behaviours since removed: the
    // reports those would hear find nobody to call.
    HookMask hooks = 0;
    for (GameObject* go : Listeners(c)) hooks |= go->behaviourHooks();
    if (rec) {
        rec->hooksEpoch = listenerEpoch_;
        rec->hooks = hooks;
    }
    return hooks;
}

bool PhysicsWorld::HearsCollisions(const ColliderRecord& rec) {
    constexpr HookMask kCollisionHooks =
        HookBit(Hook::OnCollisionEnter) | HookBit(Hook::OnCollisionStay) | HookBit(Hook::OnCollisionExit);
    const Collider* c = rec.ref.get();
    return c && (ListenedHooks(*c) & kCollisionHooks) != 0;
}

void PhysicsWorld::AddPoint(PairState& st, const WorldObject& wa, const WorldObject& wb, const btManifoldPoint& pt,
                            bool swapped) {
    // Manifold side 0 is `wa`; Bullet's normal points from side 1 towards side 0.
    const ColliderRecord* ra = ColliderAt(wa, pt.m_index0);
    const ColliderRecord* rb = ColliderAt(wb, pt.m_index1);
    const float dist = pt.getDistance();
    const Vector3 normalOn0 = FromBt(pt.m_normalWorldOnB);
    ContactPoint for0{FromBt(pt.getPositionWorldOnB()), normalOn0, dist, ra->ref, rb->ref};
    ContactPoint for1{FromBt(pt.getPositionWorldOnA()), -normalOn0, dist, rb->ref, ra->ref};
    Collision& c0 = swapped ? st.forB : st.forA;
    Collision& c1 = swapped ? st.forA : st.forB;
    if (c0.contacts.empty()) {
        const Vector3 v0 = VelocityAt(wa, pt.getPositionWorldOnA());
        const Vector3 v1 = VelocityAt(wb, pt.getPositionWorldOnB());
        c0.relativeVelocity = v0 - v1;
        c1.relativeVelocity = v1 - v0;
    }
    c0.impulse += normalOn0 * pt.getAppliedImpulse();
    c1.impulse -= normalOn0 * pt.getAppliedImpulse();
    c0.contacts.push_back(std::move(for0));
    c1.contacts.push_back(std::move(for1));
}

namespace {
// Takes `now` (none when null) unless `held` names its target already: most
// steps it does, and a handle copied is a count taken and given back.
template <class T>
void Keep(Ref<T>& held, const Ref<T>* now) {
    T* target = now ? now->get() : nullptr;
    if (held.get() == target) return;
    if (now) held = *now;
    else held.reset();
}
}  // namespace

void PhysicsWorld::GatherContacts() {
    // Game code ran since the last step: listeners may have come or gone.
    ++listenerEpoch_;
    const std::uint64_t now = stepCount_;
    entered_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        const WorldObject* wa = ObjectOf(oa);
        const WorldObject* wb = ObjectOf(ob);
        if (!wa || !wb) continue;
        const bool trigger = wa->trigger || wb->trigger;
        const bool awake = oa->isActive() || ob->isActive();
        // Every point of a manifold between objects of one collider each
        // belongs to the same pair: without points to gather, one will do.
        const bool onePair = ColliderAt(*wa, -1) && ColliderAt(*wb, -1);
        // The points of a manifold mostly belong to one pair of colliders: its
        // entry is looked up once for them.
        const ColliderRecord* lastA = nullptr;
        const ColliderRecord* lastB = nullptr;
        PairState* st = nullptr;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            const float dist = pt.getDistance();
            if (trigger ? dist > 0 : dist > kTouchDistance) continue;
            ColliderRecord* ra = ColliderAt(*wa, pt.m_index0);
            ColliderRecord* rb = ColliderAt(*wb, pt.m_index1);
            if (!ra || !rb) continue;
            const bool swapped = ra->instanceId > rb->instanceId;
            if (ra != lastA || rb != lastB) {
                lastA = lastB = nullptr;
                // Objects of one collider each were let through by the step's
                // own filter for these two colliders; bodies of several are
                // filtered here child by child.
                if (!onePair && !CollidersInteract(*ra, *rb)) continue;
                lastA = ra;
                lastB = rb;
                const PairKey key{swapped ? rb->instanceId : ra->instanceId, swapped ? ra->instanceId : rb->instanceId};
                st = &PairFor(key);
                if (st->seen != now) {
                    // The pair's first points this step. Side "first" is the collider with the lower id.
                    ColliderRecord* first = swapped ? rb : ra;
                    ColliderRecord* second = swapped ? ra : rb;
                    // Entries of pairs that end are dropped after each report, so
                    // an entry seen at the last step is a pair that stays.
                    st->entered = st->seen == 0 || st->seen + 1 != now;
                    st->seen = now;
                    if (st->entered) entered_.push_back(st);
                    st->trigger = trigger;
                    st->active = awake;
                    if (st->entered) {
                        st->a = first->ref;
                        st->b = second->ref;
                        st->forA.collider_ = second->ref;
                        st->forB.collider_ = first->ref;
                    }
                    Keep(st->forA.rigidbody_, second->body ? &second->body->ref : nullptr);
                    Keep(st->forB.rigidbody_, first->body ? &first->body->ref : nullptr);
                    for (Collision* c : {&st->forA, &st->forB}) {
                        c->relativeVelocity = Vector3::zero();
                        c->impulse = Vector3::zero();
                        c->contacts.clear();
                    }
                    // Most touching pairs (bones on the ground, crates on crates)
                    // have nobody listening: their points are not built.
                    st->points = !trigger && (HearsCollisions(*first) || HearsCollisions(*second));
                }
            }
            st->active = st->active || awake;
            if (st->points) AddPoint(*st, *wa, *wb, pt, swapped);
            else if (onePair) break;
        }
    }
}

void PhysicsWorld::FillPoints(PairState& st) {
    if (st.points || st.trigger) return;
    st.points = true;
    const Collider* first = st.a.get();
    const Collider* second = st.b.get();
    if (!first || !second) return;
    // The manifolds are as the step left them: the same points, in the same
    // order, as gathering them at once would have given.
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const WorldObject* wa = ObjectOf(m->getBody0());
        const WorldObject* wb = ObjectOf(m->getBody1());
        if (!wa || !wb || wa->trigger || wb->trigger) continue;
        const int n = m->getNumContacts();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            const ColliderRecord* ra = ColliderAt(*wa, pt.m_index0);
            const ColliderRecord* rb = ColliderAt(*wb, pt.m_index1);
            if (!ra || !rb) continue;
            const Collider* ca = ra->ref.get();
            const Collider* cb = rb->ref.get();
            if (ca == first && cb == second) AddPoint(st, *wa, *wb, pt, false);
            else if (ca == second && cb == first) AddPoint(st, *wa, *wb, pt, true);
        }
    }
}

void PhysicsWorld::DeliverContacts() {
    std::vector<ContactEvent>& events = contactEvents_;
    std::vector<ContactEvent>& exits = exitEvents_;
    events.clear();
    exits.clear();
    // Pairs in key order: those that began or stayed, then those that ended.
    // The map held the pairs of the last step, in the order kept from its
    // report; this step's new pairs (a few) are sorted and merged in.
    auto Touching = [&events](PairState& st) {
        if (st.entered) {
            events.push_back({static_cast<int>(Phase::Enter), &st});
        } else if (st.active) {
            events.push_back({static_cast<int>(Phase::Stay), &st});
        }
    };
    std::sort(entered_.begin(), entered_.end(), [](const PairState* x, const PairState* y) { return x->key < y->key; });
    reordered_.clear();
    ended_.clear();
    auto Stays = [&](PairState* st) {
        Touching(*st);
        reordered_.push_back(st);
    };
    std::size_t next = 0;
    for (PairState* kept : ordered_) {
        for (; next < entered_.size() && entered_[next]->key < kept->key; ++next) Stays(entered_[next]);
        if (kept->seen == stepCount_) {
            Stays(kept);
        } else {
            ended_.push_back(kept);
            if (Alive(kept->a.get()) && Alive(kept->b.get())) exits.push_back({static_cast<int>(Phase::Exit), kept});
        }
    }
    for (; next < entered_.size(); ++next) Stays(entered_[next]);
    ordered_.swap(reordered_);
    events.insert(events.end(), exits.begin(), exits.end());
    std::vector<Behaviour*>& receivers = contactReceivers_;
    // Most reports have nobody to hear them (bones passing through zones):
    // they are skipped without walking the listeners' components.
    auto Heard = [this](const Ref<Collider>& side, Hook hook) {
        const Collider* c = side.get();
        return c && (ListenedHooks(*c) & HookBit(hook)) != 0;
    };
    for (const ContactEvent& ev : events) {
        const Phase phase = static_cast<Phase>(ev.phase);
        PairState& st = *ev.state;
        if (st.trigger) {
            const Hook hook = TriggerHook(phase);
            auto call = [&](const Ref<Collider>& other) {
                return [&, hook](Behaviour& b) {
                    Collider& o = *other.get();
                    if (hook == Hook::OnTriggerEnter) b.OnTriggerEnter(o);
                    else if (hook == Hook::OnTriggerStay) b.OnTriggerStay(o);
                    else b.OnTriggerExit(o);
                };
            };
            if (Heard(st.a, hook)) Notify(st.a, st.b, hook, receivers, listenerEpoch_, call(st.b));
            if (Heard(st.b, hook)) Notify(st.b, st.a, hook, receivers, listenerEpoch_, call(st.a));
        } else {
            const Hook hook = CollisionHook(phase);
            // A pair gathered without points gets them once someone hears its
            // enter or stay (a listener added since the step began).
            auto call = [&](const Collision& c) {
                return [this, &st, &c, hook](Behaviour& b) {
                    if (hook != Hook::OnCollisionExit) FillPoints(st);
                    if (hook == Hook::OnCollisionEnter) b.OnCollisionEnter(c);
                    else if (hook == Hook::OnCollisionStay) b.OnCollisionStay(c);
                    else b.OnCollisionExit(c);
                };
            };
            if (Heard(st.a, hook)) Notify(st.a, st.b, hook, receivers, listenerEpoch_, call(st.forA));
            if (Heard(st.b, hook)) Notify(st.b, st.a, hook, receivers, listenerEpoch_, call(st.forB));
        }
    }
    DropEndedPairs();
}

}  // namespace engine
