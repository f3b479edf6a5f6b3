/*
 * Drives buttons, toggles, sliders and input fields with simulated pointer and key events, and
 * checks what their listeners hear and what state and graphics they show. Handlers write words
 * into a shared trace, so one string comparison covers which of them ran and in what order. The
 * fixtures build controls at fixed places on the canvas, and the taps in the tests rely on those
 * coordinates. The input field fixture adds a way to feed text, composition and key events, each
 * followed by a step.
 */
#include <gtest/gtest.h>

#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/text_fixtures.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"
#include "widget_fixture.h"

namespace keg::test {
namespace {

class ControlsTest : public WidgetTest {
 protected:
  // Centred at (540, 960) and 400 by 200, the spot where the button tests tap and hover.
  Button& MakeButton(const char* name = "Button") {
    SceneObject* o = Box(name, {540, 960}, {400, 200});
    return o->AddComponent<Button>();
  }
};

// A screen whose handlers are named methods, as authored wiring is.
class ShopView : public Component {
 public:
  ShopView(Trace& trace) : trace(trace) {}
  void OnSpin() { trace.Add("spin"); }
  void OnClose() { trace.Add("close"); }
  Trace& trace;
};

TEST_F(ControlsTest, RunTimeListenersComeAndGoByIdentityWhileAuthoredWiringStays) {
  Button& button = MakeButton();
  SceneObject* owner = SceneObject::Create("Shop");
  auto& view = owner->AddComponent<ShopView>(trace);
  button.onClick.AddAuthored(view, &ShopView::OnSpin);
  button.onClick.AddListener(view, &ShopView::OnClose);
  // The same owner and method as the authored entry. Adding it does not merge the two, so OnSpin
  // runs twice per click.
  button.onClick.AddListener(view, &ShopView::OnSpin);
  ListenerId lambda = button.onClick.AddListener([&] { trace.Add("lambda"); });

  Tap({540, 960});
  EXPECT_EQ(trace.str(), "spin close spin lambda");

  // Removing a run-time (owner, method) never takes the authored one with the same identity.
  trace.Clear();
  button.onClick.RemoveListener(view, &ShopView::OnSpin);
  button.onClick.RemoveListener(lambda);
  button.Press();
  EXPECT_EQ(trace.str(), "spin close");

  trace.Clear();
  button.onClick.AddListener([&] { trace.Add("later"); });
  // Clears the run-time listeners, here OnClose and the new lambda, and leaves the authored one.
  button.onClick.RemoveAllListeners();
  button.Press();
  EXPECT_EQ(trace.str(), "spin");
  EXPECT_EQ(button.onClick.authoredCount(), 1u);

  // A destroyed owner's listeners are skipped.
  trace.Clear();
  Destroy(owner);
  // The step comes between destroying the owner and pressing, so that the object is gone when the
  // button looks at its listeners.
  Step();
  button.Press();
  EXPECT_EQ(trace.str(), "");
}

TEST_F(ControlsTest, AListenerMayReplaceTheListenersDuringItsOwnClick) {
  Button& button = MakeButton();
  // A reward cell rewires its button when it is claimed, then the next tap does the new thing.
  button.onClick.AddListener([&] {
    trace.Add("claim");
    // This drops the very lambda that is running, which then goes on using its captures. A click
    // therefore has to keep its listeners alive until they return, and must not walk the live
    // list.
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([&] { trace.Add("open"); });
  });
  button.onClick.AddListener([&] { trace.Add("second"); });  // removed mid-call, still called this time

  Tap({540, 960});
  // "open" is absent: a listener added during a click waits for the next one.
  EXPECT_EQ(trace.str(), "claim second");
  trace.Clear();
  Tap({540, 960});
  EXPECT_EQ(trace.str(), "open");
}

TEST_F(ControlsTest, ANonInteractableButtonIgnoresTapsButCodeCanStillPressIt) {
  Button& button = MakeButton();
  button.onClick.AddListener([&] { trace.Add("click"); });
  button.SetInteractable(false);
  Tap({540, 960});
  EXPECT_EQ(trace.str(), "");
  // Interactability gates pointer input only; Press goes straight to the listeners.
  button.Press();
  EXPECT_EQ(trace.str(), "click");

  // A group above that is not interactable does the same.
  trace.Clear();
  button.SetInteractable(true);
  canvas->object().AddComponent<CanvasGroup>().interactable = false;
  Tap({540, 960});
  EXPECT_EQ(trace.str(), "");
  // The button's own flag is true here, so Disabled comes from the group on the canvas.
  EXPECT_EQ(button.state(), Selectable::State::Disabled);
}

TEST_F(ControlsTest, StateColoursTintTheGraphicTimesTheMultiplierAndFadeInRealTime) {
  Button& button = MakeButton();
  button.colors.normal = Color::Hex(0x808080);
  button.colors.highlighted = Color::Hex(0xa0a0a0);
  button.colors.pressed = Color::Hex(0x404040);
  button.colors.disabled = Color::Hex(0x202020);
  button.colors.colorMultiplier = 2;
  // With no fade, each state's colour is there at once and can be compared exactly.
  button.colors.fadeDuration = 0;
  auto* image = button.GetComponent<Image>();
  auto red = [&] { return image->finalColor().r; };

  Step();  // colours set after the button woke still show
  // 2 * 128 / 255 is 1.004, so the tinted colour is not cut off at 1.
  EXPECT_NEAR(red(), 2 * 0x80 / 255.0f, 1e-3f);
  Move({540, 960});  // the mouse hovers
  EXPECT_NEAR(red(), 2 * 0xa0 / 255.0f, 1e-3f);
  Down({540, 960});
  EXPECT_NEAR(red(), 2 * 0x40 / 255.0f, 1e-3f);
  Up({540, 960});
  button.SetInteractable(false);
  EXPECT_NEAR(red(), 2 * 0x20 / 255.0f, 1e-3f);

  // With a fade, halfway through it is halfway there, even with the game paused.
  button.colors.fadeDuration = 0.2f;
  world.SetTimeScale(0);
  button.SetInteractable(true);  // back to highlighted: the mouse is still over it
  Step(6, 1.0f / 60);            // 0.1 s
  // 0.1 s of a 0.2 s fade lies midway between 0x20 and 0xa0, which is 0x60; doubled, 192 / 255 =
  // 0.753. The tolerance is wider because the value is caught in motion.
  EXPECT_NEAR(red(), 2 * (0x20 + 0xa0) / 2 / 255.0f, 0.02f);
  Step(12, 1.0f / 60);
  EXPECT_NEAR(red(), 2 * 0xa0 / 255.0f, 1e-3f);
}

TEST_F(ControlsTest, TogglesSwitchWithOrWithoutTellingAndAGroupKeepsOneOn) {
  SceneObject* groupObject = SceneObject::Create("Tabs", &canvas->object());
  auto& group = groupObject->AddComponent<ToggleGroup>();
  std::vector<Toggle*> tabs;
  for (int i = 0; i < 3; ++i) {
    // Tabs are centred at x 200, 500 and 800, so a tap at 500 hits the middle one.
    auto& t = Box("Tab" + std::to_string(i), {200.0f + 300 * i, 200}, {250, 120})->AddComponent<Toggle>();
    t.onValueChanged.AddListener(
        [&trace = trace, i](bool on) { trace.Add(std::to_string(i) + (on ? "on" : "off")); });
    t.SetGroup(&group);
    tabs.push_back(&t);
  }
  // Silent for the listeners, but the group still has to learn of it: the tap below turns this tab
  // off.
  tabs[0]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(trace.str(), "");

  Tap({500, 200});
  // The old tab reports off before the new one reports on, so a listener never hears of two tabs
  // being on.
  EXPECT_EQ(trace.str(), "0off 1on");
  EXPECT_EQ(group.activeToggle(), tabs[1]);
  trace.Clear();
  Tap({500, 200});  // the tab that is on stays on
  EXPECT_EQ(trace.str(), "");
  EXPECT_TRUE(tabs[1]->isOn());
}

TEST_F(ControlsTest, ASliderFollowsPressAndDragAlongItsTrack) {
  SceneObject* track = Box("Volume", {540, 960}, {800, 60});  // x 140..940
  auto& slider = track->AddComponent<Slider>();
  SceneObject* fill = SceneObject::Create("Fill", track);
  auto& fillRt = fill->AddComponent<RectTransform>();
  // Zero offsets leave no margin, so the fill's width is the value's share of the 800 wide track.
  fillRt.SetOffsets({0, 0}, {0, 0});
  slider.fillRect = &fillRt;
  std::vector<float> values;
  slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });

