// What the run asks of the lobby's offers, which are built on top of it. The lobby fills these in
// when it starts; an empty hook is an offer that is not there, and the run goes on without it.
#pragma once

#include <functional>

namespace keg {

struct RunHooks {
  // Asks the lobby to open the limited package offer on its next visit (held in memory only).
  std::function<void()> queueLimitedPackageOffer;
  // Opens the limited package offer when one was asked for; true when it opened.
  std::function<bool()> openQueuedLimitedPackageOffer;
};

RunHooks& RunServices();

}  // namespace keg
