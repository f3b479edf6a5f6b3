/*
 * Feeds Animator and SimpleAnimation exact time steps over a small object tree and checks the
 * poses, states, events and warnings that result. The fixture puts JSON clips in one library,
 * builds controllers that take their clips from it, and hangs probes on the tree to record what
 * arrives. Most tests call Update directly, so the expected numbers follow from the clip times;
 * one goes through the world's clock instead. A step of zero is used throughout to take
 * transitions or write a pose without moving time.
 */
#include "engine/render/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/animation/animated_color_target.h"
#include "engine/render/animation/simple_animation.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// Counts the animation events that reach its object, and may act on one.
class EventProbe : public Component {
 public:
  std::vector<std::string> received;
  // Runs in the middle of the animator's Update, after the name is recorded, so a test can change
  // state while a step is still being played.
  std::function<void(std::string_view)> onEvent;

 protected:
  std::optional<MessageValue> OnMessage(std::string_view name, const MessageValue&) override {
    received.emplace_back(name);
    if (onEvent) onEvent(name);
    return MessageValue{};
  }
};

class ColorProbe : public Component, public AnimatedColorTarget {
 public:
  // Starts clear rather than white, so a white reading shows that a multiplier was really
  // delivered.
  Color color = Color::Clear();
  void SetAnimatedColor(Color multiplier) override { color = multiplier; }
};

// A unit with the parts that clips move: Unit/Body (coloured), Unit/Body/Weapon.
struct AnimatorFixture : ::testing::Test {
  // Members are initialised in the order they are declared: the world has to exist before the
  // objects, and each parent before its child.
  World world;
  SceneObject* unit = SceneObject::Create("Unit");
  SceneObject* body = SceneObject::Create("Body", unit);
  SceneObject* weapon = SceneObject::Create("Weapon", body);
  EventProbe& events = unit->AddComponent<EventProbe>();
  ColorProbe& bodyColor = body->AddComponent<ColorProbe>();
  AnimationLibrary clips;

  AnimatorFixture() {
    // A rest position other than zero lets the tests tell a track that adds to the rest pose from
    // one that replaces it.
    body->SetLocalPosition(Vec2(0.5f, 1));
    // The x track rises by 1 a second, so Body's x minus its rest value reads directly as the time
    // within the loop.
    Add("idle",
        R"({"length": 1, "loop": true, "tracks": [{"path": "Body", "property": "x", "keys": [[0, 0], [1, 1]]}],
                   "events": [{"time": 0.25, "name": "Step"}]})");
    // The weapon turns 180 degrees a second, so 0.1 s gives -18. Tint and alpha are separate
    // tracks that must be merged into one colour, and OnAttackEnd sits exactly on the clip's end
    // to test that boundary.
    Add("attack",
        R"({"length": 0.5, "tracks": [{"path": "Body/Weapon", "property": "rotation", "keys": [[0, 0], [0.5, -90]]},
                     {"path": "Body", "property": "tint", "keys": [[0, "#ff0000"], [0.5, "#ff0000"]]},
                     {"path": "Body", "property": "alpha", "keys": [[0, 0.5]]}],
                     "events": [{"time": 0.2, "name": "OnAttackHit"}, {"time": 0.5, "name": "OnAttackEnd"}]})");
    Add("walk",
        R"({"length": 0.4, "loop": true, "tracks": [{"path": "Body", "property": "scaleY", "keys": [[0, 2]]}]})");
    Add("flash", R"({"length": 0, "events": [{"time": 0, "name": "OnFlash"}]})");
    Add("dead", R"({"length": 1, "events": [{"time": 0, "name": "OnDeath"}]})");
  }

  void Add(const char* name, const char* json) { clips.Add(AnimationClip::FromJson(json, name, name)); }

  std::shared_ptr<const AnimatorController> Controller(const char* json) {
    return std::make_shared<const AnimatorController>(
        AnimatorController::FromJson(json, "unit", "unit.json", clips));
  }

  // Exit times are fractions of the clip: Attack leaves after 0.5 s, and Flash, having no length,
  // at once. Each call builds a new controller, so two animators in a test don't share one.
  std::shared_ptr<const AnimatorController> UnitController() {
    return Controller(R"({
      "parameters": {"IsMoving": "bool", "Attack": "trigger", "Dead": "trigger", "Level": "int"},
      "default": "Idle",
      "states": {"Idle": "idle", "Walk": "walk", "Attack": "attack", "Flash": "flash", "Dead": "dead"},
      "transitions": [
        {"from": "*", "to": "Dead", "when": ["Dead"]},
        {"from": "Idle", "to": "Attack", "when": ["Attack"]},
        {"from": "Idle", "to": "Walk", "when": ["IsMoving"]},
        {"from": "Walk", "to": "Idle", "when": ["!IsMoving"]},
        {"from": "Idle", "to": "Flash", "when": ["Level > 1"]},
        {"from": "Flash", "to": "Walk", "exitTime": 1},
        {"from": "Attack", "to": "Idle", "exitTime": 1}
      ]})");
  }

  // The default state is entered by SetController itself; a test may ask for the state before its
  // first Update.
  Animator& MakeAnimator() {
    auto& animator = unit->AddComponent<Animator>();
    animator.SetController(UnitController());
    return animator;
  }

  // Counts over everything received since the list was last cleared, so totals carry on from one
  // Update to the next.
  int Count(std::string_view name) const {
    return static_cast<int>(std::count(events.received.begin(), events.received.end(), name));
  }
};

