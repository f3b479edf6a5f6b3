// Themed buttons: a coloured face over a darker lip that shows below it. Pressed, the face sinks
// onto the lip; disabled, face and lip go grey and the text dims.
//
//   Button& start = ActionButton(panel, "Start", "전투 시작", theme::Tone::Green);
//   Widget(start.object()).Size({460, 140}).At(760, 1800);
//   start.onClick.AddAuthored(flow, &SlotMachineFlow::StartGame);
#pragma once

#include <string>
#include <string_view>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"

namespace keg::kit {

// A Button that also greys its lip and dims its content when it cannot be used.
class ThemedButton : public Button {
 public:
  theme::Tone tone = theme::Tone::Gold;
  Ref<Graphic> lip;
  Ref<Graphic> content;  // the label or icon on the face

  void SetTone(theme::Tone tone);

 protected:
  void ApplyState(State state, bool instant) override;
};

// A wide button with a text on it, theme::kButtonHeight tall.
ThemedButton& ActionButton(SceneObject& parent, std::string name, std::string text,
                           theme::Tone tone = theme::Tone::Gold, Vec2 size = {420, theme::kButtonHeight});
// A square button with a picture on it (pause, close, speed).
ThemedButton& IconButton(SceneObject& parent, std::string name, std::string_view icon,
                         theme::Tone tone = theme::Tone::Blue, float size = 112);
// The label of an ActionButton.
Label& ButtonLabel(const Button& button);

}  // namespace keg::kit
