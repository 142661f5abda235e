// The cached world pose of transforms against the pose composed from the local
// values through every parent, after each kind of change to a primed hierarchy.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

// The uncached composition: every query walks up to the root.
Vector3 RefPoint(const Transform* t, Vector3 p) {
    for (; t; t = t->parent()) p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
    return p;
}
Vector3 RefVector(const Transform* t, Vector3 v) {
    for (; t; t = t->parent()) v = t->localRotation() * Vector3::Scale(t->localScale(), v);
    return v;
}
Vector3 RefPosition(const Transform* t) { return RefPoint(t->parent(), t->localPosition()); }
Quaternion RefRotation(const Transform* t) {
    Quaternion q = t->localRotation();
    for (const Transform* p = t->parent(); p; p = p->parent()) q = p->localRotation() * q;
    return q;
}
Vector3 RefScale(const Transform* t) {
    Vector3 s = t->localScale();
    for (const Transform* p = t->parent(); p; p = p->parent()) s = Vector3::Scale(p->localScale(), s);
    return s;
}
Matrix4x4 RefMatrix(const Transform* t) {
    Matrix4x4 m = Matrix4x4::identity();
    for (; t; t = t->parent()) m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    return m;
}
float SafeDiv(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }
std::vector<const Transform*> RootFirst(const Transform* t) {
    std::vector<const Transform*> chain;
    for (; t; t = t->parent()) chain.push_back(t);
    std::reverse(chain.begin(), chain.end());
    return chain;
}
Vector3 RefInversePoint(const Transform* t, Vector3 p, bool isPoint = true) {
    for (const Transform* c : RootFirst(t)) {
        const Vector3 s = c->localScale();
        Vector3 q = Quaternion::Inverse(c->localRotation()) * (isPoint ? p - c->localPosition() : p);
        p = {SafeDiv(q.x, s.x), SafeDiv(q.y, s.y), SafeDiv(q.z, s.z)};
    }
    return p;
}

float Tolerance(float reference) { return 1e-4f * std::max(1.0f, std::fabs(reference)); }

void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, Tolerance(want.x)) << what;
    EXPECT_NEAR(got.y, want.y, Tolerance(want.y)) << what;
    EXPECT_NEAR(got.z, want.z, Tolerance(want.z)) << what;
}
void ExpectSameRotation(const Quaternion& got, const Quaternion& want, const std::string& what) {
    EXPECT_GT(std::fabs(Quaternion::Dot(got.normalized(), want.normalized())), 1.0f - 1e-5f) << what;
}

void ExpectSameBits(const Vector3& got, const Vector3& want, const std::string& what) {
    EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z)
        << what << ": " << got.x << " " << got.y << " " << got.z << " against " << want.x << " " << want.y << " "
        << want.z;
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// A  (non-uniform scale)        F  (rotated, non-uniform scale)
// └ B  (rotated, non-uniform)   └ G
//   ├ C
//   │ └ D
//   └ E
struct Tree {
    std::map<char, Transform*> t;
    Transform* operator[](char name) const { return t.at(name); }

    Tree() {
        auto make = [this](char name, Transform* parent, Vector3 p, Vector3 euler, Vector3 s) {
            Transform* tr = GameObject::Create(std::string(1, name))->transform();
            tr->SetParent(parent, false);
            tr->SetLocalPosition(p);
            tr->SetLocalEulerAngles(euler);
            tr->SetLocalScale(s);
            t[name] = tr;
        };
        make('A', nullptr, {1, 2, 3}, {10, 20, 30}, {1, 2, 3});
        make('B', t['A'], {0, 1, 0}, {0, 45, 0}, {2, 1, 0.5f});
        make('C', t['B'], {1, 0, 1}, {30, 0, 0}, {1, 1, 1});
        make('D', t['C'], {0, 0, 2}, {0, 0, 60}, {0.5f, 0.5f, 0.5f});
        make('E', t['B'], {-1, 0, 0}, {0, 0, 0}, {1, 1, 1});
        make('F', nullptr, {5, 0, 0}, {0, 90, 0}, {3, 1, 1});
        make('G', t['F'], {0, 1, 0}, {0, 0, 0}, {1, 1, 1});
    }
    void Forget(char name) { t.erase(name); }

