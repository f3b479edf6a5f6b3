// Template: a name and a function that builds a dormant object tree.
//
// Instantiate builds the tree, lets the caller configure it while it is still dormant, then wakes
// it (Awake and OnEnable run before Instantiate returns). The prototype is one copy built once and
// never woken: it answers questions about the template (its components and their fields) and is
// never found by searches. Clone makes a copy of a live object: a new instance of its template,
// with each component's CopyStateFrom called on the dormant copy.
//
//   const Template kArrow{"Arrow", [](SceneObject& root) {
//     root.AddComponent<SpriteRenderer>().sprite = Sprites::Get("fx/arrow");
//     root.AddComponent<Projectile>();
//   }};
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/scene_object.h"

namespace keg {

class Template {
 public:
  using Build = std::function<void(SceneObject& root)>;
  using Configure = std::function<void(SceneObject& dormant)>;

  Template() = default;
  Template(std::string name, Build build) : _name(std::move(name)), _build(std::move(build)) {}
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& name() const { return _name; }
  bool valid() const { return static_cast<bool>(_build); }

  // Under parent (nullptr: the active scene's root) at a world position, or at the template's own.
  SceneObject* Instantiate(SceneObject* parent = nullptr, const Configure& configure = {}) const;
  SceneObject* Instantiate(SceneObject* parent, Vec3 worldPosition, const Configure& configure = {}) const;

  // The never-woken copy, built on first use.
  const SceneObject& prototype() const;
  template <class T>
  const T* Prototype() const {
    return prototype().GetComponent<T>();
  }

 private:
  std::string _name;
  Build _build;
  mutable SceneObject* _prototype = nullptr;
};

// Templates by name, for authored data that names one ("world/tombstone", "fx/arrow"). The code
// that builds a template registers it; the template must outlive its entry (Unregister it first).
// A name registered twice keeps the later template.
class TemplateLibrary {
 public:
  static void Register(const Template& prototype);
  static void Unregister(const Template& prototype);
  // nullptr for an empty or unknown name.
  static const Template* Find(std::string_view name);
};

// A new instance of the source's template carrying each component's state (CopyStateFrom) and
// the active flags, name, tag and layer; not its signal listeners or routines, which belong to the
// source. At a scene root it takes the source's world pose, under a parent its local pose.
// nullptr when the source was not made from a template.
SceneObject* Clone(const SceneObject& source, SceneObject* parent = nullptr,
                   const Template::Configure& configure = {});

}  // namespace keg
