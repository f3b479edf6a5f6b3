/*
 * Links the button on a card to the unit page. The listener is attached while the component is
 * enabled; a press logs the unit id and whether the page exists, then opens the page if there is
 * both an id and a page.
 */
#include "meta/units/unit_card_click_open_panel.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "meta/units/unit_page_unit_panel_ui.h"

namespace keg {

void UnitCardClickOpenPanel::Awake() {
  btn = Ref<Button>(GetComponent<Button>());
}

void UnitCardClickOpenPanel::OnEnable() {
  // Looks again in case Awake found no button on the object.
  if (!btn) btn = Ref<Button>(GetComponent<Button>());
  if (Button* button = btn.get()) {
    // Removing before adding keeps a single listener, however often the component is enabled.
    button->onClick.RemoveListener(*this, &UnitCardClickOpenPanel::OnClick);
    button->onClick.AddListener(*this, &UnitCardClickOpenPanel::OnClick);
  }
}

void UnitCardClickOpenPanel::OnDisable() {
  if (Button* button = btn.get()) button->onClick.RemoveListener(*this, &UnitCardClickOpenPanel::OnClick);
}

void UnitCardClickOpenPanel::OnClick() {
  UnitPageUnitPanelUI* page = UnitPageUnitPanelUI::I.get();
  LogInfo(Format("[UnitCardClickOpenPanel] Click! unitId={0} panelI={1}", unitId, page ? "True" : "False"));
  if (!unitId.empty() && page) page->ShowById(unitId, 1);
}

}  // namespace keg