    // Every query of every transform against the uncached composition (which also fills the caches).
    void Check(const std::string& when) const {
        const Vector3 probe{0.3f, -1.2f, 2.5f};
        for (const auto& [name, tr] : t) {
            const std::string what = when + ": " + std::string(1, name);
            ExpectNear(tr->position(), RefPosition(tr), what + " position");
            ExpectSameRotation(tr->rotation(), RefRotation(tr), what + " rotation");
            ExpectNear(tr->lossyScale(), RefScale(tr), what + " lossyScale");
            const Matrix4x4 m = tr->localToWorldMatrix(), ref = RefMatrix(tr);
            for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], ref[i], Tolerance(ref[i])) << what << " matrix " << i;
            ExpectNear(tr->TransformPoint(probe), RefPoint(tr, probe), what + " TransformPoint");
            ExpectNear(tr->TransformVector(probe), RefVector(tr, probe), what + " TransformVector");
            ExpectNear(tr->TransformDirection(probe), RefRotation(tr) * probe, what + " TransformDirection");
            ExpectNear(tr->InverseTransformPoint(probe), RefInversePoint(tr, probe), what + " InverseTransformPoint");
            ExpectNear(tr->InverseTransformVector(probe), RefInversePoint(tr, probe, false),
                       what + " InverseTransformVector");
            if (std::fabs(ref.determinant()) > 1e-6f)
                ExpectNear(tr->worldToLocalMatrix().MultiplyPoint3x4(RefPoint(tr, probe)), probe,
                           what + " worldToLocalMatrix");
            // To the bit, whichever way the cache was filled (a refresh, a world
            // position written through): the parent's own queries of the local values.
            const Transform* parent = tr->parent();
            ExpectSameBits(tr->position(), parent ? parent->TransformPoint(tr->localPosition()) : tr->localPosition(),
                           what + " exact position");
            if (parent) {
                const Quaternion q = tr->rotation(), want = parent->rotation() * tr->localRotation();
                EXPECT_TRUE(q.x == want.x && q.y == want.y && q.z == want.z && q.w == want.w) << what << " exact rotation";
            }
        }
    }
    std::map<char, Pose> Poses() const {
        std::map<char, Pose> out;
        for (const auto& [name, tr] : t) out[name] = {tr->position(), tr->rotation()};
        return out;
    }
};

struct Case {
    const char* name;
    std::function<void(Tree&)> change;
    std::string kept;     // transforms whose world position and rotation stay
    std::string changed;  // transforms whose hasChanged is set (only these)
    std::function<void(Tree&)> verify = nullptr;
};

const Vector3 kTarget{3, -2, 7};
const Quaternion kTurn = Quaternion::Euler(15, 100, -20);

