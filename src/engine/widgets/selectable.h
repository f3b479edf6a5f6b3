// Selectable: what every control shares (Button, Toggle, Slider, InputField): whether it can be
// used, and how it looks in each state.
//
// States: Normal, Highlighted (a mouse over it), Pressed, Selected (it has the focus), Disabled.
// The target graphic is tinted by the state's colour times colorMultiplier, fading over
// fadeDuration seconds of real time. While pressed, the sink target moves down by pressedSink
// (a button's face sinks into its base); while disabled, a disabledSprite (if set) replaces the
// target image's picture, so that a gold button turns truly grey rather than dark gold.
// A control is interactable when its own flag and every CanvasGroup above it allow it.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/widgets/pointer_events.h"

namespace keg {

class Graphic;
class RectTransform;
struct Sprite;

struct ColorBlock {
  Color normal = Color::White();
  Color highlighted = Color::Hex(0xf5f5f5);
  Color pressed = Color::Hex(0xc8c8c8);
  Color selected = Color::Hex(0xf5f5f5);
  Color disabled = Color::Hex(0xa0a0a0);
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  bool operator==(const ColorBlock&) const = default;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  ColorBlock colors;
  // Defaults to the graphic on the same object when left empty.
  Ref<Graphic> targetGraphic;
  Ref<RectTransform> sinkTarget;
  float pressedSink = 0;
  const Sprite* disabledSprite = nullptr;

  bool interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  bool IsInteractable() const;
  State state() const;
  bool isPressed() const { return _down && _inside; }

  // Takes the focus (the event system's selection).
  void Select();

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerEnter(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;
  void OnSelect() override;
  void OnDeselect() override;

  void CopyStateFrom(const Component& source) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Group and colour changes have no event of their own: what is shown is checked once a frame.
  void LateUpdate() override;
  // Called when the shown state changes; the base tints, sinks and swaps the picture.
  virtual void ApplyState(State state, bool instant);

 private:
  Routine CoFade(Color from, Color to, float seconds);

  bool _interactable = true;
  bool _down = false;
  bool _inside = false;
  bool _selected = false;
  bool _sunk = false;
  bool _shown = false;
  State _shownState = State::Normal;
  ColorBlock _shownColors;
  const Sprite* _enabledSprite = nullptr;
  bool _swapped = false;
  RoutineHandle _fade;
};

}  // namespace keg
