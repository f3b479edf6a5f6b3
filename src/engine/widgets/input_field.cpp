/*
 * Edits one line of text in a field, with a caret, input method composition and focus tied to the
 * EventSystem's selection. Selecting the field leads to ActivateInputField, and deselecting it to
 * DeactivateInputField; between the two, text and key events change _text and _caret. Edits end in
 * Refresh, which rebuilds the label and then places the caret mark. The caret is an index in code
 * points, not bytes, so text is decoded before it is edited, while the character limit counts
 * UTF-16 units.
 */
#include "engine/widgets/input_field.h"

#include "engine/core/text.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

// The caret sits this far past the last character, so it never touches it.
constexpr float kCaretGap = 2;

int CodePoints(std::string_view text) {
  return int(DecodeUtf8(text).size());
}

// A character the fonts cannot draw would show as the replacement mark, so the field ignores it
// as a dead key. Without an atlas nothing is known to be missing.
std::string DrawableOnly(const std::string& text, const GlyphAtlas* atlas) {
  if (!atlas) return text;
  std::u32string chars = DecodeUtf8(text);
  std::erase_if(chars, [atlas](char32_t c) { return !atlas->Draws(c); });
  return EncodeUtf8(chars);
}

}  // namespace

void InputField::Set(std::string text, bool notify) {
  text = SanitizeUtf8(text);
  if (characterLimit > 0) text = std::string(TruncateUtf16(text, characterLimit));
  // Compared after cleaning and cutting, so a value that comes out the same neither refreshes nor
  // notifies.
  if (text == _text) return;
  _text = std::move(text);
  // The caret must stay within the text, as OnTextInput and OnKey use it as an iterator offset. A
  // focused field keeps its place where it can; an unfocused one moves to the end.
  _caret = std::min(_caret, CodePoints(_text));
  if (!_focused) _caret = CodePoints(_text);
  Refresh();
  if (notify) onValueChanged.Invoke(_text);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (auto* events = EventSystem::Current(); events && events->selected() != &object()) {
    // Selecting calls OnSelect, which calls this method again; by then the field is the selected
    // object, so the second call goes past this branch and takes the focus.
    events->SetSelected(&object());
    return;  // OnSelect comes back here
  }
  if (_focused) return;
  _focused = true;
  _caret = CodePoints(_text);
  if (auto* events = EventSystem::Current()) {
    Rect where = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->layoutRect() : Rect{};
    events->RequestTextInput(true, where);
  }
  StopRoutine(_blink);
  // An inactive object gets no blink routine, but the field is focused all the same.
  if (object().activeInHierarchy()) _blink = StartRoutine(CoBlink());
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!_focused) return;
  // Cleared before anything else, because ClearSelection leads through OnDeselect back here. That
  // inner call returns at the guard, so onEndEdit fires once for each focus.
  _focused = false;
  _composition.clear();
  StopRoutine(_blink);
  if (auto* events = EventSystem::Current()) {
    events->RequestTextInput(false, {});
    if (events->selected() == &object()) events->ClearSelection();
  }
  Refresh();
  onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEvent& event) {
  if (event.button != 0 || !IsInteractable()) return;
  ActivateInputField();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnTextInput(const std::string& committed) {
  if (!_focused) return;
  // Committed text takes the place of what was being composed. Even if nothing survives the
  // filters below, Refresh runs to remove the old composition from the label.
  _composition.clear();
  std::u32string chars = DecodeUtf8(_text);
  std::string clean = SanitizeUtf8(committed);
  // One line: a pasted line break ends where it stands.
  if (auto cut = clean.find_first_of("\r\n"); cut != std::string::npos) clean.resize(cut);
  const Label* label = textComponent.get();
  clean = DrawableOnly(clean, label && label->atlas ? label->atlas : MainGlyphAtlas());
  if (characterLimit > 0) {
    // With a limit of 10 and 8 units used, room is 2, enough for one character outside the basic
    // plane, which takes two units. The floor of 0 covers text already over a limit that was
    // lowered later.
    int room = characterLimit - Utf16Length(_text);
    clean = std::string(TruncateUtf16(clean, std::max(0, room)));
  }
  if (clean.empty()) {
    Refresh();
    return;
  }
  std::u32string add = DecodeUtf8(clean);
  chars.insert(chars.begin() + _caret, add.begin(), add.end());
  _caret += int(add.size());
  _text = EncodeUtf8(chars);
  Refresh();
  onValueChanged.Invoke(_text);
}

void InputField::OnComposition(const std::string& composing) {
  if (!_focused) return;
  _composition = SanitizeUtf8(composing);
  Refresh();
}

void InputField::OnKey(Key key, uint8_t) {
  if (!_focused) return;
  // While a syllable is being composed, the input method owns the editing keys.
  if (!_composition.empty() && key != Key::Enter && key != Key::Escape) return;
  std::u32string chars = DecodeUtf8(_text);
  int length = int(chars.size());
  switch (key) {
    case Key::Backspace:
      if (_caret > 0) {
        // Removes one whole code point, however many bytes it takes in UTF-8.
        chars.erase(chars.begin() + _caret - 1);
        --_caret;
        _text = EncodeUtf8(chars);
        Refresh();
        onValueChanged.Invoke(_text);
      }
      return;
    case Key::Delete:
      if (_caret < length) {
        chars.erase(chars.begin() + _caret);
        _text = EncodeUtf8(chars);
        Refresh();
        onValueChanged.Invoke(_text);
      }
      return;
    case Key::Left:
      _caret = std::max(0, _caret - 1);
      break;
    case Key::Right:
      _caret = std::min(length, _caret + 1);
      break;
    case Key::Home:
      _caret = 0;
      break;
    case Key::End:
      _caret = length;
      break;
    case Key::Enter:
      // Listeners hear onSubmit first, then onEndEdit from the deactivation.
      onSubmit.Invoke(_text);
      DeactivateInputField();
      return;
    case Key::Escape:
    case Key::Back:
      DeactivateInputField();
      return;
    default:
      return;
  }
  PlaceCaret();
}

// Splices the composition in at the caret for display alone: _text is untouched and no change is
// announced. With "abcd", the caret at 2 and "x" composing, the label shows "abxcd". The
// placeholder shows when both text and composition are empty.
void InputField::Refresh() {
  std::u32string chars = DecodeUtf8(_text);
  std::u32string compose = DecodeUtf8(_composition);
  std::u32string shown = chars;
  shown.insert(shown.begin() + std::min<size_t>(size_t(_caret), shown.size()), compose.begin(),
               compose.end());
  bool empty = shown.empty();
  if (Label* label = textComponent.get()) {
    // Typed markup must appear as plain characters, and PlaceCaret measures it that way too.
    label->layout.richText = false;
    label->SetText(EncodeUtf8(shown));
  }
  if (Label* hint = placeholder.get()) hint->object().SetActive(empty);
  PlaceCaret();
}

void InputField::PlaceCaret() {
  Graphic* mark = caret.get();
  if (!mark) return;
  Label* label = textComponent.get();
  if (!_focused || !label) {
    mark->object().SetActive(false);
    return;
  }
  mark->object().SetActive(true);
  // The caret follows what is composed, as the input method draws it.
  std::u32string chars = DecodeUtf8(_text);
  std::u32string before(chars.begin(), chars.begin() + std::min<size_t>(size_t(_caret), chars.size()));
  before += DecodeUtf8(_composition);
  float width = 0;
  if (GlyphAtlas* atlas = label->atlas ? label->atlas : MainGlyphAtlas()) {
    // A copy, so the label's own layout keeps its settings. The text is measured as one unwrapped
    // line without shrinking, at the size the label's mesh really used, so that the caret matches
    // the drawn glyphs.
    TextLayout measure = label->layout;
    measure.box = {0, 0};
    measure.autoShrink = false;
    measure.richText = false;
    measure.wrap = false;
    const TextMesh& shown = label->mesh();
    if (shown.size > 0) measure.size = shown.size;
    width = before.empty() ? 0 : measure.Measure(*atlas, EncodeUtf8(before)).x;
  }
  RectTransform& text = label->rectTransform();
  RectTransform& mark_rt = mark->rectTransform();
  // In the text's own space: from its left edge, by the laid-out width of what lies before.
  Rect r = text.rect();
  Vec2 world = text.LocalToWorld({r.x + width + kCaretGap, r.center().y});
  if (RectTransform* parent = mark_rt.parentRect()) {
    Vec2 local = parent->WorldToLocal(world);
    // The anchored position counts from the anchors and the local one from the parent, so the mark
    // is shifted by the difference: wanted 30, now at 10, anchored 5 gives 5 + 20 = 25.
    Vec2 pos = mark_rt.anchoredPosition() + (local - Vec2(mark_rt.object().localPosition()));
    mark_rt.SetAnchoredPosition(pos);
  }
}

// Runs until StopRoutine ends it. The caret is looked up again after each wait, since the mark may
// have gone meanwhile.
Routine InputField::CoBlink() {
  for (;;) {
    if (Graphic* mark = caret.get()) mark->color.a = 1;
    co_await RealSeconds(caretBlinkSeconds);
    if (Graphic* mark = caret.get()) mark->color.a = 0;
    co_await RealSeconds(caretBlinkSeconds);
  }
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  Refresh();
}

void InputField::OnDisable() {
  // Disabling a focused field ends the edit as usual, so it gives up text input and selection and
  // fires onEndEdit before the base class is disabled.
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace keg
