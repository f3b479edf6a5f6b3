// ShopIapUI: the host store's product list. Each time it is enabled it clears its list, asks the
// host-app manager for its products and makes one card per product, each bound to its own
// product: the card buys that product and shows its price.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/task.h"
#include "store/iap_catalog.h"

namespace keg {

class IapProductCardUI;
class RectTransform;
class Template;
class ZuvoIAPManager;

class ShopIapUI : public Component {
 public:
  Ref<ZuvoIAPManager> iap;  // the live manager when unset
  Ref<RectTransform> contentRoot;
  const Template* cardPrefab = nullptr;  // its root carries an IapProductCardUI
  bool loadOnEnable = true;

  void OnClickBuy(const IapProductItem& item);
  const std::vector<Ref<IapProductCardUI>>& cards() const { return _cards; }

 protected:
  void OnEnable() override;

 private:
  Task<void> Reload(Ref<ZuvoIAPManager> manager);

  std::vector<Ref<IapProductCardUI>> _cards;
};

}  // namespace keg