TEST_F(AnimatorFixture, LoopsWrapWithTheDeltaAddedBeforeThePoseIsWritten) {
  Animator& animator = MakeAnimator();
  animator.Update(0.75f);
  EXPECT_FLOAT_EQ(body->localPosition().x, 1.25f);  // rest 0.5 plus the track's 0.75
  animator.Update(0.5f);
  EXPECT_FLOAT_EQ(body->localPosition().x, 0.75f);  // 1.25 wraps to 0.25
  // Unlike the pose, this time is not wrapped: 1.25 s of a 1 s clip reads 1.25, the whole part
  // being the finished loops.
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.25f);
  EXPECT_FLOAT_EQ(animator.currentClipLength(), 1);
  EXPECT_FLOAT_EQ(body->localPosition().y, 1);  // untouched by the clip
}

TEST_F(AnimatorFixture, EventsArriveOncePerPassHoweverLargeTheStep) {
  Animator& animator = MakeAnimator();
  animator.Update(0.2f);
  EXPECT_EQ(Count("Step"), 0);
  animator.Update(0.05f);  // lands exactly on the event
  EXPECT_EQ(Count("Step"), 1);
  // Time still stands on the event at 0.25, and a step of zero must not send it again. The next
  // step ends at 0.75, short of the second pass.
  animator.Update(0);
  animator.Update(0.5f);
  EXPECT_EQ(Count("Step"), 1);
  animator.Update(2.0f);  // passes 1.25 and 2.25
  EXPECT_EQ(Count("Step"), 3);

  animator.SetTrigger("Attack");
  // Takes the transition without using up time, so Attack starts at exactly 0 and the steps below
  // can be added up from there.
  animator.Update(0);
  ASSERT_TRUE(animator.IsInState("Attack"));
  events.received.clear();
  animator.Update(0.3f);
  // Goes from 0.3 to 0.6: 0.5 ends the attack and 0.1 is left for Idle, which is short of its Step
  // at 0.25, so no third name shows up in the list.
  animator.Update(0.3f);  // the clip ends (and the state leaves) within this step
  EXPECT_EQ(events.received, (std::vector<std::string>{"OnAttackHit", "OnAttackEnd"}));
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorFixture, TriggersAndBoolsMoveBetweenStatesAndTriggersAreUsedUp) {
  Animator& animator = MakeAnimator();
  EXPECT_TRUE(animator.IsInState("Idle"));
  animator.SetTrigger("Attack");
  // Setting a trigger only marks it; transitions are taken in Update, so a reset before then
  // leaves no trace.
  animator.ResetTrigger("Attack");
  animator.Update(0.1f);
  EXPECT_TRUE(animator.IsInState("Idle"));

  animator.SetTrigger("Attack");
  animator.Update(0.1f);
  EXPECT_TRUE(animator.IsInState("Attack"));
  EXPECT_FLOAT_EQ(weapon->localRotation(), -18);  // the step plays in the new state
  // Exit time at the end; the rest of the step goes on in Idle, and the used trigger does not fire again.
  animator.Update(0.6f);
  EXPECT_TRUE(animator.IsInState("Idle"));
  // Attack had played 0.1 s, so 0.4 of the 0.6 finishes it and 0.2 remains for the 1 s Idle clip.
  EXPECT_NEAR(animator.normalizedTime(), 0.2f, 1e-5);
  EXPECT_FLOAT_EQ(weapon->localRotation(), 0);  // back at rest: Idle does not move the weapon

  animator.SetBool("IsMoving", true);
  EXPECT_TRUE(animator.GetBool("IsMoving"));
  animator.Update(0.1f);
  EXPECT_TRUE(animator.IsInState("Walk"));
  EXPECT_FLOAT_EQ(body->localScale().y, 2);
  animator.SetBool("IsMoving", false);
  animator.Update(0.1f);
  EXPECT_TRUE(animator.IsInState("Idle"));
  // Idle has no scaleY track, so what Walk wrote must not linger: the part returns to its rest
  // scale.
  EXPECT_FLOAT_EQ(body->localScale().y, 1);

  // Any state leads to Dead, once: it does not restart itself while the trigger stays set.
  animator.SetTrigger("Dead");
  animator.Update(0.1f);
  animator.SetTrigger("Dead");
  animator.Update(0.1f);
  EXPECT_TRUE(animator.IsInState("Dead"));
  EXPECT_EQ(Count("OnDeath"), 1);
}

