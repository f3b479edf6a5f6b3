/*
 * Rebuilds the product cards under contentRoot from the manager's list. OnEnable finds the manager
 * and starts Reload without waiting for its end. Reload clears the old cards first, then waits for
 * the products and makes the new cards, so the list stays empty in between.
 */
#include "store/shop_iap_ui.h"

#include "engine/core/log.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "store/iap_product_card_ui.h"
#include "store/zuvo_iap_manager.h"

namespace keg {

void ShopIapUI::OnEnable() {
  if (!loadOnEnable) return;
  if (!iap) iap = ZuvoIAPManager::I;
  if (!iap || !contentRoot || !cardPrefab) return;
  (void)Reload(iap);
}

Task<void> ShopIapUI::Reload(Ref<ZuvoIAPManager> manager) {
  SceneObject& root = contentRoot->object();
  // Held as a copy of the child list, so destroying children cannot disturb the walk.
  std::vector<SceneObject*> old = root.children();
  for (auto child = old.rbegin(); child != old.rend(); ++child) {
    (*child)->SetActive(false);
    World::Current().Destroy(**child);
  }
  _cards.clear();
  std::vector<IapProductItem> products = co_await manager->FetchProductListAsync();
  // The content root may have been destroyed during the wait.
  if (!contentRoot) co_return;
  if (products.empty()) LogWarning("[ShopIapUI] no products (콘솔 노출 ON / 샌드박스 / 지원버전 확인)");
  for (const IapProductItem& item : products) {
    // The template names one product; each copy is given its own before it wakes.
    SceneObject* made = cardPrefab->Instantiate(&contentRoot->object(), [&item](SceneObject& copy) {
      if (auto* card = copy.GetComponent<IapProductCardUI>()) card->SetSku(item.sku);
    });
    IapProductCardUI* card = made ? made->GetComponent<IapProductCardUI>() : nullptr;
    if (!card) continue;
    // The card gets the whole list, so the sku set above is what ties it to its own product.
    card->ApplyPriceFromList(products, IapProductCardUI::IapProvider::Zuvo);
    card->RefreshInteractable();
    _cards.emplace_back(card);
  }
}

void ShopIapUI::OnClickBuy(const IapProductItem& item) {
  if (!iap) iap = ZuvoIAPManager::I;
  if (!iap) return;
  iap->ConfirmAndBuy(
      item.sku, [](const std::string& result) { LogInfo("[IAP] success orderId=" + result); },
      [](const std::string& error) { LogWarning("[IAP] failed " + error); });
}

}  // namespace keg
