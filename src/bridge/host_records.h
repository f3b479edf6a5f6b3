// Every record and enum that the host's calls take, answer and raise, by topic. Their JSON form is
// the contract with the host: the keys and enum texts in these headers are what a host writes.
#pragma once

#include "bridge/records/account.h"
#include "bridge/records/advertising.h"
#include "bridge/records/device.h"
#include "bridge/records/enums.h"
#include "bridge/records/game_center.h"
#include "bridge/records/location.h"
#include "bridge/records/media.h"
#include "bridge/records/permission.h"
#include "bridge/records/purchase.h"