const Case kCases[] = {
    {"local position", [](Tree& t) { t['B']->SetLocalPosition({2, 0, 1}); }, "AFG", "B"},
    {"local rotation", [](Tree& t) { t['B']->SetLocalRotation(Quaternion::Euler(0, -30, 10)); }, "AFG", "B"},
    {"local scale", [](Tree& t) { t['B']->SetLocalScale({1, 3, 1}); }, "ABFG", "B"},
    {"zero local scale", [](Tree& t) { t['B']->SetLocalScale({0, 1, 1}); }, "ABFG", "B"},
    {"root moved", [](Tree& t) { t['A']->SetPosition({-4, 0, 2}); }, "FG", "A"},
    {"root turned and scaled",
     [](Tree& t) {
         t['A']->SetRotation(kTurn);
         t['A']->SetLocalScale({2, 2, 1});
     },
     "FG", "A"},
    {"world position below non-uniform parents", [](Tree& t) { t['C']->SetPosition(kTarget); }, "ABEFG", "C",
     [](Tree& t) { ExpectNear(t['C']->position(), kTarget, "C at its target"); }},
    {"world rotation", [](Tree& t) { t['C']->SetRotation(kTurn); }, "ABEFG", "C",
     [](Tree& t) { ExpectSameRotation(t['C']->rotation(), kTurn, "C turned"); }},
    {"world position and rotation", [](Tree& t) { t['D']->SetPositionAndRotation(kTarget, kTurn); }, "ABCEFG", "D",
     [](Tree& t) {
         ExpectNear(t['D']->position(), kTarget, "D at its target");
         ExpectSameRotation(t['D']->rotation(), kTurn, "D turned");
     }},
    {"reparent keeping the world pose", [](Tree& t) { t['C']->SetParent(t['F'], true); }, "ABCEFG", "C"},
    {"reparent keeping the local pose", [](Tree& t) { t['C']->SetParent(t['F'], false); }, "ABEFG", "C"},
    {"unparent keeping the world pose", [](Tree& t) { t['C']->SetParent(nullptr, true); }, "ABCEFG", "C"},
    {"unparent keeping the local pose", [](Tree& t) { t['C']->SetParent(nullptr, false); }, "ABEFG", "C",
     [](Tree& t) { ExpectNear(t['C']->position(), t['C']->localPosition(), "C at its local position"); }},
    {"a root moved below the deepest node", [](Tree& t) { t['F']->SetParent(t['D'], true); }, "ABCDEF", "F"},
    {"sibling order", [](Tree& t) { t['E']->SetAsFirstSibling(); }, "ABCDEFG", ""},
    {"detach children", [](Tree& t) { t['B']->DetachChildren(); }, "ABCEFG", "CE"},
    {"old parent destroyed after a move",
     [](Tree& t) {
         t['C']->SetParent(t['F'], true);
         DestroyImmediate(t['B']->gameObject());
         t.Forget('B');
         t.Forget('E');
         t['F']->SetLocalPosition({0, 0, -3});
     },
     "A", "CF"},
    {"parent destroyed", [](Tree& t) {
         DestroyImmediate(t['C']->gameObject());
         t.Forget('C');
         t.Forget('D');
     },
     "ABEFG", ""},
    {"translate in self and world space",
     [](Tree& t) {
         t['C']->Translate({1, 0, 0});
         t['C']->Translate({0, 1, 0}, Space::World);
     },
     "ABEFG", "C"},
    {"rotate in self and world space",
     [](Tree& t) {
         t['C']->Rotate({0, 30, 0});
         t['C']->Rotate({1, 0, 0}, 20, Space::World);
     },
     "ABEFG", "C"},
    {"look at", [](Tree& t) { t['C']->LookAt(*t['G']); }, "ABEFG", "C",
     [](Tree& t) {
         ExpectNear(t['C']->forward(), (t['G']->position() - t['C']->position()).normalized(), "C faces G");
     }},
    {"rotate around", [](Tree& t) { t['B']->RotateAround(t['A']->position(), Vector3::up(), 90); }, "AFG", "B"},
    {"an inactive subtree follows its parent",
     [](Tree& t) {
         t['B']->gameObject()->SetActive(false);
         t['A']->SetPosition({0, 5, 0});
     },
     "FG", "A"},
    // A value written again keeps what was cached; hasChanged is still set.
    {"the same values written again",
     [](Tree& t) {
         t['B']->SetLocalPosition(t['B']->localPosition());
         t['B']->SetLocalRotation(t['B']->localRotation());
         t['B']->SetLocalScale(t['B']->localScale());
         t['D']->SetPosition(t['D']->position());
         t['G']->SetPositionAndRotation(t['G']->position(), t['G']->rotation());
     },
     "ABCDEFG", "BDG"},
    {"world position and rotation, only the rotation new",
     [](Tree& t) { t['D']->SetPositionAndRotation(t['D']->position(), kTurn); }, "ABCEFG", "D",
     [](Tree& t) { ExpectSameRotation(t['D']->rotation(), kTurn, "D turned"); }},
    {"world position and rotation, only the position new",
     [](Tree& t) { t['C']->SetPositionAndRotation(kTarget, t['C']->rotation()); }, "ABEFG", "C",
     [](Tree& t) { ExpectNear(t['C']->position(), kTarget, "C at its target"); }},
    // The local matrix of a transform whose world pose was stale already.
    {"a parent moved, then the child's local values, then read",
     [](Tree& t) {
         t['A']->SetPosition({0, -3, 1});
         t['C']->SetLocalRotation(Quaternion::Euler(5, 6, 7));
         t['C']->SetLocalScale({2, 2, 2});
         (void)t['D']->position();
         t['C']->SetLocalPosition({0, 0, 4});
     },
     "FG", "AC"},
    {"a world position written through, then the parent turned",
     [](Tree& t) {
         t['C']->SetPosition(kTarget);
         t['B']->SetLocalRotation(Quaternion::Euler(0, 80, 0));
     },
     "AFG", "BC"},
    {"writes and reads interleaved",
     [](Tree& t) {
         t['B']->SetLocalPosition({0, 2, 0});
         (void)t['D']->position();
         t['A']->SetLocalPosition({1, 1, 1});
         (void)t['C']->InverseTransformPoint({1, 2, 3});
         t['B']->SetLocalRotation(Quaternion::Euler(0, 0, 45));
         (void)t['E']->rotation();
         t['C']->SetPosition(kTarget);
         t['B']->SetLocalScale({1, 1, 2});
     },
     "FG", "ABC"},
};

