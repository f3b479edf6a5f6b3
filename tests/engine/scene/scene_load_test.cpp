/*
 * Checks how the world swaps scenes that are registered as builder functions. A load is only a
 * request: the current frame finishes, the old scene's objects are torn down, the builder runs and
 * its objects wake, and then sceneLoaded is emitted. The tests follow that order through the trace
 * and cover additive loads, objects kept across loads, refused names and asynchronous loads with
 * held activation.
 */
#include "scene_fixture.h"

namespace keg::test {
namespace {

// Subscribes to sceneLoaded in its Awake and writes what it hears.
class LoadListener : public Probe {
 public:
  using Probe::Probe;

 protected:
  void Awake() override {
    // Keeps the probe's own Awake line, which the override would otherwise lose.
    Probe::Awake();
    // Connecting in Awake is early enough to hear about the very load that created this object,
    // because the signal comes after the new objects have woken. Passing *this ties the connection
    // to the component's life.
    World::Current().sceneLoaded.Connect(*this, [this](const Scene& scene, LoadMode mode) {
      trace.Add(label + ".heard:" + scene.name() + (mode == LoadMode::Single ? "/single" : "/additive"));
    });
  }
};

class SceneLoading : public SceneTest {
 protected:
  SceneLoading() {
    // Registration order gives the build index: Lobby is 0 and Battle is 1, which the load by
    // number relies on.
    world.RegisterScene("Lobby", [this] {
      SceneObject::Create("LobbyRoot")->AddComponent<Probe>(trace, "lobby");
      SceneObject* keeper = SceneObject::Create("Keeper");
      keeper->AddComponent<Probe>(trace, "keeper");
      // Moves the keeper to the persistent scene, so a later single load does not take it along.
      World::Current().DontDestroyOnLoad(*keeper);
    });
    world.RegisterScene(
        "Battle", [this] { SceneObject::Create("BattleRoot")->AddComponent<LoadListener>(trace, "battle"); });
  }
};

TEST_F(SceneLoading, LoadWaitsForFrameEndThenRunsInOrder) {
  ASSERT_TRUE(world.LoadScene("Lobby"));
  Step();
  ASSERT_EQ(world.activeScene().name(), "Lobby");
  // The lobby appears at the end of the first Step, so its Start comes in this one. Clearing after
  // it leaves only the lines of the switch.
  Step();
  trace.Clear();

  SceneObject* button = SceneObject::Create("Button");
  button->AddComponent<Probe>(trace, "handler").onUpdate = [this](Probe& self) {
    // Returns at once and the handler carries on: "handler-goes-on" stands before any teardown
    // line.
    World::Current().LoadScene("Battle");
    trace.Add("handler-goes-on");
    self.onUpdate = nullptr;
  };
  Step();
  // The button lived in the lobby, so it goes with it.
  EXPECT_EQ(trace.str(),
            "handler.Awake handler.OnEnable handler.Start handler-goes-on lobby.OnDisable lobby.OnDestroy "
            "handler.OnDisable "
            "handler.OnDestroy battle.Awake battle.OnEnable battle.heard:Battle/single");
  EXPECT_EQ(world.activeScene().name(), "Battle");
  trace.Clear();
  Step();
  // The new objects woke at the end of the previous frame, so their first Start belongs to this
  // one.
  EXPECT_EQ(trace.str(), "battle.Start");
}

TEST_F(SceneLoading, DontDestroyOnLoadSurvivesAndIsSearchedLast) {
  world.LoadScene("Lobby");
  Step();
  world.LoadScene("Battle");
  Step();
  // No OnDisable, OnDestroy or second Awake: the load of Battle left the keeper untouched.
  EXPECT_EQ(trace.only("keeper"), "keeper.Awake keeper.OnEnable keeper.Start");
  auto names = [&] {
    std::string out;
    for (Probe* p : world.FindObjectsOfType<Probe>()) out += p->label + " ";
    return out;
  };
  // The keeper is older than the battle probe but comes last, since the persistent scene is
  // searched after the loaded one.
  EXPECT_EQ(names(), "battle keeper ");
  EXPECT_EQ(world.persistentScene().roots().size(), 1u);
}

TEST_F(SceneLoading, AdditiveLoadKeepsTheActiveScene) {
  world.LoadScene("Lobby");
  Step();
  world.LoadScene("Battle", LoadMode::Additive);
  Step();
  // An additive load reports itself to listeners as such but does not make the new scene the
  // active one.
  EXPECT_EQ(world.activeScene().name(), "Lobby");
  EXPECT_EQ(trace.only("heard"), "battle.heard:Battle/additive");
  EXPECT_NE(world.FindObjectByName("LobbyRoot"), nullptr);
  EXPECT_NE(world.FindObjectByName("BattleRoot"), nullptr);
}

TEST_F(SceneLoading, UnknownNamesAreRefusedWithAnError) {
  EXPECT_FALSE(world.LoadScene("Nowhere"));
  // Only two scenes are registered, so index 7 is out of range. It is refused and logged like an
  // unknown name, which makes three errors in all.
  EXPECT_FALSE(world.LoadScene(7));
  EXPECT_EQ(world.LoadSceneAsync("Nowhere"), nullptr);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
  EXPECT_TRUE(world.LoadScene(1));  // by build index: Battle
  Step();
  EXPECT_EQ(world.activeScene().name(), "Battle");
  EXPECT_EQ(world.activeScene().buildIndex(), 1);
}

TEST_F(SceneLoading, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  auto load = world.LoadSceneAsync("Battle");
  ASSERT_NE(load, nullptr);
  // Set before the first Step, so that no frame can activate the scene early.
  load->allowActivation = false;
  EXPECT_EQ(load->progress, 0);
  Step(3);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->done);
  // While activation is held the builder has not run, so none of the scene's objects exist, not
  // even inactive ones.
  EXPECT_EQ(world.FindObjectByName("BattleRoot"), nullptr);
  load->allowActivation = true;
  Step();
  EXPECT_TRUE(load->done);
  EXPECT_EQ(load->progress, 1);
  EXPECT_EQ(world.activeScene().name(), "Battle");
}

TEST_F(SceneLoading, DestroyHookThatMakesObjectsInTheLeavingSceneTakesThemAlong) {
  world.RegisterScene("Messy", [this] {
    // The object made in this hook is born while its scene is being torn down, so the teardown
    // must also catch newcomers.
    SceneObject::Create("Messy")->AddComponent<Probe>(trace, "messy").onDestroy = [](Probe&) {
      SceneObject::Create("Debris");
    };
  });
  world.LoadScene("Messy");
  Step();
  world.LoadScene("Battle");
  Step();
  EXPECT_EQ(world.FindObjectByName("Debris", true), nullptr);
  // Only BattleRoot: the debris did not slip into the new scene either.
  EXPECT_EQ(world.activeScene().roots().size(), 1u);
}

}  // namespace
}  // namespace keg::test
