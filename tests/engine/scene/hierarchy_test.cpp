/*
 * Checks the scene tree: searches by component type, path and name, sibling order, parenting, and
 * poses that pass from parent to child. Searches walk the tree depth first in sibling order, so
 * moving an object changes the order of results. SetParent either keeps the world pose by working
 * out new local values, or keeps the local values and lets the object move. It also carries the
 * whole subtree into the new parent's active state and scene.
 */
#include "scene_fixture.h"

namespace keg::test {
namespace {

using Hierarchy = SceneTest;

class Marker : public Component {
 public:
  explicit Marker(std::string label) : label(std::move(label)) {}
  std::string label;
};

// Joins the labels with spaces, so that one string comparison checks both what was found and in
// which order.
std::string Labels(const std::vector<Marker*>& found) {
  std::string out;
  for (Marker* m : found) out += (out.empty() ? "" : " ") + m->label;
  return out;
}

// An interface that sits at a different place in each of two component classes.
struct Named {
  virtual ~Named() = default;
  std::string title;
};
class NamedFirst : public Component, public Named {};
// Named comes after all of Marker here, its label included, so a pointer offset that suits
// NamedFirst would be wrong for this class.
class NamedLater : public Marker, public Named {
 public:
  NamedLater() : Marker("later") {}
};

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Two roots; a tree under the first with an inactive branch and a disabled component.
class Searches : public Hierarchy {
 protected:
  // Builds A with the children A1 and Hidden, and B as a second root. A1 and Hidden both have a
  // child named X, so a search by name has to show which comes first. Hidden is switched off last,
  // after its components were added.
  Searches() {
    a = SceneObject::Create("A");
    a->AddComponent<Marker>("a");
    SceneObject* a1 = SceneObject::Create("A1", a);
    a1->AddComponent<Marker>("a1");
    SceneObject* a1x = SceneObject::Create("X", a1);
    a1x->AddComponent<Marker>("a1x");
    hidden = SceneObject::Create("Hidden", a);
    hidden->AddComponent<Marker>("hidden");
    SceneObject::Create("X", hidden)->AddComponent<Marker>("hiddenx");
    hidden->SetActive(false);
    b = SceneObject::Create("B");
    b->AddComponent<Marker>("b").SetEnabled(false);
  }
  SceneObject* a;
  SceneObject* b;
  SceneObject* hidden;
};

// A class's answer is remembered: each lookup must still land on the object's own part of that
// kind, wherever it sits in the class, and say no for classes that are not of the kind.
TEST_F(Hierarchy, ComponentsFoundByKindAreTheirOwnPartOfThatKind) {
  SceneObject* object = SceneObject::Create("O");
  object->AddComponent<NamedFirst>().title = "first";
  object->AddComponent<NamedLater>().title = "later";
  SceneObject* plain = SceneObject::Create("P");
  plain->AddComponent<Marker>("plain");
  // The first round may have to work the answers out; the second asks again when they are already
  // remembered.
  for (int round = 0; round < 2; ++round) {
    std::vector<Named*> found = object->GetComponents<Named>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->title, "first");
    EXPECT_EQ(found[1]->title, "later");
    // dynamic_cast gives the language's own answer for where the Named part lies, so the pointers
    // must be equal.
    EXPECT_EQ(found[1], dynamic_cast<Named*>(object->GetComponent<NamedLater>()));
    // The first component is no Marker and must be passed over; the second is one through its base
    // class.
    EXPECT_EQ(object->GetComponent<Marker>()->label, "later");
    EXPECT_FALSE(plain->GetComponent<Named>());
    EXPECT_EQ(plain->GetComponent<Marker>()->label, "plain");
  }
}

TEST_F(Searches, RunInHierarchyOrderAndActiveOnlyKeepsDisabledComponents) {
  // The component on B is disabled but its object is active, so it is listed. The components under
  // Hidden are the other way round and appear only when inactive objects are asked for.
  EXPECT_EQ(Labels(world.FindObjectsOfType<Marker>()), "a a1 a1x b");
  EXPECT_EQ(Labels(world.FindObjectsOfType<Marker>(true)), "a a1 a1x hidden hiddenx b");
  EXPECT_EQ(world.FindObjectOfType<Marker>()->label, "a");
  EXPECT_EQ(Labels(a->GetComponentsInChildren<Marker>()), "a a1 a1x");
  EXPECT_EQ(Labels(a->GetComponentsInChildren<Marker>(true)), "a a1 a1x hidden hiddenx");
  // The search starts at the object itself and climbs. Without the flag it passes over the two
  // inactive objects and reaches A; with it, the object's own component is the answer.
  EXPECT_EQ(a->Find("Hidden/X")->GetComponentInParent<Marker>()->label, "a");
  EXPECT_EQ(a->Find("Hidden/X")->GetComponentInParent<Marker>(true)->label, "hiddenx");
}

TEST_F(Searches, FindByPathAndDeepByName) {
  EXPECT_EQ(a->Find("A1/X")->GetComponent<Marker>()->label, "a1x");
  EXPECT_EQ(a->Find("Hidden/X")->GetComponent<Marker>()->label, "hiddenx");
  EXPECT_EQ(a->Find("A1/Nope"), nullptr);
  // An empty path leads nowhere further, so it gives the starting object.
  EXPECT_EQ(a->Find(""), a);
  EXPECT_EQ(a->FindDeep("X")->GetComponent<Marker>()->label, "a1x");  // first in depth-first order
  EXPECT_EQ(a->FindDeep("Nope"), nullptr);
  EXPECT_EQ(a->Find("A1/X")->path(), "A/A1/X");
  EXPECT_EQ(world.FindObjectByName("X")->path(), "A/A1/X");
  // A search by name from the world skips inactive objects unless told otherwise, while Find by
  // path above went through Hidden without a flag.
  EXPECT_EQ(world.FindObjectByName("Hidden"), nullptr);
  EXPECT_EQ(world.FindObjectByName("Hidden", true), hidden);
}

TEST_F(Searches, SiblingOrderDrivesSearchOrder) {
  SceneObject* a1 = a->FindChild("A1");
  EXPECT_EQ(a1->siblingIndex(), 0);
  a1->SetAsLastSibling();
  EXPECT_EQ(a1->siblingIndex(), 1);
  // A1 brings its child along, so a1x also moves behind the Hidden branch.
  EXPECT_EQ(Labels(a->GetComponentsInChildren<Marker>(true)), "a hidden hiddenx a1 a1x");
  a1->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(a1->siblingIndex(), 1);
  b->SetAsFirstSibling();
  // Roots have an order too: with B first, its component leads the list.
  EXPECT_EQ(Labels(world.FindObjectsOfType<Marker>()), "b a a1 a1x");
}

TEST_F(Hierarchy, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->SetLocalPosition(Vec3(10, 0, 1));
  parent->SetLocalRotation(90);
  parent->SetLocalScale(2);
  SceneObject* kept = SceneObject::Create("Kept");
  kept->SetLocalPosition(Vec3(10, 4, 3));
  kept->SetLocalRotation(120);
  kept->SetLocalScale(Vec3(4, 2, 1));

  kept->SetParent(parent);
  ExpectNear(kept->position(), Vec3(10, 4, 3));
  EXPECT_NEAR(kept->rotation(), 120, 1e-4f);
  ExpectNear(kept->lossyScale(), Vec3(4, 2, 1));
  // From the parent at (10, 0, 1) the object lies (0, 4, 2) away. Turning that back by 90 degrees
  // gives (4, 0, 2), and halving it for the scale of 2 gives (2, 0, 1).
  ExpectNear(kept->localPosition(), Vec3(2, 0, 1));
  EXPECT_NEAR(kept->localRotation(), 30, 1e-4f);
  ExpectNear(kept->localScale(), Vec3(2, 1, 0.5f));

  SceneObject* local = SceneObject::Create("Local");
  local->SetLocalPosition(Vec3(1, 0, 0));
  local->SetParent(parent, false);
  ExpectNear(local->localPosition(), Vec3(1, 0, 0));
  ExpectNear(local->position(), Vec3(10, 2, 1));  // rotated 90 and scaled 2 about the parent
  EXPECT_NEAR(local->rotation(), 90, 1e-4f);

  kept->SetParent(nullptr);
  ExpectNear(kept->localPosition(), Vec3(10, 4, 3));
  // An object that loses its parent joins the end of the root list.
  EXPECT_EQ(world.activeScene().roots().back(), kept);
  kept->SetParent(kept);  // a cycle is refused
  EXPECT_EQ(kept->parent(), nullptr);
  // This cycle is one step longer: local is already a child of parent. It is refused as well, and
  // parent stays a root.
  parent->SetParent(local);
  EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(Hierarchy, WorldPoseFollowsAncestorChanges) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* child = SceneObject::Create("Child", root);
  child->SetLocalPosition(Vec3(1, 0, 0));
  uint32_t version = child->transformVersion();
  // Reading the position before the root moves gives any stored pose the chance to go stale, which
  // the check after the move would reveal.
  ExpectNear(child->position(), Vec3(1, 0, 0));
  root->SetLocalPosition(Vec3(0, 5, 0));
  EXPECT_NE(child->transformVersion(), version);
  ExpectNear(child->position(), Vec3(1, 5, 0));
  child->SetPosition(Vec3(0, 0, 0));
  // The root sits at y = 5, so reaching the world origin takes a local y of -5.
  ExpectNear(child->localPosition(), Vec3(0, -5, 0));
  ExpectNear(root->InverseTransformPoint(root->TransformPoint(Vec3(3, 4, 2))), Vec3(3, 4, 2));
}

TEST_F(Hierarchy, ReparentingWakesOrDisablesAndMovesTheSubtreeBetweenScenes) {
  SceneObject* off = SceneObject::Create("Off");
  off->SetActive(false);
  SceneObject* item = SceneObject::Create("Item");
  // The probe sits on a child of the object that is moved, so the trace shows that the change
  // reaches the whole subtree.
  SceneObject::Create("Part", item)->AddComponent<Probe>(trace, "part");
  trace.Clear();
  item->SetParent(off);
  EXPECT_EQ(trace.str(), "part.OnDisable");
  EXPECT_FALSE(item->Find("Part")->activeInHierarchy());
  item->SetParent(nullptr);
  // The trace was not cleared in between, so the first OnDisable is still in it. Coming back
  // brings OnEnable but no second Awake.
  EXPECT_EQ(trace.str(), "part.OnDisable part.OnEnable");

  SceneObject* keeper = SceneObject::Create("Keeper");
  world.DontDestroyOnLoad(*keeper);
  item->SetParent(keeper);
  EXPECT_EQ(item->Find("Part")->scene(), &world.persistentScene());
}

}  // namespace
}  // namespace keg::test