TEST(TransformCache, WorldPoseFollowsEveryKindOfChange) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Engine engine{EngineOptions{1, "", false}};
        Tree tree;
        tree.Check("before");  // every cache filled
        const auto before = tree.Poses();
        for (auto& [name, tr] : tree.t) tr->hasChanged = false;

        c.change(tree);

        tree.Check(c.name);
        for (char name : c.kept) {
            ExpectNear(tree[name]->position(), before.at(name).position, std::string("kept position of ") + name);
            ExpectSameRotation(tree[name]->rotation(), before.at(name).rotation,
                               std::string("kept rotation of ") + name);
        }
        for (const auto& [name, tr] : tree.t)
            EXPECT_EQ(tr->hasChanged, c.changed.find(name) != std::string::npos) << "hasChanged of " << name;
        if (c.verify) c.verify(tree);
    }
}

// What a reader of changeCount() keeps: the count and the world pose it read.
// A root is read through its local values (the same bits), which leaves its cache as it is.
struct Seen {
    std::uint32_t count = 0;
    std::vector<std::uint32_t> bits;  // position, rotation and lossy scale, bit for bit
};
Seen Read(const Transform* t) {
    Seen seen;
    seen.count = t->changeCount();
    const bool root = t->parent() == nullptr;
    const Vector3 p = root ? t->localPosition() : t->position(), s = root ? t->localScale() : t->lossyScale();
    const Quaternion q = root ? t->localRotation() : t->rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) seen.bits.push_back(std::bit_cast<std::uint32_t>(f));
    return seen;
}

// After every kind of change, a transform whose count did not move has the
// world pose it had, to the bit; one whose pose moved has a new count.
TEST(TransformCache, AnUnchangedCountMeansAnUnchangedPose) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Engine engine{EngineOptions{1, "", false}};
        Tree tree;
        std::map<char, Seen> before;
        for (const auto& [name, tr] : tree.t) before[name] = Read(tr);
        c.change(tree);
        for (const auto& [name, tr] : tree.t) {
            const Seen now = Read(tr);
            if (now.count == before.at(name).count) {
                EXPECT_EQ(now.bits, before.at(name).bits) << name << " moved without counting";
            }
        }
    }
}

