/*
 * Checks Signal, a list of callbacks that Emit runs in the order they were connected. A connection
 * can be free or belong to a component or an object, and an owned one disappears with its owner.
 * It can be removed by id, by owner and method, or by owner alone. The later tests change the
 * list, or throw, from inside a running Emit.
 */
#include "scene_fixture.h"

namespace keg::test {
namespace {

using Signals = SceneTest;

class Listener : public Component {
 public:
  explicit Listener(Trace& trace, std::string label = "l") : trace(trace), label(std::move(label)) {}
  Trace& trace;
  std::string label;
  void OnScore(int score) { trace.Add(label + ":" + std::to_string(score)); }
  // Has the same signature as OnScore, so the removal tests can tell whether the method is
  // compared and not just the owner.
  void OnOther(int score) { trace.Add(label + " other:" + std::to_string(score)); }
};

TEST_F(Signals, CallsInOrderAndDropsListenersWhoseOwnerIsGone) {
  Signal<int> scored;
  SceneObject* object = SceneObject::Create("L");
  auto& listener = object->AddComponent<Listener>(trace);
  scored.Connect([this](int s) { trace.Add("free:" + std::to_string(s)); });
  scored.Connect(listener, &Listener::OnScore);
  scored.Connect(*object, [this](int s) { trace.Add("owned:" + std::to_string(s)); });
  scored.Emit(1);
  EXPECT_EQ(trace.str(), "free:1 l:1 owned:1");
  EXPECT_EQ(scored.size(), 3u);

  Destroy(object);
  // Destruction takes effect at the end of the frame. Both owned entries are then gone from the
  // count without another Emit.
  Step();
  EXPECT_EQ(scored.size(), 1u);
  trace.Clear();
  scored.Emit(2);
  EXPECT_EQ(trace.str(), "free:2");
}

TEST_F(Signals, RemovesByIdentityLastFirstAndById) {
  Signal<int> scored;
  auto& a = SceneObject::Create("A")->AddComponent<Listener>(trace, "a");
  auto& b = SceneObject::Create("B")->AddComponent<Listener>(trace, "b");
  scored.Connect(a, &Listener::OnScore);
  scored.Connect(a, &Listener::OnOther);
  scored.Connect(b, &Listener::OnScore);
  ListenerId free = scored.Connect([this](int) { trace.Add("free"); });
  scored.Connect(a, &Listener::OnScore);

  scored.Disconnect(a, &Listener::OnScore);  // the later of a's two
  scored.Disconnect(b, &Listener::OnOther);  // never added: nothing happens
  scored.Disconnect(free);
  scored.Emit(1);
  // Had the earlier of the two OnScore entries been removed, the order would be "a other:1 b:1
  // a:1".
  EXPECT_EQ(trace.str(), "a:1 a other:1 b:1");
  // Takes both remaining entries of a, OnScore and OnOther, whatever their method.
  scored.DisconnectAll(a);
  trace.Clear();
  scored.Emit(2);
  EXPECT_EQ(trace.str(), "b:2");
}

// Each call sees the list as it was when that call started, nested calls included.
TEST_F(Signals, ChangesDuringACallWaitForTheNextCall) {
  Signal<int> s;
  // The first listener captures the ids by reference, because the listeners they name are
  // connected after it.
  ListenerId second = 0;
  ListenerId third = 0;
  s.Connect([&](int depth) {
    trace.Add("first" + std::to_string(depth));
    if (depth == 0) {
      s.Disconnect(second);                                               // still called now
      s.Connect([&](int d) { trace.Add("added" + std::to_string(d)); });  // not now
      s.Emit(1);                                                          // sees both changes
      s.Disconnect(third);  // removed inside the outer call, after the nested one
    }
  });
  second = s.Connect([&](int d) { trace.Add("second" + std::to_string(d)); });
  third = s.Connect([&](int d) { trace.Add("third" + std::to_string(d)); });
  s.Emit(0);
  // The outer call runs its original three: first0, second0, third0. The nested call starts after
  // second is removed and added is connected, so it runs first1, third1, added1. Removing third
  // comes after that and shows only in the next Emit.
  EXPECT_EQ(trace.str(), "first0 first1 third1 added1 second0 third0");
  trace.Clear();
  s.Emit(2);
  EXPECT_EQ(trace.str(), "first2 added2");
  EXPECT_EQ(s.size(), 2u);
}

TEST_F(Signals, ListenerThatRemovesItselfOrClearsAllIsSafe) {
  Signal<> s;
  ListenerId self = 0;
  self = s.Connect([&] {
    trace.Add("once");
    s.Disconnect(self);
  });
  s.Connect([&] {
    // Clearing does not cut the running call short: "last" is still written, and the second Emit
    // finds the list empty.
    trace.Add("clear");
    s.Clear();
  });
  s.Connect([&] { trace.Add("last"); });
  s.Emit();
  s.Emit();
  EXPECT_EQ(trace.str(), "once clear last");
  EXPECT_TRUE(s.empty());
}

TEST_F(Signals, ThrowingListenerLeavesTheSignalUsable) {
  Signal<> s;
  ListenerId doomed = s.Connect([&] {
    s.Disconnect(doomed);
    throw std::runtime_error("bad listener");
  });
  s.Connect([&] { trace.Add("after"); });
  // The exception reaches the caller of Emit, and the listener behind the throwing one is not
  // called this time. The removal made just before the throw still holds, so the next Emit runs
  // "after" alone.
  EXPECT_THROW(s.Emit(), std::runtime_error);
  s.Emit();
  EXPECT_EQ(trace.str(), "after");
  EXPECT_EQ(s.size(), 1u);
}

}  // namespace
}  // namespace keg::test
