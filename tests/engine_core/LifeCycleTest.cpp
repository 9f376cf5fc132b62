/*
 * Pins down when and in which order the engine calls a behaviour's life-cycle methods, and how
 * objects are searched, destroyed and arranged in the transform tree. Tests build objects, advance
 * frames with Step and compare the recorded calls with an exact list. Awake, OnEnable and
 * OnDisable follow directly from adding, activating or moving an object, while Start, the updates
 * and destruction need a Step. The order in which objects are created matters, because it sets the
 * order of their updates.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;
using coretest::Events;
using coretest::Recorder;
using Strings = std::vector<std::string>;

namespace {

class LifeCycle : public ::testing::Test {
protected:
    // The event list is shared by the whole process, so calls left over from an earlier test are
    // dropped first.
    void SetUp() override { Events().clear(); }
    // Returns the calls made since the last Take and empties the list, so each comparison covers
    // just the steps in between.
    Strings Take() {
        Strings out = Events();
        Events().clear();
        return out;
    }
    Engine engine;
};

TEST_F(LifeCycle, ActiveObjectRunsTheWholeCycleInOrder) {
    GameObject* go = GameObject::Create("A");
    Ref<Recorder> rec = go->AddComponent<Recorder>();
    // No Step has run yet: Awake and OnEnable happen inside AddComponent, and Start waits for the
    // first frame.
    EXPECT_EQ(Take(), (Strings{"A.Awake", "A.OnEnable"}));

    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Strings{"A.Start", "A.Update", "A.LateUpdate"}));
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Strings{"A.Update", "A.LateUpdate"}));

    Object::Destroy(go);
    EXPECT_TRUE(rec) << "destruction waits for the end of the frame";
    // The raw pointer may still be used here, because the object exists until the next Step ends.
    EXPECT_TRUE(go->IsDestroyPending());
    engine.Step(0.1f);
    // An object waiting for destruction gets no more updates; the frame brings just its two
    // closing calls.
    EXPECT_EQ(Take(), (Strings{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(rec);
    EXPECT_TRUE(rec == nullptr);
    engine.Step(0.1f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifeCycle, InactiveObjectWaitsForActivation) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    engine.Step(0.1f);
    EXPECT_TRUE(Take().empty()) << "no Awake or updates under an inactive parent";
    // The child's own flag stays set; it is inactive only through its parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"C.Awake", "C.OnEnable"}));
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Strings{"C.Start", "C.Update", "C.LateUpdate"}));

    parent->SetActive(false);
    EXPECT_EQ(Take(), (Strings{"C.OnDisable"}));
    engine.Step(0.1f);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Strings{"C.OnEnable", "C.Update", "C.LateUpdate"})) << "Awake and Start only once";
}

TEST_F(LifeCycle, DisabledBehaviourIsAwokenButNotUpdated) {
    GameObject* go = GameObject::Create("A");
    // Without this, AddComponent would call Awake and OnEnable at once, before the behaviour could
    // be disabled.
    go->SetActive(false);
    auto* rec = go->AddComponent<Recorder>();
    rec->SetEnabled(false);
    go->SetActive(true);
    // Awake depends on the object being active, whereas OnEnable, Start and Update also need the
    // behaviour to be enabled.
    EXPECT_EQ(Take(), (Strings{"A.Awake"}));
    engine.Step(0.1f);
    EXPECT_TRUE(Take().empty()) << "no Start or Update while disabled";
    EXPECT_FALSE(rec->isActiveAndEnabled());

    rec->SetEnabled(true);
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Strings{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
    rec->SetEnabled(false);
    // Disabling twice must give one OnDisable.
    rec->SetEnabled(false);
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Strings{"A.OnDisable"}));
}

TEST_F(LifeCycle, NeverActivatedObjectIsDestroyedWithoutCallbacks) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    Ref<Recorder> rec = go->AddComponent<Recorder>();
    Ref<GameObject> ref = go;
    Object::Destroy(go);
    // No Awake ever ran, so no OnDisable or OnDestroy may follow, yet both references must turn
    // null.
    engine.Step(0.1f);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(rec);
    EXPECT_FALSE(ref);
}

TEST_F(LifeCycle, DestroyingAParentTakesItsChildrenAndSingleComponentsGoAlone) {
    GameObject* root = GameObject::Create("R");
    GameObject* kid = GameObject::Create("K", root->transform());
    root->AddComponent<Recorder>();
    Ref<Recorder> kidRec = kid->AddComponent<Recorder>();
    GameObject* other = GameObject::Create("O");
    Ref<Recorder> lone = other->AddComponent<Recorder>();
    engine.Step(0.1f);
    // Drops the start-up calls, so that the list below holds the destruction frame alone.
    Take();

    Object::Destroy(lone.Get());
    Object::Destroy(root);
    Object::Destroy(root);  // twice is harmless
    engine.Step(0.1f);
    Strings ev = Take();
    Strings tail(ev.end() - 6, ev.end());
    // The lone component was destroyed first but comes last: the object tree is taken down before
    // it. Within the tree, both OnDisable calls come before the first OnDestroy.
    EXPECT_EQ(tail, (Strings{"R.OnDisable", "K.OnDisable", "R.OnDestroy", "K.OnDestroy", "O.OnDisable", "O.OnDestroy"}));
    EXPECT_FALSE(kidRec);
    EXPECT_FALSE(lone);
    ASSERT_TRUE(IsAlive(other));
    EXPECT_EQ(other->GetComponent<Recorder>(), nullptr);
    // Destroying one component leaves its object alive, with its transform.
    EXPECT_NE(other->transform(), nullptr);
}

// Destroys another object from Update; adds a component from Update.
class Spawner : public Behaviour {
public:
    GameObject* victim = nullptr;
    // Clearing victim makes this happen once. The new Recorder is added while the engine is going
    // through its behaviours, so that list must cope with growing in the middle of a frame.
    void Update() override {
        if (victim) {
            Destroy(victim);
            victim = nullptr;
            gameObject()->AddComponent<Recorder>();
        }
    }
};

TEST_F(LifeCycle, ComponentAddedDuringUpdateStartsNextFrameAndDestroyIsDeferred) {
    GameObject* v = GameObject::Create("V");
    v->AddComponent<Recorder>();
    GameObject* s = GameObject::Create("S");
    s->AddComponent<Spawner>()->victim = v;
    engine.Step(0.1f);
    // V was created first, so it updates before the spawner destroys it; once
    // destroyed it gets no more updates and goes at the end of the frame.
    EXPECT_EQ(Take(), (Strings{"V.Awake", "V.OnEnable", "V.Start", "V.Update", "S.Awake", "S.OnEnable", "V.OnDisable",
                               "V.OnDestroy"}));
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Strings{"S.Start", "S.Update", "S.LateUpdate"}));
}

TEST_F(LifeCycle, ApplicationNotificationsReachActiveObjectsOnly) {
    GameObject::Create("A")->AddComponent<Recorder>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>();
    b->SetActive(false);
    // Drops the calls from the set-up, including B's OnDisable.
    Take();
    engine.SendApplicationPause(true);
    engine.SendApplicationFocus(false);
    // Quit notifies at once and sets the flag, without a Step.
    engine.Quit();
    EXPECT_EQ(Take(), (Strings{"A.Pause", "A.Blur", "A.Quit"}));
    EXPECT_TRUE(engine.quitRequested());
}

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifeCycle, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    coretest::LogCapture log;
    // The thrower is created first, so its exception comes before the recorder's turn. Finding
    // A.LateUpdate shows that the frame went on, into the next phase too.
    GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("A")->AddComponent<Recorder>();
    engine.Step(0.1f);
    EXPECT_TRUE(log.Contains("boom"));
    Strings ev = Take();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "A.LateUpdate"), ev.end());
}

TEST_F(LifeCycle, FindAndGetComponentsSeeActiveObjectsUnlessAsked) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    auto* r = leaf->AddComponent<Recorder>();
    leaf->SetTag("Player");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // The search upwards begins at the object itself, so it finds the leaf's own transform and not
    // Mid's.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), leaf->transform());
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("Leaf"), leaf);
    EXPECT_EQ(GameObject::FindWithTag("Player"), leaf);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);

    // Deactivating the middle object hides the leaf as well, although the leaf's own flag is
    // unchanged. Passing true includes inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
    EXPECT_TRUE(FindObjectsOfType<Recorder>().empty());
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 3u);
}

TEST(Transform, WorldValuesFollowTheParentChain) {
    Engine engine;
    GameObject* p = GameObject::Create("P");
    p->transform()->SetLocalPosition({10, 0, 0});
    p->transform()->SetLocalRotation(90);
    p->transform()->SetLocalScale({2, 2, 1});
    GameObject* c = GameObject::Create("C", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});

    // The local point (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by
    // (10, 0), which gives (10, 2). InverseTransformPoint undoes these steps in reverse.
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_NEAR(c->transform()->rotation(), 90, 1e-5);
    Vector3 back = p->transform()->InverseTransformPoint(w);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);

    // Re-parenting keeps the world position unless told otherwise.
    c->transform()->SetParent(nullptr);
    // Without a parent, local and world values are the same, so the local position becomes (10, 2)
    // and the scale takes over the parent's 2.
    EXPECT_NEAR(c->transform()->localPosition().x, 10, 1e-5);
    EXPECT_NEAR(c->transform()->localPosition().y, 2, 1e-5);
    EXPECT_NEAR(c->transform()->localScale().x, 2, 1e-5);
    // Passing false keeps the local values instead: local stays (10, 2), while the world position
    // moves to (6, 20).
    c->transform()->SetParent(p->transform(), false);
    EXPECT_NEAR(c->transform()->localPosition().x, 10, 1e-5);

    // A world position is turned into a local one: under this parent, the world origin is local
    // (0, 5).
    c->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(c->transform()->position().x, 0, 1e-4);
    EXPECT_NEAR(c->transform()->position().y, 0, 1e-4);

    GameObject* d = GameObject::Create("D", p->transform());
    EXPECT_EQ(d->transform()->GetSiblingIndex(), 1);
    d->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), d->transform());
    EXPECT_EQ(p->transform()->Find("C"), c->transform());

    coretest::LogCapture log;
    // D is a child of P, so this would close a loop; P must keep its null parent.
    p->transform()->SetParent(d->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr) << "a cycle is refused";
    EXPECT_TRUE(log.Contains("child of itself"));
}

TEST_F(LifeCycle, MovingUnderAnInactiveParentDeactivates) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    Take();
    a->transform()->SetParent(off->transform());
    // The calls come from SetParent itself; no Step is needed.
    EXPECT_EQ(Take(), (Strings{"A.OnDisable"}));
    a->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (Strings{"A.OnEnable"}));
}

// A transform subclass replaces the plain one and keeps the tree.
class WideTransform : public Transform {};

TEST(Transform, DerivedTransformReplacesThePlainOne) {
    Engine engine;
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C", p->transform());
    GameObject* k = GameObject::Create("K", c->transform());
    c->transform()->SetLocalPosition({3, 4, 0});
    // Adding the subclass swaps the transform, so links from the parent, from the child K and from
    // the object must all lead to the new one, and the local position must carry over.
    auto* wide = c->AddComponent<WideTransform>();
    EXPECT_EQ(c->transform(), wide);
    EXPECT_EQ(wide->parent(), p->transform());
    EXPECT_EQ(p->transform()->GetChild(0), wide);
    EXPECT_EQ(k->transform()->parent(), wide);
    EXPECT_EQ(wide->localPosition(), Vector3(3, 4, 0));
    engine.Step(0.1f);
    // WideTransform is itself a Transform, so a count of one means that the plain one is gone.
    EXPECT_EQ(c->GetComponents<Transform>().size(), 1u);
}

}  // namespace
