/*
 * Turns a canvas graphic into quads in layout units for the draw list, and tells whether a tap
 * lands on it. Submit gathers the canvas, the group alpha and the clip, then hands SubmitUi a
 * matrix and a tint. SubmitUi has the subclass's Populate fill a mesh in local units, appends a
 * copy of the shape for each shadow or outline offset, and sends the shape last. HitsLayoutPoint
 * uses the same clipRect as Submit, so masks cut taps and drawing alike. The mesh is a member,
 * refilled on each SubmitUi.
 */
#include "engine/widgets/graphic.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

Vec2 Apply(const Mat3& m, Vec2 p) {
  Vec3 r = m * Vec3(p, 1);
  return {r.x, r.y};
}

// Rectangles that miss each other give a zero size, not a negative one: x from 0 to 10 against 20
// to 30 gives x 20 and width max(0, 10 - 20) = 0. Submit then skips the draw.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void ToLayout(std::vector<Quad>& quads, size_t from, const Mat3& m) {
  for (size_t i = from; i < quads.size(); ++i)
    for (QuadVertex& v : quads[i].corners) v.position = Apply(m, v.position);
}

// An outline is the shape drawn at the four diagonal offsets; a shadow at its one offset.
std::vector<Vec2> EffectOffsets(const Shadow& effect) {
  Vec2 d = effect.effectDistance;
  if (dynamic_cast<const Outline*>(&effect)) return {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
  return {d};
}

}  // namespace

Quad LocalQuad(const Rect& r, const Rect& uv, Color color) {
  float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
  float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
  return {{{{x0, y0}, {u0, v1}, color},
           {{x1, y0}, {u1, v1}, color},
           {{x1, y1}, {u1, v0}, color},
           {{x0, y1}, {u0, v0}, color}}};
}

RectTransform& Graphic::rectTransform() const {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) throw std::logic_error("graphic on '" + object().path() + "' has no RectTransform");
  return *rt;
}

Canvas* Graphic::canvas() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

// The walk starts at the parent, so a graphic's own Mask does not clip it. No value means
// unclipped, unlike a zero-sized rectangle, which hides everything.
std::optional<Rect> Graphic::clipRect() const {
  std::optional<Rect> clip;
  for (SceneObject* o = object().parent(); o; o = o->parent()) {
    auto* mask = o->GetComponent<Mask>();
    if (!mask || !mask->isActiveAndEnabled()) continue;
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    Rect r = rt->layoutRect();
    clip = clip ? Intersect(*clip, r) : r;
  }
  return clip;
}

bool Graphic::HitsLayoutPoint(Vec2 layout) {
  Canvas* c = canvas();
  if (!c) return false;
  RectTransform& rt = rectTransform();
  Vec2 local = rt.LayoutToLocal(layout);
  // The rectangle is tested in local space, so a rotated graphic is hit by its real shape; the
  // clip is kept in layout units and takes the unconverted point.
  if (!rt.rect().Contains(local)) return false;
  if (auto clip = clipRect(); clip && !clip->Contains(layout)) return false;
  return !raycastFilter || raycastFilter(local);
}

void Graphic::Submit(DrawList& list, const Camera& camera) {
  Canvas* c = canvas();
  if (!c) return;
  if (auto* mask = GetComponent<Mask>(); mask && !mask->showMaskGraphic) return;
  GroupState group = GroupStateOf(object());
  if (group.alpha <= 0) return;
  RectTransform& rt = rectTransform();
  rt.Resolve();
  Mat3 toLayout = c->rootCanvas()->worldToLayout(camera) * object().worldMatrix();
  UiState state{c->sortOrder, clipRect(), group.alpha};
  if (state.clip && (state.clip->width <= 0 || state.clip->height <= 0)) return;
  SubmitUi(list, toLayout, finalColor(), state);
}

void Graphic::SubmitUi(DrawList& list, const Mat3& localToLayout, Color tint, const UiState& state) {
  _mesh.quads.clear();
  _mesh.image = nullptr;
  _mesh.opaque = false;
  Populate(_mesh, tint);
  if (_mesh.quads.empty()) return;
  size_t shapeCount = _mesh.quads.size();
  for (Shadow* effect : object().GetComponents<Shadow>()) {
    if (!effect->isActiveAndEnabled()) continue;
    Color shade = effect->effectColor.WithAlpha(effect->effectColor.a * tint.a);
    for (Vec2 offset : EffectOffsets(*effect)) {
      size_t from = _mesh.quads.size();
      for (size_t i = 0; i < shapeCount; ++i) {
        // Taken by value, because push_back below may move the vector's storage. The shape's own
        // quads stay in local units until the last loop, so each effect copies them untransformed.
        Quad q = _mesh.quads[i];
        for (QuadVertex& v : q.corners) {
          v.position += offset;
          // shade already holds the tint's alpha, and so does the vertex, so one is divided out:
          // effect 0.5, tint 0.5 and vertex 0.5 give 0.25 * 0.5 / 0.5 = 0.25. The floor avoids
          // dividing by zero.
          v.color = shade.WithAlpha(shade.a * v.color.a / std::max(tint.a, 1e-4f));
        }
        _mesh.quads.push_back(q);
      }
      ToLayout(_mesh.quads, from, localToLayout);
    }
  }
  // Effects were appended after the shape; draw them first so the shape lands on top.
  std::vector<Quad> ordered(_mesh.quads.begin() + long(shapeCount), _mesh.quads.end());
  for (size_t i = 0; i < shapeCount; ++i) {
    Quad q = _mesh.quads[i];
    for (QuadVertex& v : q.corners) v.position = Apply(localToLayout, v.position);
    ordered.push_back(q);
  }
  // Shadows and outlines are see-through.
  list.AddUiQuads(_mesh.image, ordered, state, _mesh.opaque && ordered.size() == shapeCount);
}

// The source must really be a Graphic, as the cast is unchecked. State and animated tints are not
// copied, so the copy keeps its own.
void Graphic::CopyStateFrom(const Component& source) {
  auto& s = static_cast<const Graphic&>(source);
  color = s.color;
  raycastTarget = s.raycastTarget;
  raycastFilter = s.raycastFilter;
  sortingLayer = s.sortingLayer;
  sortingOrder = s.sortingOrder;
}

}  // namespace keg
