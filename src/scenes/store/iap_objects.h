// The purchases as the lobby places them: both purchase managers, each on its own root object
// that outlives its scene, given the products file's catalogue and the stand-in store's listing;
// the shop's product cards with the pass badges; the daily reward pass claimers; and the limited
// offer over the home page.
//
//   PlaceIapManagers();                            // in the lobby scene, before any card
//   BuildProductCards(shop, lobby);                // the cards on the shop page's products tab
//   BuildLimitedOffer(pages);                      // the offer and its home trigger
#pragma once

#include "scenes/kit/widget.h"

namespace keg {

class LimitedPackageOfferCanvas;
struct LobbyContext;
struct LobbyPages;
struct ProductsFile;
struct ShopPage;

// The products file as the app ships it; empty (with the error logged) when it cannot be read.
const ProductsFile& ShippedProducts();

void PlaceIapManagers();
// One claimer for each pass the shop sells, on the lobby scene.
void PlaceDailyPassClaimers();
// The cards fill the products tab; the purchase managers draw package units from its summons.
void BuildProductCards(const ShopPage& shop, const LobbyContext& lobby);
LimitedPackageOfferCanvas& BuildLimitedOffer(const LobbyPages& pages);

}  // namespace keg
