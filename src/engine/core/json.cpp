/*
 * Reads and writes JSON through the nlohmann library, which the rest of the code meets only as
 * untyped node pointers. JsonDocument::Parse checks size and depth, then parses into a shared tree
 * that JsonElement and the node functions look into without copying. ReadContext turns faults met
 * while reading into messages that carry the path to the value. Writer goes the other way: its
 * calls build a tree, with Begin and End paired and a Key before each value in an object, and
 * Finish prints it.
 */
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/format.h"
#include "engine/core/records.h"
#include "engine/core/text.h"

namespace keg {
namespace {

using Json = nlohmann::ordered_json;  // keeps members in the order they were written

// 32 MiB; a text of exactly this size is still accepted.
constexpr size_t kMaxTextBytes = 32u << 20;
constexpr int kMaxDepth = 128;
constexpr size_t kMaxWarnings = 64;
constexpr size_t kMaxShownText = 40;

// Nodes borrow from the tree and own nothing, so one is valid only while its tree lives and is not
// changed. A null pointer stands for a missing value, which most functions below test for first.
const Json* Of(json_detail::Node node) {
  return static_cast<const Json*>(node.p);
}

// Deepest nesting of brackets outside strings. The parser itself does not recurse, but every
// walk over the tree afterwards would, so a hostile text is stopped before it is parsed.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t k = 0; k < text.size(); ++k) {
    char c = text[k];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so \" does not end the string and brackets after it are
        // still taken as text.
        ++k;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  // Brackets are only counted here, not matched by kind; the parser rejects "[}" later. For
  // [{"a":"]"}] the result is 2, since the bracket in the string does not count.
  return deepest;
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the library's tag.
std::string WithoutTag(std::string_view message) {
  if (message.starts_with('[')) {
    size_t close = message.find("] ");
    if (close != std::string_view::npos) message.remove_prefix(close + 2);
  }
  return std::string(message);
}

// Names a value for an error message. Arrays and objects are not printed, and long strings are
// cut, so one bad value cannot flood the log.
std::string Describe(json_detail::Node node) {
  const Json* json = Of(node);
  if (!json) return "nothing";
  switch (json->type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return json->get<bool>() ? "true" : "false";
    case Json::value_t::string: {
      const auto& text = json->get_ref<const std::string&>();
      std::string shown(TruncateUtf16(text, static_cast<int>(kMaxShownText)));
      // Dumping adds the quotes and escapes. The replace handler matters because the library's
      // default throws on invalid UTF-8.
      return Json(shown).dump(-1, ' ', false, Json::error_handler_t::replace) +
             (shown.size() < text.size() ? "..." : "");
    }
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return json->dump();
  }
}

}  // namespace

namespace json_detail {

// Reports how the number was written, so 3.0 is Float here even though SignedOf will read it as 3.
NodeType TypeOf(Node node) {
  const Json* json = Of(node);
  if (!json) return NodeType::Missing;
  switch (json->type()) {
    case Json::value_t::null:
      return NodeType::Null;
    case Json::value_t::boolean:
      return NodeType::Bool;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return NodeType::Integer;
    case Json::value_t::number_float:
      return NodeType::Float;
    case Json::value_t::string:
      return NodeType::String;
    case Json::value_t::array:
      return NodeType::Array;
    case Json::value_t::object:
      return NodeType::Object;
    default:
      return NodeType::Missing;  // discarded or binary values never come out of text
  }
}

// The caller must already know the node is a bool; a missing node is not tested for here.
bool BoolOf(Node node) {
  return Of(node)->get<bool>();
}

// An integral float such as 3.0 reads as an integer; 3.5 does not.
bool SignedOf(Node node, int64_t min, int64_t max, int64_t& out) {
  const Json* json = Of(node);
  if (!json) return false;
  // Must come before the is_number_integer test, which is also true for unsigned numbers; there, a
  // value above INT64_MAX would wrap to a negative one. Only max is compared, so this relies on
  // min being zero or less and max not being negative.
  if (json->is_number_unsigned()) {
    auto value = json->get<uint64_t>();
    if (value > static_cast<uint64_t>(max)) return false;
    out = static_cast<int64_t>(value);
    return true;
  }
  if (json->is_number_integer()) {
    auto value = json->get<int64_t>();
    if (value < min || value > max) return false;
    out = value;
    return true;
  }
  if (json->is_number_float()) {
    // Exponent forms land here as well: 1e3 is a float to the parser and reads as 1000.
    double value = json->get<double>();
    // Compared as doubles: max itself may round up, so the upper bound is exclusive of 2^63.
    if (value != std::trunc(value) || value < static_cast<double>(min) || value >= 9223372036854775808.0 ||
        value > static_cast<double>(max))
      return false;
    out = static_cast<int64_t>(value);
    return true;
  }
  return false;
}

bool UnsignedOf(Node node, uint64_t max, uint64_t& out) {
  const Json* json = Of(node);
  if (!json) return false;
  if (json->is_number_unsigned()) {
    auto value = json->get<uint64_t>();
    if (value > max) return false;
    out = value;
    return true;
  }
  if (json->is_number_integer()) return false;  // negative: the parser keeps positives unsigned
  if (json->is_number_float()) {
    double value = json->get<double>();
    // UINT64_MAX rounds up to 2^64 as a double, so the test against max alone would let 2^64
    // through, and the cast cannot hold it.
    if (value != std::trunc(value) || value < 0 || value >= 18446744073709551616.0 ||
        value > static_cast<double>(max))
      return false;
    out = static_cast<uint64_t>(value);
    return true;
  }
  return false;
}

// Accepts integers too, but a double is exact only up to 2^53: 9007199254740993 comes out as
// 9007199254740992.
bool NumberOf(Node node, double& out) {
  const Json* json = Of(node);
  if (!json || !json->is_number()) return false;
  out = json->get<double>();
  return true;
}

// The view points into the tree and must not outlive it. The node must already be known to be a
// string.
std::string_view StringOf(Node node) {
  return Of(node)->get_ref<const std::string&>();
}

size_t SizeOf(Node node) {
  const Json* json = Of(node);
  // The library gives a plain number or string the size 1, so anything but a container is turned
  // away first.
  if (!json || !(json->is_array() || json->is_object())) return 0;
  return json->size();
}

Node ElementOf(Node node, size_t index) {
  const Json* json = Of(node);
  // The library does not check the index on a const array, so the bound has to be tested here.
  if (!json || !json->is_array() || index >= json->size()) return {};
  return {&(*json)[index]};
}

Node MemberOf(Node node, std::string_view key) {
  const Json* json = Of(node);
  if (!json || !json->is_object()) return {};
  auto it = json->find(key);
  return it == json->end() ? Node{} : Node{&*it};
}

// An exact match wins wherever it stands; otherwise the first match in written order does. With
// {"Name":1,"name":2}, "name" finds 2 and "NAME" finds 1.
Node MemberOfAnyCase(Node node, std::string_view key) {
  Node exact = MemberOf(node, key);
  if (exact.p) return exact;
  const Json* json = Of(node);
  if (!json || !json->is_object()) return {};
  for (const auto& [name, value] : json->items())
    if (EqualsIgnoreCase(name, key)) return {&value};
  return {};
}

// Prints the tree again in compact form, so spacing and number style may differ from the text that
// was parsed. A missing node gives an empty string, unlike a JSON null, which gives "null".
std::string RawOf(Node node) {
  const Json* json = Of(node);
  return json ? json->dump(-1, ' ', false, Json::error_handler_t::replace) : std::string();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return EqualsIgnoreCase(a, b);
}

void VisitMembers(Node node, void* context, MemberVisitor visit) {
  const Json* json = Of(node);
  if (!json || !json->is_object()) return;
  for (const auto& [key, value] : json->items()) visit(context, key, {&value});
}

// Compares with case, after trimming the listed names: "b" is found in "a, b", "B" is not.
bool NameListed(std::string_view name, std::string_view list) {
  for (const auto& listed : Split(list, ","))
    if (Trim(listed) == name) return true;
  return false;
}

ReadContext::ReadContext(JsonMode mode, std::string_view source) : _mode(mode), _source(source) {}

// Writes a path such as $.items[2]["a.b"]. Key segments are quoted as JSON, so a dot or bracket
// inside a key cannot be mistaken for a step of the path.
std::string ReadContext::Path() const {
  std::string path = "$";
  for (const auto& segment : _path) {
    switch (segment.kind) {
      case Segment::Member:
        path += '.';
        path += segment.name;
        break;
      case Segment::Index:
        path += Format("[{0}]", segment.index);
        break;
      case Segment::Key:
        path +=
            '[' + Json(std::string(segment.name)).dump(-1, ' ', false, Json::error_handler_t::replace) + ']';
        break;
    }
  }
  return path;
}

// The found text goes in as an argument, not as part of the pattern, so braces in it are not read
// as placeholders.
void ReadContext::Mismatch(Node found, std::string_view expected) {
  Report(Format("expected {0}, found {1}", expected, Describe(found)));
}

void ReadContext::UnknownMember(std::string_view name) {
  Report(Format("unknown member \"{0}\"", name));
}

void ReadContext::MissingMember(std::string_view name) {
  Report(Format("missing member \"{0}\"", name));
}

// The path is taken at this moment, so call it while _path still leads to the faulty value. When
// faults stop the reading, only the first message is kept; otherwise warnings collect up to
// kMaxWarnings and later ones are dropped.
void ReadContext::Report(std::string_view what) {
  std::string message = (_source.empty() ? "" : _source + ": ") + Path() + ": " + std::string(what);
  if (StopsAtFault()) {
    if (_error.empty()) _error = std::move(message);
    return;
  }
  if (_warnings.size() < kMaxWarnings) _warnings.push_back(std::move(message));
}

struct Writer::Impl {
  Json root;
  // Adding to a container may move its earlier children in memory. The pointers here stay good
  // because values go only into the innermost container, whose children are all closed by then.
  std::vector<Json*> open;  // the arrays and objects being filled, innermost last
  // One key serves all levels: a nested container gets its slot when it begins, before inner keys
  // overwrite this.
  std::string key;

