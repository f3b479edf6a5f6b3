/*
 * Converts between a canvas's world space and layout units, sizes overlay canvases to the screen
 * and adds up the CanvasGroups above an object. One screen camera and its version number are
 * shared by all canvases; SetScreen updates them, and conversions without a camera argument read
 * them. LateUpdate settles pending layouts before a root canvas resolves the rectangles beneath
 * it.
 */
#include "engine/widgets/canvas.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

Camera& ScreenCamera() {
  static Camera camera;
  return camera;
}

uint32_t& ScreenVersion() {
  static uint32_t version = 1;
  return version;
}

}  // namespace

void Canvas::SetScreen(const Camera& camera) {
  Camera& current = ScreenCamera();
  // Compared before the copy below overwrites the old size. A camera that merely moved does not
  // raise the version.
  if (camera.screenSize() != current.screenSize()) ++ScreenVersion();
  current = camera;
}

uint32_t Canvas::screenVersion() {
  return ScreenVersion();
}

const Camera& Canvas::screen() {
  return ScreenCamera();
}

void Canvas::SetMode(Mode mode) {
  _mode = mode;
  if (auto* rt = GetComponent<RectTransform>()) {
    // Just an overlay canvas without a parent is driven by the screen; a nested or camera canvas
    // keeps its own rectangle.
    rt->_drivenBy = mode == Mode::Overlay && !object().parent() ? this : nullptr;
    rt->MarkDirty();
  }
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Does not stop at the first canvas found: the last one met on the way up is the outermost.
  for (SceneObject* o = object().parent(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

Mat3 Canvas::worldToLayout(const Camera& cam) const {
  // The arguments are columns, so this maps y to layoutHeight - y: at height 1920, world y 1900
  // becomes layout y 20.
  if (_mode == Mode::Overlay) return Mat3(Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, cam.layoutHeight(), 1));
  // Through the camera: world to layout is a scale about the view's centre, y flipped.
  float upw = cam.layoutUnitsPerWorldUnit();
  // Where the world's origin lands is the translation. With 100 units per world unit and an origin
  // at (540, 960), world (1, 2) goes to (640, 760).
  Vec2 origin = cam.WorldToLayout({0, 0});
  return Mat3(Vec3(upw, 0, 0), Vec3(0, -upw, 0), Vec3(origin, 1));
}

Vec2 Canvas::WorldToLayout(Vec2 world) const {
  Vec3 p = worldToLayout() * Vec3(world, 1);
  return {p.x, p.y};
}

Vec2 Canvas::LayoutToWorld(Vec2 layout) const {
  Vec3 p = glm::inverse(worldToLayout()) * Vec3(layout, 1);
  return {p.x, p.y};
}

RectTransform& Canvas::rectTransform() const {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) throw std::logic_error("Canvas on '" + object().path() + "' has no RectTransform");
  return *rt;
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
  SetMode(_mode);
}

void Canvas::LateUpdate() {
  // Layouts that changed this frame settle before anything is drawn or hit, and every rectangle
  // is placed, so that world positions read next frame are right with or without a screen.
  LayoutRebuilder::RebuildPending();
  if (rootCanvas() != this) return;  // the root canvas places its nested ones
  object().ForEachInHierarchy(
      [](SceneObject& o) {
        if (auto* rt = o.GetComponent<RectTransform>()) rt->Resolve();
      },
      false);
}

void Canvas::Fit(RectTransform& rt) const {
  float height = screen().layoutHeight();
  // Both anchors sit at the corner and the pivot in the middle, so the position is half the size:
  // (540, 960) for 1080 x 1920.
  rt._anchorMin = rt._anchorMax = {0, 0};
  rt._pivot = {0.5f, 0.5f};
  rt._sizeDelta = {Camera::kLayoutWidth, height};
  rt._anchoredPosition = {Camera::kLayoutWidth * 0.5f, height * 0.5f};
}

GroupState GroupStateOf(const SceneObject& object) {
  GroupState state;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (Component* c : o->components()) {
      auto* group = ComponentAs<CanvasGroup>(c);
      // A disabled group is skipped whole, its ignoreParentGroups included.
      if (!group || !group->isActiveAndEnabled()) continue;
      state.alpha *= group->alpha;
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      // Tested after this group's own values are counted, so it cuts off just the groups further
      // up. Without it, alpha 0.5 inside 0.8 gives 0.4.
      if (group->ignoreParentGroups) return state;
    }
  }
  return state;
}

Canvas& AddCanvas(std::string name, Canvas::Mode mode, int sortOrder, SceneObject* parent) {
  SceneObject* object = SceneObject::Create(std::move(name), parent);
  object->AddComponent<RectTransform>();
  auto& canvas = object->AddComponent<Canvas>();
  canvas.SetMode(mode);
  canvas.sortOrder = sortOrder;
  return canvas;
}

}  // namespace keg