  Down({340, 960});
  // The press alone sets the value: (340 - 140) / 800 = 0.25.
  EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
  Move({740, 960});
  Move({2000, 960});  // past the end: held at the top
  Up({2000, 960});
  EXPECT_EQ(slider.value(), 1.0f);
  EXPECT_NEAR(fillRt.layoutRect().width, 800, 0.01f);
  // One call each for 0.25, 0.75 and 1; the release changes nothing and is not reported.
  EXPECT_EQ(values.size(), 3u);

  slider.maxValue = 10;
  slider.wholeNumbers = true;
  slider.SetValueWithoutNotify(3.4f);
  // 3.4 is rounded to 3 by wholeNumbers, and 3 of 10 fills 240 of the 800 units, even though no
  // listener is told.
  EXPECT_EQ(slider.value(), 3.0f);
  EXPECT_EQ(values.size(), 3u);
  EXPECT_NEAR(fillRt.layoutRect().width, 240, 0.01f);
}

class InputFieldTest : public ControlsTest {
 protected:
  InputField& MakeField() {
    SceneObject* o = Box("Name", {540, 600}, {600, 100});
    auto& field = o->AddComponent<InputField>();
    SceneObject* text = SceneObject::Create("Text", o);
    text->AddComponent<RectTransform>().Fill();
    field.textComponent = &text->AddComponent<Label>();
    return field;
  }
  // Feeds one event and steps the world, so its effects can be read as soon as this returns.
  void Type(InputEventType type, std::string text, Key key = Key::Unknown) {
    InputEvent e;
    e.type = type;
    e.text = std::move(text);
    e.key = key;
    events.Feed(e);
    Step();
  }
};

