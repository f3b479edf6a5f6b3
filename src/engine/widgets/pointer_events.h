// What the event system tells components about pointers, and the hooks that hear it.
//
// A component takes part by deriving from the handler for each event it wants:
//
//   class Card : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
//     void OnBeginDrag(PointerEvent& e) override { ... }
//     ...
//   };
//
// UI events go to the object under the pointer, or to the first parent of it that has an active,
// enabled component with that handler (every such component of that object hears it). A press that
// moves past the drag threshold starts a drag on the first drag handler up from the pressed
// object; if that is another object than the one pressed, the press ends there and no click
// follows. A click that ends a drag on the same object says so (endedDrag).
//
// World events are for objects with a Collider (PhysicsWorld): the first collider under a press
// gets it, then hears every frame while the pointer is held, and its release, wherever the pointer
// goes and whatever UI lies above it.
#pragma once

#include <string>

#include "engine/core/input_event.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace keg {

class Camera;
class Collider;
class SceneObject;

struct PointerEvent {
  int pointerId = 0;
  int button = 0;
  Vec2 position{0, 0};       // layout units
  Vec2 delta{0, 0};          // since the last event of this pointer
  Vec2 pressPosition{0, 0};  // where the press began
  Vec2 scrollDelta{0, 0};    // wheel lines, x right and y up
  // The camera the press came through: screen to layout and world conversions use it.
  const Camera* pressCamera = nullptr;
  // The object the pointer is over now (the graphic hit), the one that took the press, and the
  // one being dragged, if any.
  Ref<SceneObject> hovered;
  Ref<SceneObject> pressed;
  Ref<SceneObject> dragged;
  bool dragging = false;
  bool endedDrag = false;  // on a click: this press was a drag first
  int clickCount = 0;      // 2 for a double tap
  // A handler may mark the event as used; the rest of that object's components still hear it.
  bool used = false;
};

class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(PointerEvent& event) = 0;

 protected:
  ~IPointerEnterHandler() = default;
};
class IPointerExitHandler {
 public:
  virtual void OnPointerExit(PointerEvent& event) = 0;

 protected:
  ~IPointerExitHandler() = default;
};
class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEvent& event) = 0;

 protected:
  ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEvent& event) = 0;

 protected:
  ~IPointerUpHandler() = default;
};
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEvent& event) = 0;

 protected:
  ~IPointerClickHandler() = default;
};
// Hears a press that could become a drag, before any drag begins (a scroll view stops gliding).
class IInitializePotentialDragHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEvent& event) = 0;

 protected:
  ~IInitializePotentialDragHandler() = default;
};
class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEvent& event) = 0;

 protected:
  ~IBeginDragHandler() = default;
};
class IDragHandler {
 public:
  virtual void OnDrag(PointerEvent& event) = 0;

 protected:
  ~IDragHandler() = default;
};
class IEndDragHandler {
 public:
  virtual void OnEndDrag(PointerEvent& event) = 0;

 protected:
  ~IEndDragHandler() = default;
};
// The object under the pointer when a drag ends there.
class IDropHandler {
 public:
  virtual void OnDrop(PointerEvent& event) = 0;

 protected:
  ~IDropHandler() = default;
};
class IScrollHandler {
 public:
  virtual void OnScroll(PointerEvent& event) = 0;

 protected:
  ~IScrollHandler() = default;
};
class ISelectHandler {
 public:
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;

 protected:
  ~ISelectHandler() = default;
};
// Text, composition and keys, for the selected object.
class ITextInputHandler {
 public:
  virtual void OnTextInput(const std::string& committed) = 0;
  // Text still being composed (a Hangul syllable in progress); empty when it is dropped.
  virtual void OnComposition(const std::string& composing) = 0;
  virtual void OnKey(Key key, uint8_t modifiers) = 0;

 protected:
  ~ITextInputHandler() = default;
};

struct WorldPointer {
  int pointerId = 0;
  int button = 0;
  Vec2 position{0, 0};  // world units
  Vec2 layoutPosition{0, 0};
  Vec2 pressPosition{0, 0};      // world units
  Collider* collider = nullptr;  // the one pressed
};

// Pointer hooks for objects in the game's world, found through their colliders.
class IWorldPointerHandler {
 public:
  virtual void OnWorldPointerDown(const WorldPointer& /*pointer*/) {}
  // Every frame while the pointer that pressed it stays down.
  virtual void OnWorldPointerHold(const WorldPointer& /*pointer*/) {}
  virtual void OnWorldPointerUp(const WorldPointer& /*pointer*/) {}

 protected:
  ~IWorldPointerHandler() = default;
};

}  // namespace keg
