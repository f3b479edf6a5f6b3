/*
 * Hands out one shared RunHooks, built on the first call.
 */
#include "run/run_hooks.h"

namespace keg {

RunHooks& RunServices() {
  static RunHooks hooks;
  return hooks;
}

}  // namespace keg