TEST_F(AnimatorFixture, ZeroLengthStatesArePassedThroughSendingTheirEventsOnce) {
  Animator& animator = MakeAnimator();
  // Satisfies "Level > 1" while Attack and IsMoving stay unset, which leaves Flash as the one way
  // out of Idle.
  animator.SetInteger("Level", 2);
  animator.Update(0.1f);
  EXPECT_TRUE(animator.IsInState("Walk"));
  EXPECT_EQ(Count("OnFlash"), 1);
  // 0.1 s over Walk's 0.4 s length gives 0.25. The step has to end in Walk even though !IsMoving
  // already holds there.
  EXPECT_NEAR(animator.normalizedTime(), 0.25f, 1e-5);  // the whole step went to Walk

  // States that lead into each other at once stop after a few hops rather than spin.
  auto loop = Controller(R"({"states": {"A": "flash", "B": "flash"}, "transitions": [
      {"from": "A", "to": "B", "exitTime": 0}, {"from": "B", "to": "A", "exitTime": 0}]})");
  animator.SetController(loop);
  animator.Update(1);
  // The count includes the one OnFlash sent before the swap. The exact number of hops is left
  // open; what matters is that Update returns.
  EXPECT_LE(Count("OnFlash"), 10);
}

TEST_F(AnimatorFixture, RebindAndUpdateZeroRestoreTheRestPoseAndDefaults) {
  Animator& animator = MakeAnimator();
  animator.SetBool("IsMoving", true);
  animator.Update(0.1f);
  animator.SetBool("IsMoving", false);
  // The state is Walk here, which no Attack transition leaves. The trigger has to stay set through
  // the step back to Idle and be used from there, hence the two updates.
  animator.SetTrigger("Attack");
  animator.Update(0.1f);
  animator.Update(0.1f);
  ASSERT_TRUE(animator.IsInState("Attack"));
  ASSERT_NE(weapon->localRotation(), 0);

  // Set again so that Rebind has a parameter to clear; if it survived, the Update(0) below would
  // move on to Walk.
  animator.SetBool("IsMoving", true);
  animator.Rebind();
  // Rebind puts the parts back itself: the pose is checked before any further Update.
  EXPECT_FLOAT_EQ(weapon->localRotation(), 0);
  EXPECT_FLOAT_EQ(body->localPosition().x, 0.5f);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_FALSE(animator.GetBool("IsMoving"));
  animator.Update(0);
  EXPECT_FLOAT_EQ(body->localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0);

  // Swapping the controller swaps the parameters and starts its default state.
  animator.SetController(Controller(R"({"parameters": {"Open": "bool"}, "states": {"Shown": "walk"}})"));
  EXPECT_TRUE(animator.IsInState("Shown"));
  EXPECT_TRUE(animator.HasParameter("Open", ParameterType::Bool));
  EXPECT_FALSE(animator.HasParameter("IsMoving", ParameterType::Bool));
  animator.Update(0);
  EXPECT_FLOAT_EQ(body->localScale().y, 2);
  EXPECT_FLOAT_EQ(body->localPosition().x, 0.5f);
}

