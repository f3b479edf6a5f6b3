// JsonDocument: a parsed JSON text to walk by hand, for payloads with no fixed shape (host
// replies, ad callbacks). Records with a fixed shape use records.h instead.
//
//   JsonDocument doc = JsonDocument::Parse(reply);
//   if (!doc.Ok()) LogWarning(doc.Error());
//   JsonElement data = doc.Root()["data"];
//   std::string id = data["orderId"].AsString();   // finds "orderId", else "OrderID", else ""
//   if (data["receipt"].IsNull()) ...              // present and null, unlike a missing member
//   std::string raw = data["extra"].Raw();         // the sub-value's own compact text
//
// Lookups never fail: a missing member or index gives an element for which Exists() is false
// and every As... gives its fallback. An element keeps its document alive.
// Texts over 32 MiB or nested deeper than 128 levels are refused.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keg {

namespace json_detail {
// A value inside a parsed document, or none. Only json.cpp knows what it points at.
struct Node {
  const void* p = nullptr;
};
}  // namespace json_detail

class JsonElement {
 public:
  JsonElement() = default;

  bool Exists() const { return _node.p != nullptr; }
  bool IsNull() const;
  bool IsBool() const;
  bool IsNumber() const;
  bool IsString() const;
  bool IsArray() const;
  bool IsObject() const;

  // A member by its exact name, else the first whose name matches ignoring case.
  JsonElement operator[](std::string_view key) const;
  JsonElement operator[](size_t index) const;
  JsonElement operator[](int index) const {
    return index < 0 ? JsonElement() : (*this)[static_cast<size_t>(index)];
  }
  // Elements of an array or members of an object; 0 for anything else.
  size_t Size() const;
  std::vector<std::string> Keys() const;

  // The value when it has that type (an integer also reads as a double), else nullopt.
  std::optional<std::string> String() const;
  std::optional<int64_t> Int() const;
  std::optional<double> Number() const;
  std::optional<bool> Bool() const;
  std::string AsString(std::string_view fallback = {}) const {
    return String().value_or(std::string(fallback));
  }
  int64_t AsInt(int64_t fallback = 0) const { return Int().value_or(fallback); }
  double AsNumber(double fallback = 0) const { return Number().value_or(fallback); }
  bool AsBool(bool fallback = false) const { return Bool().value_or(fallback); }

  // Compact JSON text of this value; empty when it does not exist.
  std::string Raw() const;

  json_detail::Node Node() const { return _node; }

 private:
  friend class JsonDocument;
  JsonElement(std::shared_ptr<const void> document, json_detail::Node node)
      : _document(std::move(document)), _node(node) {}

  std::shared_ptr<const void> _document;
  json_detail::Node _node;
};

class JsonDocument {
 public:
  static JsonDocument Parse(std::string_view text);

  bool Ok() const { return _error.empty(); }
  // Where and why the text is not JSON: "line 3, column 5: unexpected '}'".
  const std::string& Error() const { return _error; }
  // A document that failed to parse has a root that does not exist.
  JsonElement Root() const;

 private:
  std::shared_ptr<const void> _root;
  std::string _error;
};

}  // namespace keg
