// One number in one format, as a placeholder of Format writes it: the standard formats ("F2", "N0",
// "G", "R", "D", "X") and custom patterns ("#,##0.00초"), rounded as the runtime rounds. Each gives
// false, with `out` partly written, when the format does not suit the value (D or X on a fraction).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace keg::number_format {

bool AppendFloat(std::string& out, float value, std::string_view spec);
bool AppendDouble(std::string& out, double value, std::string_view spec);
bool AppendInt(std::string& out, int64_t value, std::string_view spec);
bool AppendUInt(std::string& out, uint64_t value, std::string_view spec);

}  // namespace keg::number_format
