// The machinery behind records.h: type-driven reading and writing over an opaque document, so
// that the JSON library stays inside json.cpp. Nothing here is meant to be called directly.
#pragma once

#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

namespace keg {
template <class T>
struct NamedRef;
}

namespace keg::json_detail {

// Missing and Null are kept apart because they act differently: a missing member keeps the value
// it had, while a null one can clear a text or list, reset an optional, or be refused.
enum class NodeType : uint8_t { Missing, Null, Bool, Integer, Float, String, Array, Object };

NodeType TypeOf(Node node);
bool BoolOf(Node node);
// False unless the node is a number with an integral value within the limits.
bool SignedOf(Node node, int64_t min, int64_t max, int64_t& out);
bool UnsignedOf(Node node, uint64_t max, uint64_t& out);
bool NumberOf(Node node, double& out);
std::string_view StringOf(Node node);
size_t SizeOf(Node node);
Node ElementOf(Node node, size_t index);
Node MemberOf(Node node, std::string_view key);         // exact name only
Node MemberOfAnyCase(Node node, std::string_view key);  // exact name, else the first ignoring case
std::string RawOf(Node node);                           // the value's compact text
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
using MemberVisitor = void (*)(void* context, std::string_view key, Node value);
void VisitMembers(Node node, void* context, MemberVisitor visit);

// VisitMembers takes a plain function pointer, so the callable's address travels as the context
// and the captureless lambda casts it back to its real type. The visitor returns nothing and so
// cannot end the walk; callers that want to stop early test Stopped() at the top of each visit.
template <class F>
void ForEachMember(Node node, F&& visit) {
  using Visit = std::remove_reference_t<F>;
  VisitMembers(node, &visit, [](void* context, std::string_view key, Node value) {
    (*static_cast<Visit*>(context))(key, value);
  });
}

// True when `name` is one of the comma-separated names in `list` ("a, b, c").
bool NameListed(std::string_view name, std::string_view list);

// Tracks where the reader is and collects what went wrong there.
class ReadContext {
 public:
  ReadContext(JsonMode mode, std::string_view source);

  JsonMode mode() const { return _mode; }
  bool Strict() const { return _mode == JsonMode::Strict; }
  bool Wire() const { return _mode == JsonMode::Wire; }
  // Lenient reading goes on past a fault; the other modes stop at the first.
  bool StopsAtFault() const { return _mode != JsonMode::Lenient; }
  // A recorded error is itself the stop flag. Nothing is thrown, so the loops in the readers ask
  // this before each further element or member.
  bool Stopped() const { return !_error.empty(); }

  void EnterMember(std::string_view name) { _path.push_back({name, 0, Segment::Member}); }
  void EnterIndex(size_t index) { _path.push_back({{}, index, Segment::Index}); }
  void EnterKey(std::string_view key) { _path.push_back({key, 0, Segment::Key}); }
  // Pairs with one Enter call. The readers call it before they look at the result, so that a
  // failed child does not leave its segment on the path of later messages.
  void Leave() { _path.pop_back(); }

  void Mismatch(Node found, std::string_view expected);
  void UnknownMember(std::string_view name);
  void MissingMember(std::string_view name);

  // Moves the text out, and Stopped() looks at that same text, so this is for when reading is
  // over.
  std::string TakeError() { return std::move(_error); }
  std::vector<std::string> TakeWarnings() { return std::move(_warnings); }

 private:
  // One step of the path. Member and Key use the name, Index uses the number. The name is a view,
  // so its text must live until the matching Leave: record keys come from the static list in
  // KeysOf, map keys from the document being read.
  struct Segment {
    std::string_view name;
    size_t index;
    enum Kind : uint8_t { Member, Index, Key } kind;
  };
  std::string Path() const;
  void Report(std::string_view what);

  JsonMode _mode;
  std::string _source;
  std::vector<Segment> _path;
  std::string _error;
  std::vector<std::string> _warnings;
};

// Builds a document value by value; json.cpp holds the tree.
class Writer {
 public:
  Writer();
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void BeginObject();
  void Key(std::string_view key);  // names the next value inside an object
  void EndObject();
  void BeginArray();
  void EndArray();
  void Null();
  void Bool(bool value);
  void Int(int64_t value);
  void UInt(uint64_t value);
  void Float(float value);  // written in the fewest digits that read back as the same float
  void Double(double value);
  void String(std::string_view value);  // invalid UTF-8 is written as U+FFFD
  void Raw(std::string_view json);      // a JSON text as a value; empty or not JSON: null
  std::string Finish(bool pretty);