TEST_F(AnimatorFixture, FollowsTheFrameClockUnlessUnscaledOrDisabled) {
  Animator& scaled = MakeAnimator();
  SceneObject* other = SceneObject::Create("Other");
  SceneObject* otherBody = SceneObject::Create("Body", other);
  auto& unscaled = other->AddComponent<Animator>();
  unscaled.SetController(UnitController());
  unscaled.updateMode = Animator::UpdateMode::UnscaledTime;
  // Doubles the unscaled step: 0.125 s moves the other Body by 0.25 from its rest x of 0, even
  // with the time scale at zero.
  unscaled.speed = 2;

  world.SetTimeScale(0);
  world.Step(0.125f);
  EXPECT_FLOAT_EQ(body->localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(otherBody->localPosition().x, 0.25f);

  world.SetTimeScale(1);
  scaled.SetEnabled(false);
  world.Step(0.125f);
  EXPECT_FLOAT_EQ(body->localPosition().x, 0.5f);
  // The animator takes up where it stopped: only the following 0.125 s counts, not the step missed
  // while disabled.
  scaled.SetEnabled(true);
  world.Step(0.125f);
  EXPECT_FLOAT_EQ(body->localPosition().x, 0.625f);
}

TEST_F(AnimatorFixture, ColourTracksReachTheColourTargetOfTheirPart) {
  Animator& animator = MakeAnimator();
  animator.Update(0);
  // Idle has no colour tracks, so its multiplier is plain white, which leaves the part's own
  // colour unchanged.
  EXPECT_EQ(bodyColor.color, Color::White());
  animator.Play("Attack");
  animator.Update(0.1f);
  EXPECT_EQ(bodyColor.color, Color::Hex(0xff0000, 0.5f));
  animator.Play("Idle");
  animator.Update(0);
  EXPECT_EQ(bodyColor.color, Color::White());
}

TEST_F(AnimatorFixture, AReceiverThatChangesStateEndsTheStepAndUnknownNamesAreReported) {
  Animator& animator = MakeAnimator();
  events.onEvent = [&](std::string_view name) {
    if (name == "OnAttackHit") animator.Play("Walk");
  };
  animator.Play("Attack");
  // This step spans both events, at 0.2 and 0.5. The callback leaves Attack at the first, so the
  // second must not be sent.
  animator.Update(1);
  EXPECT_TRUE(animator.IsInState("Walk"));
  EXPECT_EQ(Count("OnAttackEnd"), 0);

  std::vector<std::string> warnings;
  ScopedLogSink sink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
  animator.Play("Run");
  animator.SetTrigger("Jump");
  // The repeat must stay silent: three bad calls, two warnings.
  animator.SetTrigger("Jump");
  EXPECT_TRUE(animator.IsInState("Walk"));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("no state 'Run'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("'Jump'"), std::string::npos) << warnings[1];
}

TEST_F(AnimatorFixture, MissingPartsAreReportedOnceUnlessMarkedOptional) {
  // The question mark makes Cape optional, so its absence goes unreported; Body/Shield has no such
  // mark and must be named in the warning.
  Add("cape", R"({"length": 1, "tracks": [{"path": "Cape?", "property": "x", "keys": [[0, 1]]},
                 {"path": "Body/Shield", "property": "x", "keys": [[0, 1]]},
                 {"path": "Body", "property": "x", "keys": [[0, 1]]}]})");
  std::vector<std::string> warnings;
  ScopedLogSink sink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
  auto& animator = unit->AddComponent<Animator>();
  animator.SetController(Controller(R"({"states": {"Wave": "cape"}})"));
  // Looks the parts up again, which must not repeat the warning.
  animator.Rebind();
  animator.Update(0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("clip 'cape' moves 'Body/Shield'"), std::string::npos) << warnings[0];
  EXPECT_FLOAT_EQ(body->localPosition().x, 1.5f);  // the parts that exist still move
}

TEST_F(AnimatorFixture, SimpleAnimationPlaysOneClipAndHoldsItsEnd) {
  auto& simple = unit->AddComponent<SimpleAnimation>();
  simple.SetClip(clips.Find("attack"));
  simple.Play();
  simple.Update(0.3f);
  EXPECT_EQ(Count("OnAttackHit"), 1);
  // Runs far past the 0.5 s end. The clip stops there and keeps its last pose, where an Animator
  // leaving Attack would return the weapon to rest.
  simple.Update(5);
  EXPECT_FALSE(simple.isPlaying());
  EXPECT_FLOAT_EQ(weapon->localRotation(), -90);
  simple.Update(5);
  EXPECT_EQ(Count("OnAttackHit"), 1);
  EXPECT_EQ(Count("OnAttackEnd"), 1);
}

}  // namespace
}  // namespace keg
