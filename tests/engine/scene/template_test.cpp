/*
 * Checks templates, which build an object tree with a function and wake it only once it is
 * complete. Instantiate builds, lets the caller configure the dormant tree, then wakes it.
 * Prototype gives read access to a tree that stays asleep and outside world searches. Clone makes
 * another instance from the source's template and carries over state and pose. The Health
 * component records what it sees in Awake, so the tests can prove what was in place before the
 * wake.
 */
#include "engine/scene/template.h"
#include "scene_fixture.h"

namespace keg::test {
namespace {

using Templates = SceneTest;

class Health : public Component {
 public:
  int max = 10;
  int current = 0;
  bool awakeSawMax = false;
  int awakes = 0;
  int ticks = 0;
  Signal<int> hurt;

  // Carries over the current health and leaves listeners and counters alone. The cast relies on
  // the source being a Health too.
  void CopyStateFrom(const Component& source) override {
    current = static_cast<const Health&>(source).current;
  }
  Routine CoTick() {
    for (;;) {
      // Counts before it waits, so starting the routine already gives one tick.
      ++ticks;
      co_await NextFrame();
    }
  }

 protected:
  void Awake() override {
    ++awakes;
    // True only if the caller's configuration, which sets 25, was applied before the wake.
    awakeSawMax = max == 25;
    if (current == 0) current = max;  // a clone arrives with its health already carried over
  }
};

// An instance holds two Health components, the root's with the default maximum of 10 and the
// weapon's with 3. The counts of 2 in the tests below come from this.
const Template kSoldier{"Soldier", [](SceneObject& root) {
                          root.SetTag("Unit");
                          root.AddComponent<Health>();
                          SceneObject* weapon = SceneObject::Create("Weapon", &root);
                          weapon->SetLocalPosition(Vec3(1, 0, 0));
                          weapon->AddComponent<Health>().max = 3;
                        }};

TEST_F(Templates, InstantiateConfiguresTheDormantTreeBeforeItWakes) {
  SceneObject* soldier = kSoldier.Instantiate(nullptr, [](SceneObject& dormant) {
    auto* health = dormant.GetComponent<Health>();
    EXPECT_FALSE(health->woken());
    health->max = 25;
  });
  auto* health = soldier->GetComponent<Health>();
  EXPECT_TRUE(health->woken());
  EXPECT_TRUE(health->awakeSawMax);
  // Awake filled the health from the configured maximum, not from the default 10.
  EXPECT_EQ(health->current, 25);
  EXPECT_EQ(soldier->origin(), &kSoldier);
  // The weapon fills up from its own maximum of 3, since the callback changed the root only.
  EXPECT_EQ(soldier->Find("Weapon")->GetComponent<Health>()->current, 3);
}

TEST_F(Templates, InstantiateAtAWorldPositionUnderAParent) {
  SceneObject* parent = SceneObject::Create("Board");
  parent->SetLocalPosition(Vec3(10, 20, 0));
  // The position is in world space. Under a parent at (10, 20) it becomes the local offset (2, 5),
  // and the weapon, one unit to the right, lands at (13, 25).
  SceneObject* soldier = kSoldier.Instantiate(parent, Vec3(12, 25, 0));
  EXPECT_EQ(soldier->parent(), parent);
  EXPECT_EQ(soldier->localPosition(), Vec3(2, 5, 0));
  EXPECT_EQ(soldier->Find("Weapon")->position(), Vec3(13, 25, 0));
}

TEST_F(Templates, PrototypeIsReadableNeverWokenNeverFound) {
  const Health* proto = kSoldier.Prototype<Health>();
  ASSERT_NE(proto, nullptr);
  EXPECT_EQ(proto->max, 10);
  EXPECT_FALSE(proto->woken());
  EXPECT_EQ(proto->awakes, 0);
  EXPECT_TRUE(kSoldier.prototype().isPrototype());
  EXPECT_FALSE(kSoldier.prototype().activeInHierarchy());
  EXPECT_EQ(kSoldier.prototype().GetComponentsInChildren<Health>().size(), 2u);
  Step();
  // Even a search that includes inactive objects skips the prototype.
  EXPECT_TRUE(world.FindObjectsOfType<Health>(true).empty());
  EXPECT_EQ(world.FindObjectWithTag("Unit"), nullptr);
  kSoldier.Instantiate();
  // Two and not four: just the new instance is counted, and waking it leaves the prototype's own
  // counter at 0.
  EXPECT_EQ(world.FindObjectsOfType<Health>(true).size(), 2u);
  EXPECT_EQ(proto->awakes, 0);
}

TEST_F(Templates, CloneCarriesStateAndPoseButNotListenersOrRoutines) {
  SceneObject* source = kSoldier.Instantiate();
  source->SetLocalPosition(Vec3(4, 5, 0));
  source->SetLocalRotation(30);
  source->SetName("Veteran");
  auto* health = source->GetComponent<Health>();
  health->current = 4;
  health->hurt.Connect([this](int) { trace.Add("heard"); });
  health->StartRoutine(health->CoTick());
  // Changes the child as well, to show that the copying reaches below the root.
  source->Find("Weapon")->GetComponent<Health>()->current = 1;
  source->Find("Weapon")->SetActive(false);

  SceneObject* copy = Clone(*source);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<Health>();
  EXPECT_EQ(copy->name(), "Veteran");
  EXPECT_EQ(copy->position(), source->position());
  EXPECT_FLOAT_EQ(copy->rotation(), 30);
  EXPECT_EQ(copied->awakes, 1);
  // The 4 was there before the clone's Awake; had it still been 0, Awake would have filled it up
  // to the maximum.
  EXPECT_EQ(copied->current, 4);
  EXPECT_EQ(copy->Find("Weapon")->GetComponent<Health>()->current, 1);
  EXPECT_FALSE(copy->Find("Weapon")->activeSelf());

  // The clone has a signal of its own, without the source's listener, so nothing is heard.
  copied->hurt.Emit(1);
  EXPECT_EQ(trace.str(), "");
  Step(3);
  EXPECT_EQ(copied->ticks, 0);
  // One tick from the start and one for each of the three frames. The clone has none because the
  // running routine was not copied.
  EXPECT_EQ(health->ticks, 4);

  SceneObject* plain = SceneObject::Create("Plain");
  EXPECT_EQ(Clone(*plain), nullptr);  // not made from a template
}

TEST_F(Templates, CloneUnderAParentKeepsTheLocalPose) {
  SceneObject* source = kSoldier.Instantiate();
  source->SetLocalPosition(Vec3(1, 2, 0));
  SceneObject* slot = SceneObject::Create("Slot");
  slot->SetLocalPosition(Vec3(100, 0, 0));
  // The local position is kept, not the world one: under the slot at (100, 0) the copy stands at
  // (101, 2), away from its source.
  SceneObject* copy = Clone(*source, slot);
  EXPECT_EQ(copy->parent(), slot);
  EXPECT_EQ(copy->localPosition(), Vec3(1, 2, 0));
}

}  // namespace
}  // namespace keg::test
