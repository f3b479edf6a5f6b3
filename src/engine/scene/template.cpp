#include "engine/scene/template.h"

#include <map>

#include "engine/scene/world.h"

namespace keg {
namespace {

// Frees a prototype tree without hooks: it never woke, and the world may be gone.
void FreePrototype(SceneObject* object) {
  for (SceneObject* child : object->children()) FreePrototype(child);
  for (Component* c : object->components()) ObjectTable::Release(c);
  ObjectTable::Release(object);
}

// Pairs the copy's parts with the source's by position (and name, for children), as the same
// template built both; parts that the source grew or lost since are left alone.
void CopyStates(const SceneObject& from, SceneObject& to) {
  to.SetActive(from.activeSelf());
  const auto& a = from.components();
  const auto& b = to.components();
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const Component& source = *a[i];
    Component& target = *b[i];
    if (typeid(source) == typeid(target)) target.CopyStateFrom(source);
  }
  const auto& ca = from.children();
  const auto& cb = to.children();
  for (size_t i = 0; i < ca.size() && i < cb.size(); ++i)
    if (ca[i]->name() == cb[i]->name()) CopyStates(*ca[i], *cb[i]);
}

std::map<std::string, const Template*, std::less<>>& Library() {
  static std::map<std::string, const Template*, std::less<>> library;
  return library;
}

}  // namespace

void TemplateLibrary::Register(const Template& prototype) {
  Library()[prototype.name()] = &prototype;
}

void TemplateLibrary::Unregister(const Template& prototype) {
  auto it = Library().find(prototype.name());
  if (it != Library().end() && it->second == &prototype) Library().erase(it);
}

const Template* TemplateLibrary::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = Library().find(name);
  return it == Library().end() ? nullptr : it->second;
}

Template::~Template() {
  TemplateLibrary::Unregister(*this);
  if (_prototype) FreePrototype(_prototype);
}

SceneObject* Template::Instantiate(SceneObject* parent, const Configure& configure) const {
  SceneObject* root = nullptr;
  World::Current().BuildDormant([&] {
    root = SceneObject::Create(_name, parent);
    root->_origin = this;
    _build(*root);
    if (configure) configure(*root);
  });
  return root;
}

SceneObject* Template::Instantiate(SceneObject* parent, Vec3 worldPosition,
                                   const Configure& configure) const {
  return Instantiate(parent, [&](SceneObject& root) {
    root.SetPosition(worldPosition);
    if (configure) configure(root);
  });
}

const SceneObject& Template::prototype() const {
  if (!_prototype) {
    auto* root = new SceneObject(_name);
    root->_prototype = true;
    root->_origin = this;
    _prototype = root;
    _build(*root);
  }
  return *_prototype;
}

SceneObject* Clone(const SceneObject& source, SceneObject* parent, const Template::Configure& configure) {
  const Template* origin = source.origin();
  if (!origin) return nullptr;
  return origin->Instantiate(parent, [&](SceneObject& copy) {
    copy.SetName(source.name());
    copy.SetTag(source.tag());
    copy.SetLayer(source.layer());
    // Under a parent the copy keeps the source's local pose; at a scene root, its world pose.
    if (parent) {
      copy.SetLocalPosition(source.localPosition());
      copy.SetLocalRotation(source.localRotation());
      copy.SetLocalScale(source.localScale());
    } else {
      copy.SetLocalPosition(source.position());
      copy.SetLocalRotation(source.rotation());
      copy.SetLocalScale(source.lossyScale());
    }
    CopyStates(source, copy);
    if (configure) configure(copy);
  });
}

}  // namespace keg
