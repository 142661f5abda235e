/*
 * Builds objects that carry numbered components and checks that looking them up by class, base
 * class or interface gives the right ones in the order they were added. Ids and First turn what
 * was found into plain ints, so one comparison covers both which components came back and in what
 * order. Two tables of cases run on objects from Build: one asks after a change, the other asks
 * both before and after it. Further tests cover parent and child searches, casts, questions asked
 * during destruction, and clients on several threads. Each test needs its engine, or the harness,
 * before it creates objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/testing/ClientHarness.h"

using namespace engine;

namespace {

// Interfaces sit at non-zero offsets inside their components, so a look-up
// that returned the component's address unadjusted would call the wrong
// table: Which() tells whose part was found.
struct IWho {
    virtual ~IWho() = default;
    virtual int Which() const = 0;
};
struct ISecond {
    virtual ~ISecond() = default;
    virtual int Second() const = 0;
};

class Base : public Behaviour, public IWho {
public:
    explicit Base(int id) : id(id) {}
    int Which() const override { return id; }
    int id;
};
// Has the inherited constructor and no code of its own: a look-up for Base must accept it although
// its exact class is another one.
class Derived : public Base {
public:
    using Base::Base;
};
// Implements IWho without being a Base, so asking for Base gives {1, 2} while asking for IWho also
// gives 3.
class Both : public Behaviour, public ISecond, public IWho {
public:
    explicit Both(int id) : id(id) {}
    int Which() const override { return id; }
    // Ten times the id, so an answer reached through ISecond (30) cannot be mistaken for one
    // reached through IWho (3).
    int Second() const override { return id * 10; }
    int id;
};
// Not a Behaviour: has no enabled switch, still found.
class Part : public Component, public IWho {
public:
    explicit Part(int id) : id(id) {}
    int Which() const override { return id; }
    int id;
};
class Sealed final : public Behaviour, public IWho {
public:
    explicit Sealed(int id) : id(id) {}
    int Which() const override { return id; }
    int id;
};
// Build does not add one, so asking for it is a miss until a test adds it.
class Unused : public Behaviour {};
// Asks for itself while being destroyed: a destroying component is skipped.
class LooksAtItself : public Behaviour {
public:
    // Points at a bool of the test, because the component is gone when the result is read. It must
    // be set before destruction: OnDestroy writes through it unchecked.
    bool* foundSelf = nullptr;
    void OnDestroy() override { *foundSelf = GetComponent<LooksAtItself>() != nullptr; }
};

class AsksWhenDestroyed : public Behaviour {
public:
    // Must be set before the object is destroyed; calling an empty std::function throws.
    std::function<void()> ask;
    void OnDestroy() override { ask(); }
};

// ISecond has no Which(), so the call is chosen at compile time; with a plain if, both branches
// would have to compile for every T. Behaviour and Component have neither call, which is why their
// cases below use lambdas of their own.
template <class T>
std::vector<int> Ids(const std::vector<T*>& found) {
    std::vector<int> out;
    for (T* t : found) {
        if constexpr (std::is_same_v<T, ISecond>) out.push_back(t->Second());
        else out.push_back(t->Which());
    }
    return out;
}
// A miss becomes an empty list, so found and not found are compared in the same way.
template <class T>
std::vector<int> First(const GameObject* go) {
    T* t = go->GetComponent<T>();
    if (!t) return {};
    if constexpr (std::is_same_v<T, ISecond>) return {t->Second()};
    else return {t->Which()};
}

// Plain pointers that own nothing: once a test destroys a component, its pointer here must not be
// followed.
struct Sample {
    GameObject* go;
    Base* base;       // 1
    Derived* derived;  // 2, disabled
    Both* both;        // 3
    Part* part;        // 4
    Sealed* sealed;    // 5
};

// Ids rise in the order of adding, so an expected list in component order is also ascending. With
// the transform the object has six components.
Sample Build(const char* name) {
    Sample o{};
    o.go = GameObject::Create(name);
    o.base = o.go->AddComponent<Base>(1);
    o.derived = o.go->AddComponent<Derived>(2);
    // Disabled before anything is asked, so each 2 in an expected list shows that the enabled
    // switch does not filter look-ups.
    o.derived->SetEnabled(false);
    o.both = o.go->AddComponent<Both>(3);
    o.part = o.go->AddComponent<Part>(4);
    o.sealed = o.go->AddComponent<Sealed>(5);
    return o;
}

struct Case {
    std::string what;
    std::function<void(Sample&)> before;  // changes to the object first
    std::function<std::vector<int>(const GameObject*)> query;
    std::vector<int> expected;
};

TEST(ComponentLookup, FindsByClassBasesAndInterfacesInComponentOrder) {
    const auto none = [](Sample&) {};
    const auto destroyBase = [](Sample& o) { DestroyImmediate(o.base); };
    const auto destroyBoth = [](Sample& o) { DestroyImmediate(o.both); };
    const auto deactivate = [](Sample& o) { o.go->SetActive(false); };
    const std::vector<Case> cases = {
        {"a base class: the first of its subclasses", none, First<Base>, {1}},
        {"every component of a base class, disabled ones too", none,
         [](const GameObject* g) { return Ids(g->GetComponents<Base>()); }, {1, 2}},
        {"a subclass only", none, First<Derived>, {2}},
        {"an interface of several classes, at the right part of each", none,
         [](const GameObject* g) { return Ids(g->GetComponents<IWho>()); }, {1, 2, 3, 4, 5}},
        {"a second interface", none, First<ISecond>, {30}},
        {"a final class", none, First<Sealed>, {5}},
        {"a class nothing here is", none, [](const GameObject* g) {
             // The count comes first, then the value: a hit would give {0}, a miss gives {}.
             return std::vector<int>(g->GetComponent<Unused>() ? 1 : 0, 0);
         }, {}},
        {"destroyed: skipped, the next in order found", destroyBase, First<Base>, {2}},
        {"destroyed: left out of the interface list", destroyBoth,
         [](const GameObject* g) { return Ids(g->GetComponents<IWho>()); }, {1, 2, 4, 5}},
        {"destroyed: an interface only it had", destroyBoth, First<ISecond>, {}},
        {"inactive object: still found", deactivate,
         [](const GameObject* g) { return Ids(g->GetComponents<IWho>()); }, {1, 2, 3, 4, 5}},
        {"Behaviour: the first one", none, [](const GameObject* g) {
             auto* b = g->GetComponent<Behaviour>();
             // Behaviour has no Which(), so the cast crosses over to the IWho part. It would give
             // null for a Behaviour without that interface; those added by Build have it.
             return std::vector<int>{dynamic_cast<IWho*>(b)->Which()};
         }, {1}},
        {"Behaviours: not the transform nor plain components", none, [](const GameObject* g) {
             std::vector<int> out;
             for (Behaviour* b : g->GetComponents<Behaviour>()) out.push_back(dynamic_cast<IWho*>(b)->Which());
             return out;
         }, {1, 2, 3, 5}},
        {"Component: all, the transform first", none, [](const GameObject* g) {
             auto all = g->GetComponents<Component>();
             return std::vector<int>{static_cast<int>(all.size()), all[0] == g->transform() ? 1 : 0};
         }, {6, 1}},
    };
    Engine engine{EngineOptions{1, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, since the change may have destroyed parts of the last one.
        Sample o = Build(c.what.c_str());
        c.before(o);
        EXPECT_EQ(c.query(o.go), c.expected);
        // The cached answer is the same the second time.
        EXPECT_EQ(c.query(o.go), c.expected);
    }
}

// An object remembers its latest answers: each must follow the changes made
// after it was given (components added, destroyed, taken out of the list).
TEST(ComponentLookup, AnswersFollowChangesMadeAfterThem) {
    struct Change {
        std::string what;
        std::function<std::vector<int>(const GameObject*)> query;
        std::function<void(Sample&)> change;
        std::vector<int> before, after;
    };
    // One element of 9 for a hit, an empty list for a miss.
    const auto unused = [](const GameObject* g) { return std::vector<int>(g->GetComponent<Unused>() ? 1 : 0, 9); };
    const std::vector<Change> changes = {
        {"the one found destroyed", First<Base>, [](Sample& o) { DestroyImmediate(o.base); }, {1}, {2}},
        {"the only one destroyed", First<ISecond>, [](Sample& o) { DestroyImmediate(o.both); }, {30}, {}},
        {"none, then one added", unused, [](Sample& o) { o.go->AddComponent<Unused>(); }, {}, {9}},
        {"one before it taken out of the list", First<Derived>, [](Sample& o) { DestroyImmediate(o.base); },
         {2}, {2}},
        {"several before it taken out", First<Part>,
         [](Sample& o) {
             // Part stands at position 4, counting the transform as 0, and moves to 2 once these
             // two are gone. An answer kept as a bare position would then point past the four that
             // are left.
             DestroyImmediate(o.base);
             DestroyImmediate(o.both);
         },
         {4}, {4}},
        {"the one found destroyed and another added", First<IWho>,
         [](Sample& o) {
             DestroyImmediate(o.base);
             // Added at the end of the list, so the first IWho is now the disabled Derived with id
             // 2, not this one with id 7.
             o.go->AddComponent<Base>(7);
         },
         {1}, {2}},
    };
    Engine engine{EngineOptions{1, "", false}};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Sample o = Build(c.what.c_str());
        EXPECT_EQ(c.query(o.go), c.before);
        c.change(o);
        EXPECT_EQ(c.query(o.go), c.after);
    }
    // More classes asked of one object than it remembers, in turns: every answer stays right.
    Sample o = Build("many");
    // Later rounds ask again for classes whose answers the others may have pushed out, and a miss
    // (Unused) takes its turn among the hits.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(First<Base>(o.go), std::vector<int>{1});
        EXPECT_EQ(First<Derived>(o.go), std::vector<int>{2});
        EXPECT_EQ(First<ISecond>(o.go), std::vector<int>{30});
        EXPECT_EQ(First<Part>(o.go), std::vector<int>{4});
        EXPECT_EQ(unused(o.go), std::vector<int>{});
        EXPECT_EQ(First<IWho>(o.go), std::vector<int>{1});
        EXPECT_EQ(First<Both>(o.go), std::vector<int>{3});
    }
}

TEST(ComponentLookup, TryGetAndHierarchySearchesUseTheSameIndex) {
    Engine engine{EngineOptions{1, "", false}};
    Sample parent = Build("parent");
    Sample child = Build("child");
    child.go->transform()->SetParent(parent.go->transform());
    // Leaves the child without an ISecond, so a 30 found from it can only come from the parent.
    DestroyImmediate(child.both);

    ISecond* second = nullptr;
    EXPECT_TRUE(parent.go->TryGetComponent(second));
    EXPECT_EQ(second->Second(), 30);
    EXPECT_FALSE(child.go->TryGetComponent(second));
    // The call on the parent left a valid pointer here, so this shows that a miss resets it to
    // null.
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(child.base->GetComponentInParent<ISecond>()->Second(), 30);
    EXPECT_EQ(Ids(parent.go->GetComponentsInChildren<ISecond>()), (std::vector<int>{30}));
    // The parent's components come first, then the child's, which lack 3.
    EXPECT_EQ(Ids(parent.go->GetComponentsInChildren<IWho>()), (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 4, 5}));
    // Going through Component* hides the static class, so the cast has to work from what the
    // object really is.
    EXPECT_EQ(ComponentCast<IWho>(static_cast<Component*>(parent.part))->Which(), 4);
    EXPECT_EQ(ComponentCast<Sealed>(static_cast<Component*>(parent.part)), nullptr);
    EXPECT_EQ(ComponentCast<Behaviour>(static_cast<Component*>(parent.part)), nullptr);
}

// Its object destroyed: every part is still in the list while the hooks run,
// and an answer given before is not handed out again.
TEST(ComponentLookup, AnAnswerGivenBeforeTheObjectIsDestroyedIsNotReused) {
    Engine engine{EngineOptions{1, "", false}};
    Sample o = Build("x");
    // Starts as a value no query gives: ending empty proves both that the hook ran and that it
    // found nothing.
    std::vector<int> seen{-1};
    o.go->AddComponent<AsksWhenDestroyed>()->ask = [&] { seen = First<Base>(o.go); };
    // Gives the object an answer to remember; without this step the hook's question would be its
    // first for Base.
    EXPECT_EQ(First<Base>(o.go), std::vector<int>{1});
    DestroyImmediate(o.go);
    EXPECT_EQ(seen, std::vector<int>{});
}

TEST(ComponentLookup, AComponentBeingDestroyedDoesNotFindItself) {
    Engine engine{EngineOptions{1, "", false}};
    auto* go = GameObject::Create("x");
    // Starts true, so it turns false only if OnDestroy ran and the look-up missed.
    bool foundSelf = true;
    go->AddComponent<LooksAtItself>()->foundSelf = &foundSelf;
    DestroyImmediate(go);
    EXPECT_FALSE(foundSelf);
}

// Each client thread keeps its own table; the ids are shared.
TEST(ComponentLookup, ClientsOnTheirOwnThreadsAgree) {
    ClientHarness harness(3);
    std::vector<std::vector<int>> seen(3);
    harness.RunAll([&](int i, Engine&) {
        Sample o = Build("x");
        if (i == 1) DestroyImmediate(o.base);
        // Each client writes just its own element of a vector sized beforehand, so the threads
        // need no lock.
        seen[i] = Ids(o.go->GetComponents<IWho>());
    });
    EXPECT_EQ(seen[0], (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(seen[1], (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(seen[2], seen[0]);
}

}  // namespace
