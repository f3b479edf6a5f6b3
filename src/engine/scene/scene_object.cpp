/*
 * Keeps a tree of named nodes whose world transforms are cached and whose active state follows
 * from their ancestors. Changing a local value marks the node and its subtree dirty, and the next
 * world read recomputes matrix, depth, rotation and scale together, parents first. Changes to the
 * tree or to activity are worked out here, and the World is then asked to wake or disable the
 * subtree. The sibling lists, in a parent or among a scene's roots, set the hierarchy order.
 */
#include "engine/scene/scene_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/world.h"

namespace keg {
namespace {

// Scales, then rotates, then translates: at 90 degrees with scale (2, 1) the point (1, 0) goes to
// (0, 2) before the position is added.
Mat3 LocalMatrix(Vec3 position, float degrees, Vec3 scale) {
  float r = degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  // Columns: x axis, y axis, translation.
  return Mat3(Vec3(c * scale.x, s * scale.x, 0), Vec3(-s * scale.y, c * scale.y, 0),
              Vec3(position.x, position.y, 1));
}

}  // namespace

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  auto* object = new SceneObject(std::move(name));
  World& world = World::Current();
  if (parent) {
    // A child takes its scene and its prototype mark from the parent, so whatever is built under a
    // prototype is a prototype too.
    object->_scene = parent->_scene;
    object->_prototype = parent->_prototype;
    object->_parent = parent;
    parent->_children.push_back(object);
  } else {
    object->_scene = &world.activeScene();
    object->_scene->_roots.push_back(object);
  }
  // The parent link and prototype mark must be set by now, since the active flag is worked out
  // from them.
  object->RefreshActiveInHierarchy();
  world.OnCreated(*object);
  return object;
}

std::string SceneObject::path() const {
  return _parent ? _parent->path() + "/" + _name : _name;
}

// Each argument may be null. A reorder passes only oldParent, so that parent's components get
// OnChildrenChanged and nobody gets OnParentChanged.
void SceneObject::NotifyHierarchyChanged(SceneObject* moved, SceneObject* oldParent, SceneObject* newParent) {
  World* world = World::CurrentOrNull();
  if (!world) return;
  // A hook may add or remove components: walk a copy, and only components that are awake.
  auto tell = [world](SceneObject* object, bool parentChanged) {
    if (!object) return;
    auto components = object->_components;
    for (Component* c : components) {
      if (!c->_woken || c->IsDestroyRequested()) continue;
      world->Guard(c, parentChanged ? "OnParentChanged" : "OnChildrenChanged",
                   [c, parentChanged] { parentChanged ? c->OnParentChanged() : c->OnChildrenChanged(); });
    }
  };
  tell(moved, true);
  tell(oldParent, false);
  if (newParent != oldParent) tell(newParent, false);
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->_parent) o = o->_parent;
  return o;
}