 private:
  // Incomplete in this header, which is why the destructor is declared above and defined
  // elsewhere: unique_ptr needs the complete type to delete it.
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// The defaults for types without the matching macro. A macro's overload takes const Type*, is
// found through the type's own namespace, and wins because an exact pointer match beats the
// conversion to const void*.
inline bool KegJsonRequiredMember(const void*, std::string_view) {
  return false;
}
constexpr bool KegJsonCamelCase(const void*) {
  return false;
}
constexpr std::string_view KegJsonKey(const void*, std::string_view) {
  return {};
}

// These traits answer no in the primary template and yes in a specialization; Write and Read pick
// their branch by them at compile time.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
// Only maps keyed by std::string match, since a JSON key is text. A map with int keys reaches the
// static_assert at the end of Write or Read.
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
struct IsNamedRef : std::false_type {};
template <class T>
struct IsNamedRef<NamedRef<T>> : std::true_type {};

// True when the macro's function can be found for this enum. There is no const void* fallback for
// these two, because one would make the test succeed for every enum. The macro has to come before
// the first use of the enum in a read or write.
template <class E>
concept EnumAsName = std::is_enum_v<E> && requires { KegJsonEnumAsName(static_cast<const E*>(nullptr)); };
template <class E>
concept EnumWithTexts = std::is_enum_v<E> && requires { KegJsonEnumTexts(static_cast<const E*>(nullptr)); };
template <class T>
concept Record = boost::describe::has_describe_members<T>::value;
template <class E>
concept DescribedEnum = std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value;

// Public members, those of described bases included. KeysOf and the loops in Write and ReadRecord
// walk this same list, which is what lets them match a member to its key by position.
template <class T>
using MembersOf =
    boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;

template <class T>
constexpr bool IsCatchAll = std::is_same_v<T, JsonCatchAll>;

// The key of each member, in the order of MembersOf<T>; made once per record type.
template <class T>
const std::vector<std::string>& KeysOf() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> made;
    constexpr bool camel = KegJsonCamelCase(static_cast<const T*>(nullptr));
    boost::mp11::mp_for_each<MembersOf<T>>([&](auto member) {
      std::string_view renamed = KegJsonKey(static_cast<const T*>(nullptr), member.name);
      std::string key(renamed.empty() ? std::string_view(member.name) : renamed);
      // A key given by KEG_JSON_KEY is used as it stands; otherwise just the first letter changes,
      // and only from A to Z: "OrderId" becomes "orderId", "URL" becomes "uRL".
      if (camel && renamed.empty() && !key.empty() && key[0] >= 'A' && key[0] <= 'Z') key[0] += 'a' - 'A';
      // A catch-all member gets an entry too, though it is not written under it, so that positions
      // stay in step with MembersOf.
      made.push_back(std::move(key));
    });
    return made;
  }();
  return keys;
}

// The wire text of an enumerator, or null for a value that names none.
template <EnumWithTexts E>
const std::string_view* EnumText(E value) {
  constexpr auto texts = KegJsonEnumTexts(static_cast<const E*>(nullptr));
  using Enumerators = boost::describe::describe_enumerators<E>;
  static_assert(texts.size() == boost::mp11::mp_size<Enumerators>::value,
                "KEG_JSON_ENUM_TEXTS needs one text per enumerator, in their order");
  // The function returns a pointer into this array, so it needs static storage; the local `texts`
  // is gone after the return.
  static constexpr auto kTexts = texts;
  const std::string_view* found = nullptr;
  size_t k = 0;
  boost::mp11::mp_for_each<Enumerators>([&](auto e) {
    // mp_for_each cannot be left early, hence the test of `found`. When two enumerators share a
    // value, the first one's text is written.
    if (!found && e.value == value) found = &kTexts[k];
    ++k;
  });
  return found;
}

// An enumerator by its wire text or its name: exactly first, then ignoring case.
template <EnumWithTexts E>
bool EnumFromText(std::string_view text, E& out) {
  constexpr auto texts = KegJsonEnumTexts(static_cast<const E*>(nullptr));
  // The exact pass runs over all enumerators before case is ignored, so with the texts "a" and "A"
  // the input "A" gives the second one and not the first.
  for (int pass = 0; pass < 2; ++pass) {
    bool found = false;
    size_t k = 0;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto e) {
      bool same = pass == 0 ? (texts[k] == text || std::string_view(e.name) == text)
                            : (EqualsIgnoringCase(texts[k], text) || EqualsIgnoringCase(e.name, text));
      if (!found && same) {
        out = e.value;
        found = true;
      }
      ++k;
    });
    if (found) return true;
  }
  return false;
}

