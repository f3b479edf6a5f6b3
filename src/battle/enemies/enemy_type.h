// The kinds of enemy, which the difficulty profiles scale separately.
#pragma once

#include <boost/describe/enum.hpp>

#include "engine/core/records.h"

namespace keg {

enum class EnemyType { Normal = 0, Fast = 1, Tank = 2, Ranged = 3, Elite = 4, Boss = 5, Siege = 6 };
BOOST_DESCRIBE_ENUM(EnemyType, Normal, Fast, Tank, Ranged, Elite, Boss, Siege)
KEG_JSON_ENUM_AS_NAME(EnemyType)

}  // namespace keg