void SceneObject::DetachFromParent() {
  if (!_parent && !_scene) return;  // a prototype root
  auto& siblings = _parent ? _parent->_children : _scene->_roots;
  // From the back: what goes first is most often what came last (shots, effects, popups).
  auto it = std::find(siblings.rbegin(), siblings.rend(), this);
  // Turns the reverse iterator into a forward one to the same element: for the last of three,
  // base() alone would be end(), and one step further gives index 2.
  if (it != siblings.rend()) siblings.erase(std::next(it).base());
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == _parent) return;
  SceneObject* oldParent = _parent;
  // Starts at the new parent itself, so parenting an object to itself is refused as well.
  for (SceneObject* p = parent; p; p = p->_parent)
    if (p == this) return;         // would make a cycle
  if (!parent && !_scene) return;  // a prototype's parts have no scene root to go to
  if (keepWorldPose) {
    for (Component* c : _components) c->SettleTransform();
    if (parent)
      for (Component* c : parent->_components) c->SettleTransform();
  }
  // Read while the old parent is still linked, because world values are computed through _parent.
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = lossyScale();
  DetachFromParent();
  _parent = parent;
  if (parent) {
    parent->_children.push_back(this);
    // The whole subtree moves scene with it: searches and scene unloads go by _scene.
    if (parent->_scene != _scene)
      ForEachInHierarchy([scene = parent->_scene](SceneObject& o) { o._scene = scene; }, true);
  } else {
    _scene->_roots.push_back(this);
  }
  if (keepWorldPose) {
    Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1);
    float parentRot = parent ? parent->rotation() : 0;
    // Local values are what is left after the new parent's share: world rotation 90 under a parent
    // at 30 stores 60, and world scale 2 under scale 4 stores 0.5. An axis the parent scales to 0
    // gets 0 instead of a division by zero.
    _localRotation = worldRot - parentRot;
    _localScale = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    MarkDirty();
    SetPosition(worldPos);
  } else {
    MarkDirty();
  }
  World& world = World::Current();
  // A part of a tree under construction that leaves it must still wake when the build ends.
  if (_dormant && !(parent && parent->_dormant)) world.OnCreated(*this);
  bool wasActive = _activeInHierarchy;
  // The same rule as RefreshActiveInHierarchy, kept apart from the stored flag so that old and new
  // can be compared. When they agree, neither Wake nor DisableTree is called.
  bool nowActive = _activeSelf && (parent ? parent->_activeInHierarchy : !_prototype);
  if (!wasActive && nowActive) {
    world.Wake(*this);
  } else if (wasActive && !nowActive) {
    world.DisableTree(*this);
    ClearActiveFlags();
  }
  // Comes last, so that these hooks find the links, pose and activity already changed.
  NotifyHierarchyChanged(this, oldParent, parent);
}

int SceneObject::siblingIndex() const {
  const auto& siblings = _parent ? _parent->_children : _scene->_roots;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return static_cast<int>(it - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& siblings = _parent ? _parent->_children : _scene->_roots;
  std::erase(siblings, this);
  // The index counts places with this object taken out: in A, B, C, moving A to 1 gives B, A, C,
  // and 9 is clamped to 2, the end.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  NotifyHierarchyChanged(nullptr, _parent, nullptr);
}

void SceneObject::SetAsLastSibling() {
  auto& siblings = _parent ? _parent->_children : _scene->_roots;
  std::erase(siblings, this);
  siblings.push_back(this);
  NotifyHierarchyChanged(nullptr, _parent, nullptr);
}

// An object counts as a child of itself.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = this; p; p = p->_parent)
    if (p == &ancestor) return true;
  return false;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (SceneObject* child : _children)
    if (child->_name == name) return child;
  return nullptr;
}

// An empty path gives this object. Among children of the same name the first is followed, with no
// turning back to try the next, and a missing step gives nullptr.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* here = this;
  while (!path.empty() && here) {
    size_t slash = path.find('/');
    here = here->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(here);
}

