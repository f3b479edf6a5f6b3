/*
 * Reads a controller from JSON and turns the names in it into indexes and clip pointers, so that
 * transitions run on indexes alone. Parsing goes through parameters, states, default and
 * transitions in that order, because later sections refer to earlier ones; the order of the
 * sections in the file does not matter. Unknown names and wrong types end the load with an
 * exception that gives the source and a slash-separated place, so no half-read controller is
 * returned.
 */
#include "engine/render/animation/animator_controller.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace keg {
namespace {

using Json = nlohmann::ordered_json;

// Carries the source name into error messages and holds it by reference, so that string must
// outlive the reader. A failure reads like "viking.json: /default: expected a string".
struct Reader {
  const std::string& source;
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw AnimationDataError(source + ": " + (where.empty() ? "/" : where) + ": " + what);
  }
  const std::string& String(const Json& j, const std::string& where) const {
    if (!j.is_string()) Fail(where, "expected a string");
    return j.get_ref<const std::string&>();
  }
};

// Strips spaces only. from_chars skips no leading blanks, so the number in "Level > 3" needs this.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A text with an operator becomes a comparison; otherwise it is a flag test, with a leading !
// turning If into IfNot. "Level > 3" gives Greater with threshold 3, and "!IsMoving" gives IfNot.
// The kind of test must then suit the parameter's type.
AnimatorCondition ParseCondition(const Reader& r, const AnimatorController& c, std::string_view text,
                                 const std::string& where) {
  using Mode = AnimatorCondition::Mode;
  static constexpr std::pair<std::string_view, Mode> kOps[] = {
      {"==", Mode::Equals}, {"!=", Mode::NotEqual}, {">", Mode::Greater}, {"<", Mode::Less}};
  AnimatorCondition condition;
  std::string_view name = Trim(text);
  // Operators are tried in table order, not by their place in the text. There is no >= operator:
  // in "Level >= 3" the > matches and "= 3" then fails as a number.
  for (const auto& [op, mode] : kOps) {
    size_t at = text.find(op);
    if (at == std::string_view::npos) continue;
    name = Trim(text.substr(0, at));
    std::string_view number = Trim(text.substr(at + op.size()));
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), condition.threshold);
    // The end check rejects trailing text, such as the x in "3x", which from_chars alone would
    // accept.
    if (ec != std::errc() || end != number.data() + number.size())
      r.Fail(where, "expected a number after " + std::string(op) + " in \"" + std::string(text) + "\"");
    condition.mode = mode;
    break;
  }
  // The mode is still If only when no operator matched, so the ! of != never reaches this test.
  bool negated = condition.mode == Mode::If && !name.empty() && name.front() == '!';
  if (negated) {
    name = Trim(name.substr(1));
    condition.mode = Mode::IfNot;
  }
  condition.parameter = c.FindParameter(name);
  if (condition.parameter < 0) r.Fail(where, "no parameter named \"" + std::string(name) + "\"");
  ParameterType type = c.parameters[static_cast<size_t>(condition.parameter)].type;
  bool comparison = condition.mode != Mode::If && condition.mode != Mode::IfNot;
  if (comparison && (type == ParameterType::Bool || type == ParameterType::Trigger))
    r.Fail(where, "\"" + std::string(name) + "\" is a bool or trigger; write \"" + std::string(name) +
                      "\" or \"!" + std::string(name) + "\"");
  if (!comparison && (type == ParameterType::Int || type == ParameterType::Float))
    r.Fail(where, "\"" + std::string(name) + "\" is a number; compare it with > < == or !=");
  if (negated && type == ParameterType::Trigger) r.Fail(where, "a trigger cannot be negated");
  return condition;
}

}  // namespace

// Names must match exactly and the first match wins; -1 means not found, so callers must check it
// before indexing.
int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

