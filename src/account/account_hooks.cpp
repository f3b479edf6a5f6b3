/*
 * Keeps one process-wide set of hooks, built on the first call.
 */
#include "account/account_hooks.h"

namespace keg {

AccountHooks& Hooks() {
  static AccountHooks hooks;
  return hooks;
}

}  // namespace keg
