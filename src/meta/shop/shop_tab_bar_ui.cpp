/*
 * Keeps one tab of a list chosen and paints the rest as plain. Awake ties each tab's button to its
 * position in the list, clicks and the default choice both go through SelectTab, and Repaint
 * derives the visuals from _currentIndex. Fill tabs before Awake runs: buttons added or moved
 * later are not wired again.
 */
#include "meta/shop/shop_tab_bar_ui.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"

namespace keg {

void ShopTabBarUI::Awake() {
  for (size_t i = 0; i < tabs.size(); ++i) {
    Tab& tab = tabs[i];
    if (!tab.button) continue;
    const int index = static_cast<int>(i);
    // The id is kept because OnDestroy needs it to remove this very listener.
    tab.clickAction = tab.button->onClick.AddListener(*this, [this, index] { SelectTab(index); });
  }
}

void ShopTabBarUI::OnDestroy() {
  for (Tab& tab : tabs)
    if (tab.button) tab.button->onClick.RemoveListener(tab.clickAction);
}

void ShopTabBarUI::OnEnable() {
  // When the default tab is still the current one this just repaints; onTabChanged is not raised.
  if (selectDefaultOnEnable) return SelectDefault();
  if (_currentIndex >= 0) Repaint();
}

void ShopTabBarUI::SelectDefault() {
  if (tabs.empty()) return;
  SelectTab(std::clamp(defaultIndex, 0, static_cast<int>(tabs.size()) - 1));
}

void ShopTabBarUI::SelectTab(int index) {
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  if (index == _currentIndex) return Repaint();
  // Stored and painted before the event, so listeners already see the new CurrentIndex and page.
  _currentIndex = index;
  Repaint();
  onTabChanged.Invoke(index);
}

void ShopTabBarUI::Repaint() {
  for (size_t i = 0; i < tabs.size(); ++i) {
    const Tab& tab = tabs[i];
    const bool chosen = static_cast<int>(i) == _currentIndex;
    if (tab.contentRoot) tab.contentRoot->SetActive(chosen);
    if (tab.selectedObject) tab.selectedObject->SetActive(chosen);
    if (tab.normalObject) tab.normalObject->SetActive(!chosen);
    if (tab.background) tab.background->color = chosen ? selectedBackgroundColor : normalBackgroundColor;
    if (tab.label) tab.label->color = chosen ? selectedTextColor : normalTextColor;
  }
}

}  // namespace keg