// Builds the "expected" part of a message in the form the enum is written in. Without a macro,
// Normal = 0 and Rare = 1 give: one of 0 (Normal), 1 (Rare).
template <class E>
std::string EnumChoices() {
  std::string choices;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto e) {
    if (!choices.empty()) choices += ", ";
    if constexpr (EnumWithTexts<E>) {
      // EnumText cannot give null here, as the value comes from the enumerator list itself.
      choices += std::string("\"") + std::string(*EnumText(e.value)) + "\"";
    } else if constexpr (EnumAsName<E>) {
      choices += std::string("\"") + e.name + "\"";
    } else {
      choices += std::to_string(static_cast<int64_t>(e.value)) + " (" + e.name + ")";
    }
  });
  return "one of " + choices;
}

// Compares with each declared value, so a combination of flags needs an enumerator of its own:
// with 1 and 2 declared, 3 is not one.
template <class E>
bool IsEnumerator(E value) {
  bool found = false;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>(
      [&](auto e) { found |= e.value == value; });
  return found;
}

// The branch is chosen at compile time and the order matters. bool comes first because it is also
// an unsigned integral type and would go out as 1 or 0; enums with texts or names come before the
// plain enum branch, which would write them as numbers.
template <class T>
void Write(Writer& writer, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    writer.Bool(value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    writer.Int(value);
  } else if constexpr (std::is_integral_v<T>) {
    writer.UInt(value);
  } else if constexpr (std::is_same_v<T, float>) {
    writer.Float(value);
  } else if constexpr (std::is_same_v<T, double>) {
    writer.Double(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    writer.String(value);
  } else if constexpr (std::is_same_v<T, JsonValue>) {
    writer.Raw(value.json);
  } else if constexpr (EnumWithTexts<T>) {
    if (const std::string_view* text = EnumText(value)) {
      writer.String(*text);
    } else {
      // A value without an enumerator goes out as its number, so it is not lost: ReadEnum takes
      // that number back in lenient and wire mode, while strict mode refuses it.
      writer.Int(static_cast<int64_t>(value));
    }
  } else if constexpr (EnumAsName<T>) {
    const char* name = boost::describe::enum_to_string(value, nullptr);
    if (name) {
      writer.String(name);
    } else {
      writer.Int(static_cast<int64_t>(value));
    }
  } else if constexpr (std::is_enum_v<T>) {
    writer.Int(static_cast<int64_t>(value));
  } else if constexpr (IsOptional<T>::value) {
    if (value) {
      Write(writer, *value);
    } else {
      writer.Null();
    }
  } else if constexpr (IsNamedRef<T>::value) {
    if (value.name.empty()) {
      writer.Null();
    } else {
      writer.String(value.name);
    }
  } else if constexpr (IsGlmVec<T>::value) {
    writer.BeginArray();
    for (int k = 0; k < T::length(); ++k) Write(writer, value[k]);
    writer.EndArray();
  } else if constexpr (IsVector<T>::value) {
    writer.BeginArray();
    // A std::vector<bool> may hand out a proxy instead of a bool; the cast makes the inner Write
    // see the real element type.
    for (const auto& element : value) Write(writer, static_cast<const typename T::value_type&>(element));
    writer.EndArray();
  } else if constexpr (IsStringMap<T>::value) {
    writer.BeginObject();
    for (const auto& [key, element] : value) {
      writer.Key(key);
      Write(writer, element);
    }
    writer.EndObject();
  } else if constexpr (Record<T>) {
    writer.BeginObject();
    const auto& keys = KeysOf<T>();
    size_t k = 0;
    boost::mp11::mp_for_each<MembersOf<T>>([&](auto member) {
      const auto& held = value.*member.pointer;
      if constexpr (IsCatchAll<std::remove_cvref_t<decltype(held)>>) {
        // The kept entries go straight into the record's own object, at the place where the
        // catch-all stands among the members, and not into a nested one.
        for (const auto& [key, extra] : held.entries) {
          writer.Key(key);
          writer.Raw(extra.json);
        }
      } else {
        writer.Key(keys[k]);
        Write(writer, held);
      }
      ++k;
    });
    writer.EndObject();
  } else {
    // The condition depends on T, so it fails only when an unsupported type really gets here, not
    // whenever the header is included.
    static_assert(sizeof(T) == 0, "not a record type: describe it with BOOST_DESCRIBE_STRUCT");
  }
}

// Each Read gives false when the node had the wrong shape for T, leaving `out` as it was; a
// record with a bad member still counts as read. Problems go to the context either way.
template <class T>
bool Read(ReadContext& context, Node node, T& out);

// Text is tried first for any described enum, whichever way it is written, and then a number.
// `out` changes only on success.
template <class E>
bool ReadEnum(ReadContext& context, Node node, E& out) {
  using Underlying = std::underlying_type_t<E>;
  if constexpr (EnumWithTexts<E>) {
    if (TypeOf(node) == NodeType::String) {
      if (!EnumFromText(StringOf(node), out)) {
        context.Mismatch(node, EnumChoices<E>());
        return false;
      }
      return true;
    }
  } else if constexpr (DescribedEnum<E>) {
    if (TypeOf(node) == NodeType::String) {
      E named{};
      // enum_from_string wants a terminated string, which a view does not promise. It matches the
      // exact case, unlike EnumFromText.
      std::string name(StringOf(node));
      if (!boost::describe::enum_from_string(name.c_str(), named)) {
        context.Mismatch(node, EnumChoices<E>());
        return false;
      }
      out = named;
      return true;
    }
  }
  int64_t number = 0;
  // The limits are those of the underlying type, so the cast below cannot cut the number: an enum
  // over uint8_t refuses 256 instead of turning it into 0.
  if (!SignedOf(node, std::numeric_limits<Underlying>::min(), std::numeric_limits<Underlying>::max(),
                number)) {
    if constexpr (DescribedEnum<E>) {
      context.Mismatch(node, EnumChoices<E>());
    } else {
      context.Mismatch(node, "an integer");
    }
    return false;
  }
  auto value = static_cast<E>(number);
  if constexpr (DescribedEnum<E>) {
    // Stored data may hold a value a later version added; authored data must name a real one.
    if (context.Strict() && !IsEnumerator(value)) {
      context.Mismatch(node, EnumChoices<E>());
      return false;
    }
  }
  out = value;
  return true;
}

// Works in two passes: first over the keys of the document, to find those no member has, then over
// the members, to fill them. In strict mode an unknown key is therefore reported before a bad
// value or a missing member of the same record.
template <class T>
void ReadRecord(ReadContext& context, Node node, T& out) {
  const auto& keys = KeysOf<T>();
  JsonCatchAll* catchAll = nullptr;
  boost::mp11::mp_for_each<MembersOf<T>>([&](auto member) {
    if constexpr (IsCatchAll<std::remove_cvref_t<decltype(out.*member.pointer)>>)
      catchAll = &(out.*member.pointer);
  });
  // In lenient and wire mode a record without a catch-all skips this walk, and that is how its
  // unknown keys get ignored.
  if (context.Strict() || catchAll) {
    // FromJsonOnto may start from a record that already holds entries; without this the old ones
    // would stay in front of the new.
    if (catchAll) catchAll->entries.clear();
    ForEachMember(node, [&](std::string_view key, Node value) {
      if (context.Stopped()) return;
      bool known = false;
      // Must follow the same case rule as the member lookup below. Otherwise a wire key "ORDERID"
      // would fill the member orderId and land in the catch-all as well.
      for (const auto& name : keys) known |= key == name || (context.Wire() && EqualsIgnoringCase(key, name));
      if (known) return;
      // A catch-all takes unknown keys in strict mode too, so they are an error only for a record
      // without one.
      if (catchAll) {
        catchAll->entries.emplace_back(std::string(key), JsonValue{RawOf(value)});
      } else {
        context.UnknownMember(key);
      }
    });
  }
  size_t k = 0;
  boost::mp11::mp_for_each<MembersOf<T>>([&](auto member) {
    // The index moves before any return, as a skipped member still has its place in `keys`.
    const std::string& key = keys[k++];
    if (context.Stopped()) return;
    using Member = std::remove_cvref_t<decltype(out.*member.pointer)>;
    if constexpr (!IsCatchAll<Member>) {
      Node child = context.Wire() ? MemberOfAnyCase(node, key) : MemberOf(node, key);
      if (TypeOf(child) == NodeType::Missing) {
        // An optional member does not count as required even when KEG_JSON_REQUIRED lists it. The
        // list holds member names, so the test uses member.name, while the message names the JSON
        // key.
        bool required =
            !IsOptional<Member>::value && KegJsonRequiredMember(static_cast<const T*>(nullptr), member.name);
        if (context.Strict() && required) context.MissingMember(key);
        return;
      }
      context.EnterMember(key);
      // The result can be dropped: on failure the member still has its earlier value and the
      // context has noted the problem.
      Read(context, child, out.*member.pointer);
      context.Leave();
    }
  });
}

// For a uint8_t, 300 or 2.5 is reported as "an integer from 0 to 255", while the text "3" gets the
// plain "an integer".
template <class Int>
bool ReadInteger(ReadContext& context, Node node, Int& out) {
  using Limits = std::numeric_limits<Int>;
  bool isNumber = TypeOf(node) == NodeType::Integer || TypeOf(node) == NodeType::Float;
  if constexpr (std::is_signed_v<Int>) {
    int64_t value = 0;
    if (SignedOf(node, Limits::min(), Limits::max(), value)) {
      out = static_cast<Int>(value);
      return true;
    }
  } else {
    uint64_t value = 0;
    if (UnsignedOf(node, Limits::max(), value)) {
      out = static_cast<Int>(value);
      return true;
    }
  }
  // A fraction or a value out of range says more about the limits than a string does.
  if (isNumber) {
    context.Mismatch(
        node, "an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()));
  } else {
    context.Mismatch(node, "an integer");
  }
  return false;
}

// Branches in the same order as Write. In strict mode null is accepted only by an optional, a
// NamedRef and a JsonValue; a bool, a number or an enum refuses it in every mode.
template <class T>
bool Read(ReadContext& context, Node node, T& out) {
  NodeType type = TypeOf(node);
  // Stored data may hold null for an empty list, map or text, or for a record left at its defaults.
  bool lenientNull = type == NodeType::Null && !context.Strict();
  if constexpr (std::is_same_v<T, bool>) {
    if (type != NodeType::Bool) {
      context.Mismatch(node, "true or false");
      return false;
    }
    out = BoolOf(node);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(context, node, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    double value = 0;
    if (!NumberOf(node, value)) {
      context.Mismatch(node, "a number");
      return false;
    }
    // 1e39 is a valid double but above the largest float, about 3.4e38, and converting it would be
    // undefined, so the check comes before the cast.
    if (std::is_same_v<T, float> && std::abs(value) > std::numeric_limits<float>::max()) {
      context.Mismatch(node, "a number within float range");
      return false;
    }
    out = static_cast<T>(value);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    // lenientNull holds in wire mode as well. In strict mode null falls through to the mismatch
    // below.
    if (lenientNull) {
      out.clear();
      return true;
    }
    if (type != NodeType::String) {
      context.Mismatch(node, "a string");
      return false;
    }
    out = StringOf(node);
    return true;
  } else if constexpr (std::is_same_v<T, JsonValue>) {
    // Null is kept as an empty text, which Writer::Raw turns back into null.
    out.json = type == NodeType::Null ? std::string() : RawOf(node);
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    return ReadEnum(context, node, out);
  } else if constexpr (IsOptional<T>::value) {
    if (type == NodeType::Null) {
      out.reset();
      return true;
    }
    typename T::value_type value{};
    // Starts from the held value, so a partial object changes only what it names: an optional
    // record holding a = 1, b = 2 that reads {"b":5} ends as a = 1, b = 5. If the read fails,
    // `out` is untouched.
    if (out) value = *out;
    if (!Read(context, node, value)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsNamedRef<T>::value) {
    if (type == NodeType::Null) {
      out.name.clear();
      out.target.reset();
      return true;
    }
    if (type != NodeType::String) {
      context.Mismatch(node, "a name");
      return false;
    }
    out.name = StringOf(node);
    // The old target belonged to the old name, so the reference tests false until its loader
    // resolves it again.
    out.target.reset();
    return true;
  } else if constexpr (IsGlmVec<T>::value) {
    constexpr size_t kSize = static_cast<size_t>(T::length());
    if (type != NodeType::Array || SizeOf(node) != kSize) {
      context.Mismatch(node, "an array of " + std::to_string(kSize) + " numbers");
      return false;
    }
    // Filled as a copy, so that [0, 1.6, "x"] leaves the whole vector as it was instead of two new
    // components and an old one.
    T vec = out;
    for (size_t k = 0; k < kSize; ++k) {
      context.EnterIndex(k);
      bool ok = Read(context, ElementOf(node, k), vec[static_cast<glm::length_t>(k)]);
      context.Leave();
      if (!ok) return false;
    }
    out = vec;
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (lenientNull) {
      out.clear();
      return true;
    }
    if (type != NodeType::Array) {
      context.Mismatch(node, "an array");
      return false;
    }
    // The list read replaces the earlier one; nothing is merged or appended, and elements start
    // from their defaults. After a stop it may be short, but ReadRoot then discards the whole
    // value.
    T list;
    size_t size = SizeOf(node);
    list.reserve(size);
    // A bad element stays in as a default one, so that the others keep their indices.
    for (size_t k = 0; k < size && !context.Stopped(); ++k) {
      typename T::value_type element{};
      context.EnterIndex(k);
      Read(context, ElementOf(node, k), element);
      context.Leave();
      list.push_back(std::move(element));
    }
    out = std::move(list);
    return true;
  } else if constexpr (IsStringMap<T>::value) {
    if (lenientNull) {
      out.clear();
      return true;
    }
    if (type != NodeType::Object) {
      context.Mismatch(node, "an object");
      return false;
    }
    T map;
    ForEachMember(node, [&](std::string_view key, Node value) {
      if (context.Stopped()) return;
      typename T::mapped_type element{};
      context.EnterKey(key);
      bool ok = Read(context, value, element);
      context.Leave();
      // A bad value leaves its key out, since a map has no indices to preserve as a list has. A
      // record with some bad members counts as read and stays in.
      if (ok) map.insert_or_assign(std::string(key), std::move(element));
    });
    out = std::move(map);
    return true;
  } else if constexpr (Record<T>) {
    // Null leaves the record as it stands, which under FromJsonOnto means the starting values.
    if (lenientNull) return true;
    if (type != NodeType::Object) {
      context.Mismatch(node, "an object");
      return false;
    }
    ReadRecord(context, node, out);
    return true;
  } else {
    static_assert(sizeof(T) == 0, "not a record type: describe it with BOOST_DESCRIBE_STRUCT");
  }
}

// A root that is missing (the text did not parse) or null gives no value.
template <class T>
ReadResult<T> ReadRoot(Node root, JsonMode mode, std::string_view source, T value = T{}) {
  ReadResult<T> result;
  // Returns with both value and error empty, and this is how a caller tells null from a failure.
  // It holds in all modes, even for types whose Read accepts null.
  if (TypeOf(root) == NodeType::Null) return result;
  ReadContext context(mode, source);
  bool shaped = Read(context, root, value);
  result.warnings = context.TakeWarnings();
  result.error = context.TakeError();
  // A root of the wrong shape leaves nothing to keep, even in lenient mode.
  if (!shaped && result.error.empty() && !result.warnings.empty()) {
    // Lenient mode notes a mismatch as a warning, so for a record read from [1] the last warning
    // becomes the error.
    result.error = std::move(result.warnings.back());
    result.warnings.pop_back();
  }
  // The error alone decides. Warnings travel with a value, whereas a value partly filled before a
  // stop is dropped.
  if (result.error.empty()) result.value = std::move(value);
  return result;
}

std::string ParseFailure(const JsonDocument& document, std::string_view source);

}  // namespace keg::json_detail

namespace keg {

template <class T>
std::string ToJson(const T& value, bool pretty) {
  json_detail::Writer writer;
  json_detail::Write(writer, value);
  return writer.Finish(pretty);
}

template <class T>
ReadResult<T> FromJson(const JsonElement& element, JsonMode mode, std::string_view source) {
  return json_detail::ReadRoot<T>(element.Node(), mode, source);
}

template <class T>
ReadResult<T> FromJsonOnto(const T& start, const JsonElement& element, JsonMode mode,
                           std::string_view source) {
  // `start` is copied into ReadRoot's parameter, so the caller's record does not change.
  return json_detail::ReadRoot<T>(element.Node(), mode, source, start);
}

template <class T>
ReadResult<T> FromJson(std::string_view text, JsonMode mode, std::string_view source) {
  // The document must live until the read returns, because nodes and path names point into it.
  JsonDocument document = JsonDocument::Parse(text);
  // Text that does not parse is an error in every mode, lenient included.
  if (!document.Ok()) {
    ReadResult<T> result;
    result.error = json_detail::ParseFailure(document, source);
    return result;
  }
  return FromJson<T>(document.Root(), mode, source);
}

}  // namespace keg
