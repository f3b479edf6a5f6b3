// InputField: one line of text that the player types, with a caret and a placeholder.
//
// A tap focuses it (it becomes the event system's selection) and asks the platform for text
// input; a tap elsewhere, Enter or Escape ends the edit. Committed text arrives whole (a Hangul
// syllable once it is finished); text still being composed is shown at the caret but is not part
// of text() until the input method commits it. characterLimit counts UTF-16 units, as the game's
// stored limits do; 0 is no limit. Text is shown as typed: tags in it are not rich text.
#pragma once

#include <string>

#include "engine/widgets/selectable.h"
#include "engine/widgets/ui_event.h"

namespace keg {

class Graphic;
class Label;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
 public:
  Ref<Label> textComponent;
  Ref<Label> placeholder;
  Ref<Graphic> caret;
  int characterLimit = 0;
  float caretBlinkSeconds = 0.53f;

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmit;

  const std::string& text() const { return _text; }
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  const std::string& composition() const { return _composition; }
  // Code points before the caret.
  int caretPosition() const { return _caret; }
  bool isFocused() const { return _focused; }

  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEvent& event) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& committed) override;
  void OnComposition(const std::string& composing) override;
  void OnKey(Key key, uint8_t modifiers) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(std::string text, bool notify);
  void Refresh();
  void PlaceCaret();
  Routine CoBlink();

  std::string _text;
  std::string _composition;
  int _caret = 0;
  bool _focused = false;
  RoutineHandle _blink;
};

}  // namespace keg
