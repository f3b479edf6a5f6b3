/*
 * Keeps a shared list of the enabled altars, which join in OnEnable and leave in OnDisable, so
 * that one static call can tell them that a drag began or ended.
 */
#include "board/drag/drop_altar.h"

#include <algorithm>

namespace keg {
namespace {

std::vector<Ref<DropAltar>>& Live() {
  static std::vector<Ref<DropAltar>> live;
  return live;
}

}  // namespace

void DropAltar::OnEnable() {
  Live().emplace_back(this);
}

void DropAltar::OnDisable() {
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(),
                            [this](const Ref<DropAltar>& a) { return !a || a.get() == this; }),
             live.end());
}

void DropAltar::SetGlobalDragActive(bool active) {
  // A copy: an altar's reaction may disable another.
  const std::vector<Ref<DropAltar>> live = Live();
  for (const Ref<DropAltar>& ref : live) {
    DropAltar* altar = ref.get();
    // An altar destroyed by an earlier reaction leaves a null entry in the copy.
    if (!altar) continue;
    altar->_dragActive = active;
    if (!active) altar->isDragHovering = false;
    altar->OnDragActiveChanged();
  }
}

}  // namespace keg
