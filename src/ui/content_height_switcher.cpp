/*
 * Activates the chosen page, deactivates the others and sizes the scrolled content from that
 * page's preferred height.
 */
#include "ui/content_height_switcher.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

constexpr int kHeightAxis = 1;

}  // namespace

void ContentHeightSwitcher::ShowPanel(int index) {
  if (panels.empty() || index < 0 || index >= static_cast<int>(panels.size())) return;
  for (size_t i = 0; i < panels.size(); ++i)
    if (panels[i]) panels[i]->object().SetActive(static_cast<int>(i) == index);
  RectTransform* shown = panels[static_cast<size_t>(index)].get();
  if (!shown || !content) return;
  // The page must be active and laid out first, or the height read below could be stale.
  LayoutRebuilder::RebuildPending();
  LayoutRebuilder::ForceRebuildImmediate(*shown);
  float height = LayoutSizesOf(*shown, kHeightAxis).preferred;
  // A page preferring 800 with paddings 20 and 30 gives 850.
  content->SetHeight(height + static_cast<float>(paddingTop + paddingBottom));
  LayoutRebuilder::ForceRebuildImmediate(*content);
}

}  // namespace keg
