// IapProductCardUI: one product card of the shop. It holds the product's id in each store,
// chooses the store to buy in, shows the price the managers write into it, greys its button when
// it cannot buy (no id, no manager, or a once-only product already owned), shows its sold mark
// in the button's place while it is owned, and sends a tap to the chosen manager, which asks, buys and
// delivers.
//
//   card.provider = IapProductCardUI::IapProvider::Auto;   // the Android store when it is there
//   card.googlePlaySku = "gem_500";
//   card.zuvoSku = "gem_500";
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "store/iap_catalog.h"

namespace keg {

class Button;
class Label;
class SceneObject;

class IapProductCardUI : public Component {
 public:
  enum class IapProvider { Auto = 0, Zuvo = 1, GooglePlay = 2 };

  IapProvider provider = IapProvider::Auto;
  std::string zuvoSku;
  std::string googlePlaySku;
  Ref<Label> priceText;
  Ref<Button> buyButton;
  bool disableWhenInvalid = true;
  Ref<SceneObject> purchasedMark;  // shown while the card's once-only product is owned

  void RefreshInteractable();
  void SetPriceText(std::string text);
  void OnClickBuy();

  IapProvider ResolveProvider() const;
  std::string GetSkuForProvider(IapProvider store) const;
  bool HasValidSkuForResolvedProvider() const;
  bool HasAvailableManager() const;
  bool IsPurchasedNonConsumable() const;
  std::string GetResolvedSku() const { return GetSkuForProvider(ResolveProvider()); }
  std::string GetZuvoSku() const { return GetSkuForProvider(IapProvider::Zuvo); }
  std::string GetGooglePlaySku() const { return GetSkuForProvider(IapProvider::GooglePlay); }
  // The raw id of the resolved store; setting it sets the host id.
  const std::string& sku() const;
  void SetSku(std::string id) { zuvoSku = std::move(id); }
  // The price of this card's product in a store's list, taken by the id for that store.
  void ApplyPriceFromList(const std::vector<IapProductItem>& list, IapProvider store);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  ListenerId _clickListener = 0;
};

std::string_view IapProviderName(IapProductCardUI::IapProvider provider);

}  // namespace keg
