// EventSystem: turns the window's input events into pointer, text and key events for components.
//
// Make one beside the World and give it the camera the game is drawn through:
//   EventSystem events(world, camera);
//   for (const InputEvent& e : window.TakeEvents()) events.Feed(e);
//   world.Step(dt);  // queued events are handled in the World's input stage
// Scripted play feeds the same events the same way.
//
// Each input stage handles the queue in order. For a pointer it first asks the world (see
// pointer_events.h: the collider under a press holds it until release), then the UI: every
// graphic with raycastTarget on, active, not under a CanvasGroup that stops raycasts, front to
// back (canvas sortOrder, then hierarchy order reversed: what is drawn last is hit first).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/signal.h"
#include "engine/widgets/pointer_events.h"

namespace keg {

class Camera;
class Graphic;
class SceneObject;
class World;

struct RaycastHit {
  Graphic* graphic = nullptr;
  SceneObject* object = nullptr;
  int canvasOrder = 0;
  int depth = 0;  // 0 is the front
};

// Every graphic of the world under a layout point, front first; EventSystem::RaycastAll is this.
std::vector<RaycastHit> UiRaycastAll(World& world, Vec2 layout);

class EventSystem {
 public:
  // Presses that move further than this (layout units) become drags.
  static constexpr float kDragThreshold = 14;
  // Two taps within this long and this close make a double tap.
  static constexpr float kDoubleTapSeconds = 0.3f;

  // The camera is the game's: the event system converts with it and, on a Resize, resizes it.
  EventSystem(World& world, Camera& camera);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The live one, or nullptr.
  static EventSystem* Current();

  // Queues one event for the next input stage.
  void Feed(const InputEvent& event);
  // Handles every queued event now (the input stage does this).
  void Process();

  Camera& camera() const { return _camera; }
  // Colliders on layers outside this mask are not pressed.
  LayerMask worldPointerMask = kAllLayers;
  // Turns the UI off (a cut-scene): pointers still reach the world.
  bool uiEnabled = true;

  // Every graphic under a layout point, front first.
  std::vector<RaycastHit> RaycastAll(Vec2 layout) const;
  // The front graphic's object, or nullptr.
  SceneObject* RaycastTop(Vec2 layout) const;

  // The selected object: it gets text and keys. Selecting tells ISelectHandlers.
  SceneObject* selected() const { return _selected.get(); }
  void SetSelected(SceneObject* object);
  void ClearSelection() { SetSelected(nullptr); }

  // Keys that nothing selected took, and the phone's back button.
  Signal<Key, uint8_t> unhandledKey;
  // An input field wants the on-screen keyboard and text events (true), or is done (false); the
  // rectangle (layout units) is where the text is, for the input method's candidate window.
  std::function<void(bool wanted, Rect where)> textInputRequested;
  void RequestTextInput(bool wanted, Rect where);
  bool textInputActive() const { return _textInput; }

  // Whether a pointer is pressed, and whether it is over UI that takes raycasts.
  bool IsPointerDown(int pointerId = 0) const;
  bool IsPointerOverUi(int pointerId = 0) const;
  // Where a pointer was last seen (layout units), and the frame of its latest press (-1 before any),
  // so that a component can tell in its Update whether a press came this frame.
  Vec2 PointerPosition(int pointerId = 0) const;
  int64_t PressFrame(int pointerId = 0) const;
  // The world press each pointer holds, if any.
  Collider* worldCapture(int pointerId = 0) const;

 private:
  struct Pointer {
    bool down = false;
    int button = 0;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    Ref<SceneObject> hovered;               // the graphic under it
    std::vector<Ref<SceneObject>> entered;  // hovered and its parents that heard Enter
    Ref<SceneObject> pressed;
    Ref<SceneObject> clickTarget;
    std::optional<Vec2> clickTargetPlace;  // where the click target stood at the press
    Ref<SceneObject> dragTarget;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<Collider> worldPress;
    Vec2 worldPressPosition{0, 0};
    double lastClickTime = -1;
    Vec2 lastClickPosition{0, 0};
    int clickCount = 0;
    int64_t pressFrame = -1;
  };

  void Handle(const InputEvent& event);
  void PointerDown(int id, int button, Vec2 layout);
  void PointerMove(int id, Vec2 layout);
  void PointerUp(int id, int button, Vec2 layout);
  void Wheel(Vec2 lines);
  void TextEvent(const InputEvent& event);
  void HoldWorld();
  void UpdateHover(Pointer& p, int id, SceneObject* hit);
  SceneObject* CarriedClickTarget(const Pointer& p, Vec2 layout) const;
  PointerEvent MakeEvent(const Pointer& p, int id) const;
  WorldPointer MakeWorldPointer(const Pointer& p, int id) const;

  World& _world;
  Camera& _camera;
  int _systemId = 0;
  std::deque<InputEvent> _queue;
  std::map<int, Pointer> _pointers;
  Ref<SceneObject> _selected;
  bool _textInput = false;
  EventSystem* _previous = nullptr;
};

}  // namespace keg