// Writes and reads in a random order over the tree, each transform read now and
// then: whenever its count is the one of its last read, so is its pose. Parents'
// changes meet children whose caches are stale already, fresh, or written through.
TEST(TransformCache, ACountReadWithThePoseHoldsThroughInterleavedWrites) {
    Engine engine{EngineOptions{1, "", false}};
    Tree tree;
    const std::string names = "ABCDEFG";
    std::map<char, Seen> last;
    for (char n : names) last[n] = Read(tree[n]);
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    const auto value = [&next]() { return static_cast<float>(next(200)) / 20.0f - 5.0f; };
    int moved = 0;
    for (int i = 0; i < 3000; ++i) {
        Transform* t = tree[names[next(7)]];
        const Vector3 v{value(), value(), value()};
        switch (next(10)) {
            case 0: t->SetLocalPosition(v); break;
            case 1: t->SetPosition(v); break;
            case 2: t->SetLocalRotation(Quaternion::Euler(v * 30.0f)); break;
            case 3: t->SetRotation(Quaternion::Euler(v * 30.0f)); break;
            case 4: t->Rotate(v, 25, Space::World); break;
            case 5: t->SetLocalScale(Vector3{1.0f + 0.1f * v.x, 1, 1}); break;
            case 6: {
                Transform* p = tree[names[next(7)]];
                t->SetParent(p == t || p->IsChildOf(t) ? nullptr : p, next(2) == 0);
                break;
            }
            case 7: t->SetLocalPosition(t->localPosition()); break;  // the same again: need not count
            default: {
                const char n = names[next(7)];
                const Seen now = Read(tree[n]);
                if (now.count == last[n].count) {
                    ASSERT_EQ(now.bits, last[n].bits) << n << " moved without counting at write " << i;
                } else {
                    ++moved;
                }
                last[n] = now;
            }
        }
    }
    EXPECT_GT(moved, 100);
}

