// The grade a damage number carries: its colour and effect follow the hitting unit's rarity.
#pragma once

#include <boost/describe/enum.hpp>

#include "engine/core/records.h"

namespace keg {

enum class HitGrade { Normal = 0, Rare = 1, Hero = 2, Legend = 3 };
BOOST_DESCRIBE_ENUM(HitGrade, Normal, Rare, Hero, Legend)
KEG_JSON_ENUM_AS_NAME(HitGrade)

}  // namespace keg
