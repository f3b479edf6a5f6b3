// SceneObject: a named node of a scene with a transform, children and components.
//
// Objects are made with SceneObject::Create or from a Template, and ended with Destroy (see
// world.h), which takes effect at the end of the frame. Everything else is plain calls.
// Transforms are 2D with depth: a position in 3D, a rotation about z in degrees and a 3D scale.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class Scene;
class Template;

class SceneObject final : public Object {
 public:
  // Made under parent, or at the root of the active scene. Active, and awake at once unless the
  // world is building dormant (a scene or template under construction).
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }
  // Path from the scene root, "Canvas/Shop/SpinButton".
  std::string path() const;

  // Hierarchy.
  SceneObject* parent() const { return _parent; }
  const std::vector<SceneObject*>& children() const { return _children; }
  SceneObject* root();
  // Re-parents under parent (nullptr: a root of this object's scene). keepWorldPose keeps the
  // world position, rotation and scale; otherwise the local values stay.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const SceneObject& ancestor) const;
  SceneObject* FindChild(std::string_view name) const;  // a direct child
  SceneObject* Find(std::string_view path) const;       // "a/b/c" below this object
  SceneObject* FindDeep(std::string_view name) const;   // depth first, inactive included
  Scene* scene() const { return _scene; }
  // The template it was made from, if any: its clones are new instances of the same.
  const Template* origin() const { return _origin; }
  // A never-woken template prototype: readable, never registered or found by searches.
  bool isPrototype() const { return _prototype; }

  // Activity.
  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  // Transform.
  Vec3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p) {
    _localPosition = p;
    MarkDirty();
  }
  void SetLocalPosition(Vec2 p) { SetLocalPosition(Vec3(p, _localPosition.z)); }
  float localRotation() const { return _localRotation; }
  void SetLocalRotation(float degrees) {
    _localRotation = degrees;
    MarkDirty();
  }
  Vec3 localScale() const { return _localScale; }
  void SetLocalScale(Vec3 s) {
    _localScale = s;
    MarkDirty();
  }
  void SetLocalScale(float s) { SetLocalScale(Vec3(s, s, s)); }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  void SetPosition(Vec2 world) { SetPosition(Vec3(world, position().z)); }
  float rotation() const;  // world, degrees
  void SetRotation(float degrees);
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec2 TransformVector(Vec2 local) const;
  // The world affine transform of the xy plane: world = matrix * (x, y, 1).
  const Mat3& worldMatrix() const;
  // Bumped on every change to this transform or an ancestor's, for caches of derived values.
  uint32_t transformVersion() const { return _transformVersion; }

  // Components.
  template <class T, class... A>
  T& AddComponent(A&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Self first, then children depth first, in hierarchy order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Self first, then each parent.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  const std::vector<Component*>& components() const { return _components; }

  // Calls by name: every component that has the receiver gets it. False when none had one.
  bool SendMessage(std::string_view name, const MessageValue& arg = {});
  // The first answer of a receiver, if any.
  std::optional<MessageValue> CallMessage(std::string_view name, const MessageValue& arg = {});

  // Visits this object and its descendants depth first, in hierarchy order.
  template <class F>
  void ForEachInHierarchy(F&& visit, bool includeInactive = true);

 private:
  friend class World;
  friend class Template;
  friend class Scene;
  friend void WakeAddedComponent(Component& component);

  SceneObject(std::string name);
  ~SceneObject() override;
  void AttachComponent(Component* component);
  void MarkDirty() {
    _dirty = true;
    ++_transformVersion;
    if (!_children.empty()) MarkChildrenDirty();
  }
  void MarkChildrenDirty();
  void RefreshActiveInHierarchy();
  void DetachFromParent();
  void ClearActiveFlags();
  // OnParentChanged to the moved object's components, OnChildrenChanged to each parent's.
  static void NotifyHierarchyChanged(SceneObject* moved, SceneObject* oldParent, SceneObject* newParent);

  // What moving an object touches (position, version, dirty flag, whether it has children) comes
  // first and within 40 bytes, so that it reads and writes one or two cache lines, not four.
  Vec3 _localPosition{0, 0, 0};
  uint32_t _transformVersion = 0;
  mutable bool _dirty = true;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _dormant = false;  // made while the world builds dormant, not yet woken
  float _localRotation = 0;
  std::vector<SceneObject*> _children;
  Vec3 _localScale{1, 1, 1};
  bool _prototype = false;
  SceneObject* _parent = nullptr;
  std::vector<Component*> _components;

  mutable Mat3 _world{1};
  mutable float _worldZ = 0;
  mutable float _worldRotation = 0;
  mutable Vec3 _worldScale{1, 1, 1};

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  Scene* _scene = nullptr;
  const Template* _origin = nullptr;
};

// Called by AddComponent: attaches a new component and wakes it if its object is awake.
void WakeAddedComponent(Component& component);

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  T* component = new T(std::forward<A>(args)...);
  AttachComponent(component);
  WakeAddedComponent(*component);
  return *component;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (Component* c : _components)
    if (auto* t = ComponentAs<T>(c)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (Component* c : _components)
    if (auto* t = ComponentAs<T>(c)) found.push_back(t);
  return found;
}

template <class F>
void SceneObject::ForEachInHierarchy(F&& visit, bool includeInactive) {
  if (!includeInactive && !_activeInHierarchy && !_prototype) return;
  visit(*this);
  // Children may be re-parented by the visitor; walk a copy.
  auto children = _children;
  for (SceneObject* child : children) child->ForEachInHierarchy(visit, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy && !_prototype) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (SceneObject* child : _children)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  const_cast<SceneObject*>(this)->ForEachInHierarchy(
      [&](SceneObject& o) {
        auto here = o.GetComponents<T>();
        found.insert(found.end(), here.begin(), here.end());
      },
      includeInactive);
  return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* o = this; o; o = o->_parent) {
    if (!includeInactive && !o->_activeInHierarchy && !o->_prototype) continue;
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return _object->GetComponent<T>();
}

}  // namespace keg
