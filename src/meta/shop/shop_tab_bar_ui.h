// ShopTabBarUI: the shop page's tabs. Each tab shows its page while chosen, swaps its chosen and
// plain marks, and takes the chosen or plain colours on its background and label. Enabling the
// bar chooses the default tab again.
//
//   bar.tabs.push_back({&summonButton, &summonBack, &summonLabel, {}, {}, &summonPage});
//   bar.onTabChanged.AddAuthored(shop, [&shop](int tab) { if (tab == 1) shop.EnterShop(); });
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/widgets/ui_event.h"

namespace keg {

class Button;
class Image;
class Label;
class SceneObject;

class ShopTabBarUI : public Component {
 public:
  struct Tab {
    Ref<Button> button;
    Ref<Image> background;
    Ref<Label> label;
    Ref<SceneObject> selectedObject;
    Ref<SceneObject> normalObject;
    Ref<SceneObject> contentRoot;  // the page the tab shows
    ListenerId clickAction = 0;    // the listener the bar added
  };

  std::vector<Tab> tabs;
  int defaultIndex = 0;
  bool selectDefaultOnEnable = true;
  Color selectedBackgroundColor = Color::Hex(0xd65b20);
  Color normalBackgroundColor = Color::Hex(0x401700);
  Color selectedTextColor = Color::Hex(0x391200);
  Color normalTextColor = Color::Hex(0xb54c1a);
  UiEvent<int> onTabChanged;

  void SelectTab(int index);
  void SelectDefault();
  int CurrentIndex() const { return _currentIndex; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Repaint();

  int _currentIndex = -1;
};

}  // namespace keg