// A root's collider is synced through its local values, so its cache may stay
// stale: every write that changes its pose or its parent counts all the same.
TEST(TransformCache, WritesCountOnATransformWhoseCacheIsStale) {
    struct Row {
        const char* name;
        void (*write)(Transform& self, Transform& other);
    };
    const Row rows[] = {
        {"local position", [](Transform& t, Transform&) { t.SetLocalPosition({0, 2, 0}); }},
        {"local rotation", [](Transform& t, Transform&) { t.SetLocalRotation(kTurn); }},
        {"local scale", [](Transform& t, Transform&) { t.SetLocalScale({1, 2, 1}); }},
        {"world position", [](Transform& t, Transform&) { t.SetPosition(kTarget); }},
        {"world rotation", [](Transform& t, Transform&) { t.SetRotation(kTurn); }},
        {"turned in world space", [](Transform& t, Transform&) { t.Rotate({0, 1, 0}, 30, Space::World); }},
        {"a parent, local pose kept", [](Transform& t, Transform& other) { t.SetParent(&other, false); }},
        {"a parent, world pose kept", [](Transform& t, Transform& other) { t.SetParent(&other, true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine engine{EngineOptions{1, "", false}};
        Transform* self = GameObject::Create("S")->transform();
        Transform* other = GameObject::Create("O")->transform();
        other->SetPosition({5, 0, 0});
        self->SetLocalPosition({1, 0, 0});  // stale, and not read since
        const std::uint32_t count = self->changeCount();
        row.write(*self, *other);
        EXPECT_NE(self->changeCount(), count);
    }
}

// Objects freed and created again reuse the slots of their transforms: a new one
// starts at its own pose, whatever the freed one had cached.
TEST(TransformCache, ReusedObjectsStartFromTheirOwnPose) {
    Engine engine{EngineOptions{1, "", false}};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto* parent = GameObject::Create("P")->transform();
        auto* child = GameObject::Create("C")->transform();
        EXPECT_EQ(child->position(), Vector3::zero());
        EXPECT_EQ(child->lossyScale(), Vector3::one());
        child->SetParent(parent, false);
        parent->SetPosition({10.0f * static_cast<float>(round + 1), 0, 0});
        parent->SetLocalScale({2, 2, 2});
        child->SetLocalPosition({0, 1, 0});
        ExpectNear(child->position(), RefPosition(child), "child");
        ExpectNear(child->lossyScale(), {2, 2, 2}, "child scale");
        DestroyImmediate(parent->gameObject());
        engine.Tick(0.02f);
    }
}

// The engine's pooling pattern: parked inactive below a holder, taken out and placed again.
TEST(TransformCache, PooledObjectTakenOutAndPlaced) {
    Engine engine{EngineOptions{1, "", false}};
    auto* holder = GameObject::Create("Pool")->transform();
    holder->SetPosition({100, 0, 0});
    holder->SetLocalScale({0.5f, 0.5f, 0.5f});
    auto* item = GameObject::Create("Item")->transform();
    item->SetPosition({1, 2, 3});
    (void)item->position();
    item->gameObject()->SetActive(false);
    item->SetParent(holder, false);
    ExpectNear(item->position(), {100.5f, 1, 1.5f}, "parked");
    item->SetParent(nullptr, false);
    item->SetPositionAndRotation({-5, 0, 5}, kTurn);
    item->gameObject()->SetActive(true);
    ExpectNear(item->position(), {-5, 0, 5}, "placed");
    ExpectSameRotation(item->rotation(), kTurn, "placed");
    ExpectNear(item->lossyScale(), Vector3::one(), "placed");
}

// Writes in world space that read the world rotation first give the same bits
// whether the cache was brought up to date before them or not.
TEST(TransformCache, WorldRotationWritesGiveTheSameBitsWithOrWithoutAFreshCache) {
    struct Row {
        const char* name;
        void (*stale)(Transform& parent, Transform& self);  // what leaves the cache stale
        void (*write)(Transform& self);
    };
    const auto parentTurned = [](Transform& parent, Transform&) { parent.SetLocalRotation(Quaternion::Euler(3, 70, -9)); };
    const auto selfTurned = [](Transform&, Transform& self) { self.SetLocalRotation(Quaternion::Euler(-11, 4, 33)); };
    const auto rotateEuler = [](Transform& self) { self.Rotate({0, 17, 5}, Space::World); };
    const auto rotateAxis = [](Transform& self) { self.Rotate({1, 2, 0}, 41, Space::World); };
    const auto rotateAround = [](Transform& self) { self.RotateAround({2, 0, -1}, Vector3::up(), 23); };
    const Row rows[] = {
        {"euler, parent turned", parentTurned, rotateEuler},  {"euler, own turn", selfTurned, rotateEuler},
        {"axis, parent turned", parentTurned, rotateAxis},    {"axis, own turn", selfTurned, rotateAxis},
        {"around, parent turned", parentTurned, rotateAround}, {"around, own turn", selfTurned, rotateAround},
    };
    const auto bits = [](const Quaternion& q) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
                                          std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine engine{EngineOptions{1, "", false}};
        std::vector<Quaternion> results;
        std::vector<Vector3> positions;
        for (bool readFirst : {true, false}) {
            auto* parent = GameObject::Create("P")->transform();
            auto* self = GameObject::Create("S")->transform();
            self->SetParent(parent, false);
            parent->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 20, 30));
            parent->SetLocalScale({2, 1, 0.5f});
            self->SetLocalPosition({0, 1, 4});
            (void)self->position();
            row.stale(*parent, *self);
            if (readFirst) (void)self->rotation();
            row.write(*self);
            results.push_back(self->localRotation());
            positions.push_back(self->localPosition());
            ExpectSameRotation(self->rotation(), RefRotation(self), "world rotation");
        }
        EXPECT_EQ(bits(results[0]), bits(results[1]));
        EXPECT_EQ(positions[0], positions[1]);
    }
}