TEST_F(InputFieldTest, ATapFocusesItAndHangulComposesBeforeItCommits) {
  InputField& field = MakeField();
  std::vector<bool> asked;
  events.textInputRequested = [&](bool wanted, Rect) { asked.push_back(wanted); };
  field.onEndEdit.AddListener([&](const std::string& t) { trace.Add("end:" + t); });

  Type(InputEventType::Text, "x");  // not focused: ignored
  Tap({540, 600});
  EXPECT_TRUE(field.isFocused());
  EXPECT_EQ(events.selected(), &field.object());
  Type(InputEventType::Text, "가");
  Type(InputEventType::Composition, "ㄴ");
  // Each composition event replaces the one before; appending would show the lone consonant as
  // well.
  Type(InputEventType::Composition, "나");
  // Text still being composed appears in the label only. The field's value grows when a Text event
  // commits it.
  EXPECT_EQ(field.text(), "가");
  EXPECT_EQ(field.textComponent->text(), "가나") << "the syllable in progress is shown";
  Type(InputEventType::Text, "나");
  Type(InputEventType::Text, "<b>");
  EXPECT_EQ(field.text(), "가나<b>");
  Type(InputEventType::KeyDown, "", Key::Backspace);
  Type(InputEventType::KeyDown, "", Key::Backspace);
  Type(InputEventType::KeyDown, "", Key::Backspace);
  EXPECT_EQ(field.text(), "가나");

  // A tap elsewhere ends the edit and gives up the selection.
  Tap({540, 1500});
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(events.selected(), nullptr);
  EXPECT_EQ(trace.str(), "end:가나");
  // One request for text input on focus and one to end it, with none repeated while typing.
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST_F(InputFieldTest, TheLimitCountsUtf16UnitsAndEnterSubmits) {
  InputField& field = MakeField();
  field.characterLimit = 4;
  field.onSubmit.AddListener([&](const std::string& t) { trace.Add("submit:" + t); });
  Tap({540, 600});
  Type(InputEventType::Text, "ab😀c");  // the emoji is two units: "c" does not fit
  // 1 + 1 + 2 units fill the limit of 4. The part of the input that fits is kept rather than the
  // whole being refused.
  EXPECT_EQ(field.text(), "ab😀");
  Type(InputEventType::KeyDown, "", Key::Enter);
  EXPECT_EQ(trace.str(), "submit:ab😀");
  EXPECT_FALSE(field.isFocused());

  field.SetText(std::string("\xff") + "ok");  // bad bytes become a replacement mark
  // The byte 0xff can never occur in UTF-8. U+FFFD takes its place, three bytes long when encoded.
  EXPECT_EQ(field.text(), "\xEF\xBF\xBDok");
}

TEST_F(InputFieldTest, CharactersTheFontsCannotDrawAreIgnoredAsTyped) {
  GlyphAtlas atlas(testing::GameFonts(), testing::SmallAtlas());
  InputField& field = MakeField();
  field.textComponent->SetAtlas(&atlas);
  field.characterLimit = 4;
  std::vector<std::string> changes;
  field.onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
  Tap({540, 600});

  Type(InputEventType::Text, "\U0001F37A");  // no font draws the beer mug: nothing happens
  EXPECT_EQ(field.text(), "");
  EXPECT_TRUE(changes.empty());
  Type(InputEventType::Text, "맥\U0001F37A주 a");  // the rest stays, and the mug takes no room
  EXPECT_EQ(field.text(), "맥주 a");
  // Four units fit exactly: two syllables, a space and a letter. Had the mug been counted, its two
  // units would have pushed out the end. One input event gives one change, already filtered.
  EXPECT_EQ(changes, (std::vector<std::string>{"맥주 a"}));
  EXPECT_TRUE(atlas.missing().empty()) << "the refused character was never drawn";
}

TEST_F(ControlsTest, ClearingTheSelectionDeselectsTheFocusedControl) {
  Button& button = MakeButton();
  Tap({540, 960});
  EXPECT_EQ(events.selected(), &button.object());
  // The mouse is over the button here too, so Selected takes precedence over Highlighted.
  EXPECT_EQ(button.state(), Selectable::State::Selected);
  events.ClearSelection();
  EXPECT_EQ(events.selected(), nullptr);
  EXPECT_EQ(button.state(), Selectable::State::Highlighted) << "the mouse is still over it";
}

}  // namespace
}  // namespace keg::test