AnimatorController AnimatorController::FromJson(std::string_view text, std::string name,
                                                const std::string& source, const AnimationLibrary& clips) {
  Reader r{source};
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    r.Fail("", std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object()) r.Fail("", "expected an object");
  // Rejecting unknown keys stops a misspelt section from being dropped unnoticed.
  for (const auto& [key, value] : root.items())
    if (key != "parameters" && key != "default" && key != "states" && key != "transitions")
      r.Fail("/" + key, "unknown key; expected parameters, default, states or transitions");

  AnimatorController c;
  c.name = std::move(name);
  if (root.contains("parameters")) {
    if (!root["parameters"].is_object()) r.Fail("/parameters", "expected {\"Name\": \"bool\", ...}");
    for (const auto& [pname, ptype] : root["parameters"].items()) {
      std::string where = "/parameters/" + pname;
      const std::string& t = r.String(ptype, where);
      // The file gives only a type, so defaultValue stays 0 and the parameter starts unset or at
      // zero.
      AnimatorParameter p{pname};
      if (t == "trigger")
        p.type = ParameterType::Trigger;
      else if (t == "bool")
        p.type = ParameterType::Bool;
      else if (t == "int")
        p.type = ParameterType::Int;
      else if (t == "float")
        p.type = ParameterType::Float;
      else
        r.Fail(where, "expected trigger, bool, int or float, got \"" + t + "\"");
      c.parameters.push_back(std::move(p));
    }
  }
  if (!root.contains("states") || !root["states"].is_object() || root["states"].empty())
    r.Fail("/states", "expected {\"State\": \"clip\", ...} with at least one state");
  // The ordered JSON type keeps the order written, so without a "default" entry the first state
  // listed, index 0, is the one entered.
  for (const auto& [sname, value] : root["states"].items()) {
    std::string where = "/states/" + sname;
    AnimatorState state{sname};
    std::string clipName;
    if (value.is_string()) {
      clipName = value.get<std::string>();
    } else if (value.is_object()) {
      for (const auto& [key, v] : value.items()) {
        if (key == "clip")
          clipName = r.String(v, where + "/clip");
        else if (key == "speed" && v.is_number())
          state.speed = v.get<float>();
        else
          r.Fail(std::string(where).append("/").append(key), "expected clip (a name) or speed (a number)");
      }
    } else {
      r.Fail(where, "expected a clip name or {\"clip\": ..., \"speed\": ...}");
    }
    // An empty or absent clip name leaves the pointer null, and the state then plays no clip.
    if (!clipName.empty()) {
      state.clip = clips.Find(clipName);
      if (!state.clip) r.Fail(where, "no animation clip named \"" + clipName + "\"");
    }
    c.states.push_back(std::move(state));
  }
  if (root.contains("default")) {
    const std::string& d = r.String(root["default"], "/default");
    c.defaultState = c.FindState(d);
    if (c.defaultState < 0) r.Fail("/default", "no state named \"" + d + "\"");
  }
  if (root.contains("transitions")) {
    const Json& list = root["transitions"];
    if (!list.is_array()) r.Fail("/transitions", "expected an array");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string where = "/transitions/" + std::to_string(i);
      const Json& t = list[i];
      if (!t.is_object()) r.Fail(where, "expected an object");
      AnimatorTransition tr;
      bool hasTo = false;
      for (const auto& [key, v] : t.items()) {
        std::string kw = std::string(where).append("/").append(key);
        if (key == "from") {
          const std::string& from = r.String(v, kw);
          // -1 means any state here but not found in FindState, so the next line must reject a
          // failed lookup; otherwise a misspelt name would turn into an any-state transition.
          tr.from = from == "*" ? -1 : c.FindState(from);
          if (from != "*" && tr.from < 0) r.Fail(kw, "no state named \"" + from + "\"");
        } else if (key == "to") {
          const std::string& to = r.String(v, kw);
          tr.to = c.FindState(to);
          if (tr.to < 0) r.Fail(kw, "no state named \"" + to + "\"");
          // Noted separately because the default target, 0, is itself a valid state index.
          hasTo = true;
        } else if (key == "when") {
          if (!v.is_array()) r.Fail(kw, "expected an array of conditions");
          for (size_t k = 0; k < v.size(); ++k)
            tr.conditions.push_back(ParseCondition(r, c, r.String(v[k], kw + "/" + std::to_string(k)),
                                                   kw + "/" + std::to_string(k)));
        } else if (key == "exitTime") {
          if (!v.is_number() || v.get<float>() < 0) r.Fail(kw, "expected a number of loops, 0 or more");
          tr.hasExitTime = true;
          tr.exitTime = v.get<float>();
        } else if (key == "toSelf") {
          if (!v.is_boolean()) r.Fail(kw, "expected true or false");
          tr.toSelf = v.get<bool>();
        } else {
          r.Fail(kw, "unknown key; expected from, to, when, exitTime or toSelf");
        }
      }
      if (!t.contains("from") || !hasTo) r.Fail(where, "expected from and to");
      // With neither, the empty condition list would count as holding and the transition would be
      // taken at the first chance.
      if (!tr.hasExitTime && tr.conditions.empty())
        r.Fail(where, "a transition needs conditions (\"when\"), an exit time, or both");
      c.transitions.push_back(std::move(tr));
    }
  }
  return c;
}

// Reads the whole file into memory before parsing. The file name without folder and extension
// becomes the controller's name, so animators/viking.json gives "viking", while error messages
// carry the path as passed in.
AnimatorController AnimatorController::Load(const std::string& path, const AnimationLibrary& clips) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AnimationDataError(path + ": cannot open");
  std::ostringstream text;
  text << in.rdbuf();
  return FromJson(text.str(), std::filesystem::path(path).stem().string(), path, clips);
}

}  // namespace keg
