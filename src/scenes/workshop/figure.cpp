#include "scenes/workshop/figure.h"

#include <boost/describe/class.hpp>
#include <vector>

#include "engine/core/asset_files.h"
#include "engine/core/log.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace keg {

struct RigPart {
  std::string name;
  std::vector<float> pivot;  // picture pixels, y down
};
BOOST_DESCRIBE_STRUCT(RigPart, (), (name, pivot))

struct RigFile {
  std::vector<RigPart> parts;
};
BOOST_DESCRIBE_STRUCT(RigFile, (), (parts))

namespace {

// Every part is drawn on one 256 x 256 canvas whose feet stand at (128, 232).
constexpr float kCanvasCentre = 128;
constexpr float kFeetY = 232;
constexpr float kPixelsPerUnit = 192;

Vec2 CanvasToFigure(float x, float y) {
  return {(x - kCanvasCentre) / kPixelsPerUnit, (kFeetY - y) / kPixelsPerUnit};
}

bool LeftOut(const std::string& part, int level) {
  if (part == "lv2") return level != 2;
  if (part == "lv3") return level != 3;
  return false;
}

}  // namespace

SceneObject* BuildFigure(std::string_view id, std::string_view art, int level,
                         std::shared_ptr<const AnimatorController> controller, SceneObject* parent) {
  std::string file = "data/rigs/" + std::string(id) + ".json";
  auto rig = LoadAssetRecord<RigFile>(file);
  if (!rig) {
    LogError(rig.error);
    return nullptr;
  }
  SceneObject* figure = SceneObject::Create(std::string(id), parent);
  int order = 0;
  for (const RigPart& part : rig->parts) {
    if (LeftOut(part.name, level) || part.pivot.size() != 2) continue;
    std::string sprite = std::string(art) + "/" + part.name;
    if (!SpriteExists(sprite)) continue;  // not every figure has a back or level looks
    // The part's object sits at its turning point; the picture hangs from it so that its centre
    // lands where the canvas puts it.
    SceneObject* joint = SceneObject::Create(part.name, figure);
    joint->SetLocalPosition(CanvasToFigure(part.pivot[0], part.pivot[1]));
    SceneObject* picture = SceneObject::Create(part.name + "Art", joint);
    picture->SetLocalPosition(CanvasToFigure(kCanvasCentre, kCanvasCentre) -
                              CanvasToFigure(part.pivot[0], part.pivot[1]));
    auto& renderer = picture->AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.sortingOrder = order++;
  }
  if (controller) figure->AddComponent<Animator>().SetController(std::move(controller));
  return figure;
}

}  // namespace keg
