/*
 * Switches a panel's root object on and off with an optional pop, and holds a static click block
 * while the component is enabled. StartupObjectToggler sets the active state of a list of objects.
 */
#include "run/board_widgets/upgrade_panel_ui.h"

#include "board/drag/unit_drag.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "ui/ui_juice.h"

namespace keg {

void UpgradePanelUI::Awake() {
  if (!panelRoot) panelRoot = Ref<SceneObject>(&object());
  if (!juiceTarget) juiceTarget = Ref<RectTransform>(GetComponent<RectTransform>());
}

void UpgradePanelUI::OnEnable() {
  // One shared flag, not a count: the last writer decides, and OnDisable must clear it again.
  UnitDrag::BlockWorldClick = true;
  if (playJuiceOnEnable) Pop();
}

void UpgradePanelUI::OnDisable() {
  UnitDrag::BlockWorldClick = false;
}

void UpgradePanelUI::Pop() {
  if (UIJuice* j = juice.get()) j->Pop(juiceTarget.get());
}

void UpgradePanelUI::Open() {
  if (SceneObject* root = panelRoot.get()) root->SetActive(true);
  Pop();
}

void UpgradePanelUI::Close() {
  if (SceneObject* root = panelRoot.get()) root->SetActive(false);
}

void UpgradePanelUI::OnClickBackground() {
  if (closeOnBackgroundClick) Close();
}

// Goes in list order, so the last entry for a repeated target decides.
void StartupObjectToggler::Apply() {
  for (const ToggleItem& item : items)
    if (SceneObject* target = item.target.get()) target->SetActive(item.setActive);
}

}  // namespace keg