// Searches a child's whole subtree before its next sibling, and does not test this object's own
// name.
SceneObject* SceneObject::FindDeep(std::string_view name) const {
  for (SceneObject* child : _children) {
    if (child->_name == name) return child;
    if (auto* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

// Sets this node only, not its descendants. A prototype root is never active, which keeps the tree
// built under it inactive.
void SceneObject::RefreshActiveInHierarchy() {
  _activeInHierarchy = _activeSelf && (_parent ? _parent->_activeInHierarchy : !_prototype);
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  bool was = _activeInHierarchy;
  _activeSelf = active;
  World& world = World::Current();
  if (active) {
    RefreshActiveInHierarchy();
    // Under an inactive parent the object stays inactive, so nothing wakes yet.
    if (!was && _activeInHierarchy) world.Wake(*this);
    return;
  }
  if (!was) return;
  // Disable hooks run with the tree still marked active, top down; then the flags drop.
  world.DisableTree(*this);
  ClearActiveFlags();
}

void SceneObject::ClearActiveFlags() {
  // _activeSelf is left alone, so a child's own setting survives its parent being switched off.
  ForEachInHierarchy([](SceneObject& o) { o._activeInHierarchy = false; }, true);
}

void SceneObject::MarkChildrenDirty() {
  // Goes on even through children that are already dirty, because transformVersion must rise on
  // every change.
  for (SceneObject* child : _children) child->MarkDirty();
}

const Mat3& SceneObject::worldMatrix() const {
  if (_dirty) {
    Mat3 local = LocalMatrix(_localPosition, _localRotation, _localScale);
    if (_parent) {
      // This call also brings the parent's cached depth, rotation and scale up to date, so the
      // next lines may read those fields directly.
      _world = _parent->worldMatrix() * local;
      // Depth stays outside the matrix: parent depth 2 and z scale 3 with local z 1 give 5.
      _worldZ = _parent->_worldZ + _localPosition.z * _parent->_worldScale.z;
      _worldRotation = _parent->_worldRotation + _localRotation;
      // A plain product per axis. The shear of a rotated child under an unevenly scaled parent
      // shows only in the matrix.
      _worldScale = _parent->_worldScale * _localScale;
    } else {
      _world = local;
      _worldZ = _localPosition.z;
      _worldRotation = _localRotation;
      _worldScale = _localScale;
    }
    _dirty = false;
  }
  return _world;
}

Vec3 SceneObject::position() const {
  // Must run before _worldZ is read, since it refreshes that too.
  const Mat3& m = worldMatrix();
  return {m[2].x, m[2].y, _worldZ};
}

void SceneObject::SetPosition(Vec3 world) {
  if (!_parent) {
    SetLocalPosition(world);
    return;
  }
  Vec3 local = _parent->InverseTransformPoint(world);
  SetLocalPosition(local);
}

float SceneObject::rotation() const {
  // Called only to refresh the cached _worldRotation.
  worldMatrix();
  return _worldRotation;
}

void SceneObject::SetRotation(float degrees) {
  SetLocalRotation(degrees - (_parent ? _parent->rotation() : 0));
}

Vec3 SceneObject::lossyScale() const {
  worldMatrix();
  return _worldScale;
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
  const Mat3& m = worldMatrix();
  Vec3 p = m * Vec3(local.x, local.y, 1);
  return {p.x, p.y, _worldZ + local.z * _worldScale.z};
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  const Mat3& m = worldMatrix();
  Vec3 p = glm::inverse(m) * Vec3(world.x, world.y, 1);
  // A z scale of 0 cannot be undone, so the local depth is then given as 0.
  float z = _worldScale.z != 0 ? (world.z - _worldZ) / _worldScale.z : 0;
  return {p.x, p.y, z};
}

Vec2 SceneObject::TransformVector(Vec2 local) const {
  // The third coordinate 0 leaves out the translation, so a direction is turned and scaled but not
  // moved.
  Vec3 v = worldMatrix() * Vec3(local, 0);
  return {v.x, v.y};
}

void SceneObject::AttachComponent(Component* component) {
  component->_object = this;
  _components.push_back(component);
}

void WakeAddedComponent(Component& component) {
  World& world = World::Current();
  SceneObject& object = component.object();
  // Parts of a dormant build wake later with their tree, and prototypes never do.
  if (object._dormant || object.isPrototype() || !object.activeInHierarchy()) return;
  // The object is awake already: a late component wakes on its own, at once.
  component._woken = true;
  world.Guard(&component, "Awake", [&] { component.Awake(); });
  // Awake may have disabled the component, deactivated the object or asked for destruction, so all
  // three are checked afterwards.
  if (component.enabled() && object.activeInHierarchy() && !component.IsDestroyRequested())
    world.Activate(component);
}

bool SceneObject::SendMessage(std::string_view name, const MessageValue& arg) {
  bool handled = false;
  // A receiver may add or remove components, so the walk uses a copy of the list.
  auto components = _components;
  for (Component* c : components) {
    std::optional<MessageValue> answer;
    World::Current().Guard(c, "message", [&] { answer = c->OnMessage(name, arg); });
    // Only nullopt means no receiver: an empty MessageValue still counts as handled. The loop goes
    // on after an answer, so every component is asked.
    handled |= answer.has_value();
  }
  return handled;
}

std::optional<MessageValue> SceneObject::CallMessage(std::string_view name, const MessageValue& arg) {
  auto components = _components;
  for (Component* c : components) {
    std::optional<MessageValue> answer;
    World::Current().Guard(c, "message", [&] { answer = c->OnMessage(name, arg); });
    // Unlike SendMessage, stops here, so components attached later are not asked.
    if (answer) return answer;
  }
  return std::nullopt;
}

}  // namespace keg
