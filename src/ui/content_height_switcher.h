// ContentHeightSwitcher: tab pages in a scrolling area. ShowPanel(i) shows page i alone and
// makes the scrolled content as tall as that page wants, plus the padding, so the scroll ends
// where the page does. Tab buttons call it; the first page shows when the scene starts.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace keg {

class RectTransform;

class ContentHeightSwitcher : public Component {
 public:
  Ref<RectTransform> content;
  std::vector<Ref<RectTransform>> panels;
  int paddingTop = 0;
  int paddingBottom = 0;

  // Nothing for an index outside the pages.
  void ShowPanel(int index);

 protected:
  void Start() override { ShowPanel(0); }
};

}  // namespace keg
