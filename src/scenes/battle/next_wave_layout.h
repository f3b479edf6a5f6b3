// The shop's next-wave panel, laid out for what the wave brings: "NEXT WAVE n" on its top row with
// the boss warning beside it, the wave's kinds below in one column or, past three kinds, two, and
// the enemy icons in the room left, in one or two rows as large as they fit. The flow writes the
// whole text into `source`, which draws nothing itself; the header and columns show its lines.
//
//   auto& layout = panel.AddComponent<NextWaveLayout>();
//   layout.source = &lines;  layout.header = &header;  layout.columns = {&left, &right};
//   layout.icons = &iconGrid;  layout.warning = &warningRect;
#pragma once

#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class GridLayout;
class Label;
class RectTransform;

class NextWaveLayout : public Component {
 public:
  // The panel's inner area, in its own layout units from its top left.
  Vec2 panelSize{1010, 200};
  float padding = 24;
  float headerHeight = 44;
  float columnWidth = 320;  // the longest kind, "화염 고블린 궁수 x 12", at the smallest text
  float columnGap = 16;
  float iconGap = 10;
  float largestIcon = 112;

  Ref<Label> source;
  Ref<Label> header;
  std::array<Ref<Label>, 2> columns;
  Ref<GridLayout> icons;
  Ref<RectTransform> warning;

  // The largest icons that fit `count` of them into `area` in one row or two, and how many go in a row.
  struct IconFit {
    float side;
    int columns;
  };
  static IconFit FitIcons(int count, Vec2 area, float gap, float largest);

 protected:
  void LateUpdate() override;

 private:
  void Arrange(const std::string& text, int iconCount);
  std::string _text;
  int _iconCount = -1;
};

}  // namespace keg