  // Places a value in the innermost open container, or makes it the root.
  Json& Place(Json value) {
    if (open.empty()) {
      root = std::move(value);
      return root;
    }
    Json& container = *open.back();
    if (container.is_array()) {
      container.push_back(std::move(value));
      return container.back();
    }
    // The key is not cleared after use, so a second value without a new Key call replaces the
    // first. Repeating a key does the same and keeps its original position.
    Json& slot = container[key];
    slot = std::move(value);
    return slot;
  }
};

Writer::Writer() : _impl(std::make_unique<Impl>()) {}
// Defined after Impl, because deleting it needs the complete type.
Writer::~Writer() = default;

void Writer::BeginObject() {
  _impl->open.push_back(&_impl->Place(Json::object()));
}
void Writer::Key(std::string_view key) {
  _impl->key = key;
}
void Writer::EndObject() {
  _impl->open.pop_back();
}
void Writer::BeginArray() {
  _impl->open.push_back(&_impl->Place(Json::array()));
}
void Writer::EndArray() {
  _impl->open.pop_back();
}
void Writer::Null() {
  _impl->Place(nullptr);
}
void Writer::Bool(bool value) {
  _impl->Place(value);
}
void Writer::Int(int64_t value) {
  _impl->Place(value);
}
void Writer::UInt(uint64_t value) {
  _impl->Place(value);
}

void Writer::Float(float value) {
  // JSON has no NaN or infinity, so these become null and do not read back as numbers.
  if (!std::isfinite(value)) {
    _impl->Place(nullptr);
    return;
  }
  // Widened directly, 0.1f would print as 0.10000000149011612. Its shortest float digits read
  // as a double print back as those same digits.
  char buffer[32];
  // to_chars adds no terminating zero; written.ptr marks where the digits end for the read below.
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = 0;
  std::from_chars(buffer, written.ptr, widened);
  _impl->Place(widened);
}

void Writer::Double(double value) {
  _impl->Place(std::isfinite(value) ? Json(value) : Json(nullptr));
}

void Writer::String(std::string_view value) {
  _impl->Place(std::string(value));
}

void Writer::Raw(std::string_view json) {
  // Our own texts come from a parse and are JSON; anything else is written as null.
  Json value = json.empty() ? Json(nullptr) : Json::parse(json, nullptr, false);
  // With exceptions turned off, the parser returns a discarded value for bad text, and that must
  // not enter the tree.
  _impl->Place(value.is_discarded() ? Json(nullptr) : std::move(value));
}

// Leaves the tree as it is, so it can be called again. Invalid UTF-8 in written strings comes out
// as the replacement character instead of throwing.
std::string Writer::Finish(bool pretty) {
  return _impl->root.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

std::string ParseFailure(const JsonDocument& document, std::string_view source) {
  return (source.empty() ? "" : std::string(source) + ": ") + document.Error();
}

}  // namespace json_detail

// False for a missing element as well, so this tells a written null from an absent member.
bool JsonElement::IsNull() const {
  return Of(_node) && Of(_node)->is_null();
}
bool JsonElement::IsBool() const {
  return Of(_node) && Of(_node)->is_boolean();
}
bool JsonElement::IsNumber() const {
  return Of(_node) && Of(_node)->is_number();
}
bool JsonElement::IsString() const {
  return Of(_node) && Of(_node)->is_string();
}
bool JsonElement::IsArray() const {
  return Of(_node) && Of(_node)->is_array();
}
bool JsonElement::IsObject() const {
  return Of(_node) && Of(_node)->is_object();
}

JsonElement JsonElement::operator[](std::string_view key) const {
  json_detail::Node member = json_detail::MemberOfAnyCase(_node, key);
  // The result shares ownership of the tree. A missing member gives an empty element, so chained
  // lookups such as root["a"]["b"] simply end up missing.
  return member.p ? JsonElement(_document, member) : JsonElement();
}

JsonElement JsonElement::operator[](size_t index) const {
  json_detail::Node element = json_detail::ElementOf(_node, index);
  return element.p ? JsonElement(_document, element) : JsonElement();
}

size_t JsonElement::Size() const {
  return json_detail::SizeOf(_node);
}

std::vector<std::string> JsonElement::Keys() const {
  std::vector<std::string> keys;
  const Json* json = Of(_node);
  if (!json || !json->is_object()) return keys;
  for (const auto& [name, value] : json->items()) keys.push_back(name);
  return keys;
}

std::optional<std::string> JsonElement::String() const {
  if (!IsString()) return std::nullopt;
  return Of(_node)->get<std::string>();
}

std::optional<int64_t> JsonElement::Int() const {
  int64_t value = 0;
  // The full range is allowed, so this fails only for non-numbers, fractions such as 3.5 and
  // values outside 64 bits.
  if (!json_detail::SignedOf(_node, INT64_MIN, INT64_MAX, value)) return std::nullopt;
  return value;
}

std::optional<double> JsonElement::Number() const {
  double value = 0;
  if (!json_detail::NumberOf(_node, value)) return std::nullopt;
  return value;
}

std::optional<bool> JsonElement::Bool() const {
  if (!IsBool()) return std::nullopt;
  return Of(_node)->get<bool>();
}

std::string JsonElement::Raw() const {
  return json_detail::RawOf(_node);
}

JsonDocument JsonDocument::Parse(std::string_view text) {
  JsonDocument document;
  if (text.size() > kMaxTextBytes) {
    document._error = Format("refused: {0} bytes is over the limit of {1}", text.size(), kMaxTextBytes);
    return document;
  }
  if (NestingDepth(text) > kMaxDepth) {
    document._error = Format("refused: nested deeper than {0} levels", kMaxDepth);
    return document;
  }
  try {
    document._root = std::make_shared<const Json>(Json::parse(text));
  } catch (const Json::exception& error) {
    document._error = WithoutTag(error.what());
  }
  return document;
}

JsonElement JsonDocument::Root() const {
  if (!_root) return {};
  // The element holds its own share of the tree, so it stays usable after the document is gone.
  return JsonElement(_root, {_root.get()});
}

}  // namespace keg
