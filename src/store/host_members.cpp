/*
 * Reads members of a JSON answer as text, where a non-object, an absent member and a null all end
 * as an empty string.
 */
#include "store/host_members.h"

namespace keg {

JsonElement GetMemberValue(const JsonElement& object, std::string_view name) {
  if (!object.IsObject()) return {};
  return object[name];
}

std::string GetString(const JsonElement& object, std::string_view name) {
  JsonElement value = GetMemberValue(object, name);
  if (!value.Exists() || value.IsNull()) return {};
  if (std::optional<std::string> text = value.String()) return *text;
  return value.Raw();
}

}  // namespace keg