// Each level's world matrix is its parent's applied to its local TRS: for every
// entry the three products summed left to right (the translation adding the
// parent's last), the bottom row 0 0 0 1, to the bit; its world rotation is the
// parent's times its local one, signed zeros and all. Signed zeros, negative and
// zero scales and large offsets included: any other order of the sums, or a
// bottom row worked out rather than set, shows in some bit.
TEST(TransformCache, WorldMatricesAndRotationsAreTheParentsAppliedToTheLocalPoseToTheBit) {
    struct Level {
        Vector3 position, euler, scale;
    };
    const Level levels[] = {
        {{1, 2, 3}, {10, 20, 30}, {1, 2, 3}},
        {{-0.0f, 1, 0}, {0, 45, 0}, {2, -1, 0.5f}},
        {{1e6f, -3e-4f, 7}, {-90, 0, 180}, {1, 1, 1}},
        {{0, 0, 2}, {0, 0, 60}, {0, 0.5f, -0.0f}},
        {{0.1f, 0.2f, 0.3f}, {33, -71, 12.5f}, {-3, -3, -3}},
        {{-5, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1.3f, -2.7f, 0.9f}, {37.3f, 11.7f, 59.1f}, {1.3f, 0.7f, 2.9f}},
        {{-0.37f, 4.1f, 2.2f}, {-23.9f, 141.3f, -7.7f}, {0.3f, 1.9f, 1.1f}},
        {{6.6f, 0.01f, -1.7f}, {77.7f, -33.3f, 19.9f}, {2.3f, 0.9f, 0.6f}},
    };
    const auto bits = [](const Matrix4x4& m) {
        std::vector<std::uint32_t> out;
        for (int i = 0; i < 16; ++i) out.push_back(std::bit_cast<std::uint32_t>(m[i]));
        return out;
    };
    Engine engine{EngineOptions{1, "", false}};
    std::vector<Transform*> chain;
    for (const Level& l : levels) {
        Transform* t = GameObject::Create("level")->transform();
        t->SetParent(chain.empty() ? nullptr : chain.back(), false);
        t->SetLocalPosition(l.position);
        t->SetLocalEulerAngles(l.euler);
        t->SetLocalScale(l.scale);
        chain.push_back(t);
    }
    // Read from the deepest, so that the parents' matrices are filled by the children's refresh.
    const Matrix4x4 deepest = chain.back()->localToWorldMatrix();
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const Transform* t = chain[i];
        const Matrix4x4 a = t->parent()->localToWorldMatrix();
        const Matrix4x4 b = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
        Matrix4x4 want = Matrix4x4::identity();
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) {
                const float sum = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col);
                want(row, col) = col == 3 ? sum + a(row, 3) : sum;
            }
        EXPECT_EQ(bits(t->localToWorldMatrix()), bits(want)) << "level " << i;
        const Quaternion q = t->rotation(), r = t->parent()->rotation() * t->localRotation();
        EXPECT_EQ(std::memcmp(&q, &r, sizeof q), 0) << "level " << i << " rotation";
    }
    EXPECT_EQ(bits(deepest), bits(chain.back()->localToWorldMatrix()));

    // Zero components whose signs decide that of the product's x: -0.
    Transform* turned = GameObject::Create("turned")->transform();
    turned->SetLocalRotation({-0.0f, 0.0f, 0.0f, 1.0f});
    Transform* child = GameObject::Create("child")->transform();
    child->SetParent(turned, false);
    child->SetLocalRotation({-0.0f, 0.6f, -0.0f, 0.8f});
    const Quaternion q = child->rotation(), r = turned->rotation() * child->localRotation();
    EXPECT_TRUE(std::signbit(r.x));
    EXPECT_EQ(std::memcmp(&q, &r, sizeof q), 0) << "signed zeros";
}

}  // namespace
