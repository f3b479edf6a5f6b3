/*
 * Clears the queued offer and points two run hooks at static canvas functions, so they need no
 * canvas yet.
 */
#include "store/store_hooks.h"

#include "run/run_hooks.h"
#include "store/limited_package_offer.h"

namespace keg {

void InstallStoreHooks() {
  LimitedPackageOfferCanvas::ClearQueuedOpen();
  RunServices().queueLimitedPackageOffer = &LimitedPackageOfferCanvas::QueueOpenOnNextHomeVisit;
  RunServices().openQueuedLimitedPackageOffer = &LimitedPackageOfferCanvas::TryOpenQueuedOnHome;
}

}  // namespace keg
