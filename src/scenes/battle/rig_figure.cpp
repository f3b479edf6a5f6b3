/*
 * Loads a rig and checks that every pivot holds two numbers, then builds a sprite child for each
 * part not skipped. Building indexes the pivots without checking, so a rig made by hand must meet
 * the same rule.
 */
#include "scenes/battle/rig_figure.h"

#include <algorithm>

#include "engine/core/asset_files.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace keg {
namespace {

constexpr float kPixelsPerUnit = 192;
constexpr float kCanvasCentre = 128;
constexpr Vec2 kFeet{128, 232};

}  // namespace

ReadResult<Rig> LoadRig(std::string_view file) {
  ReadResult<Rig> rig = LoadAssetRecord<Rig>(file);
  if (!rig) return rig;
  for (size_t i = 0; i < rig->parts.size(); ++i)
    if (rig->parts[i].pivot.size() != 2) {
      ReadResult<Rig> bad;
      bad.error = std::string(file) + ": $.parts[" + std::to_string(i) + "].pivot: expected [x, y]";
      return bad;
    }
  return rig;
}

void BuildRigFigure(SceneObject& figure, const Rig& rig, std::string_view spriteFolder,
                    const std::vector<std::string>& skip, int firstOrder) {
  int order = firstOrder;
  for (const RigPart& part : rig.parts) {
    if (std::find(skip.begin(), skip.end(), part.name) != skip.end()) continue;
    Vec2 joint{part.pivot[0], part.pivot[1]};
    SceneObject* node = SceneObject::Create(part.name, &figure);
    // Canvas y grows down, the world's up.
    node->SetLocalPosition(Vec2((joint.x - kFeet.x) / kPixelsPerUnit, (kFeet.y - joint.y) / kPixelsPerUnit));
    auto& sprite = node->AddComponent<SpriteRenderer>();
    sprite.SetSprite(std::string(spriteFolder) + "/" + part.name);
    // Cancels the joint's shift, so every picture's canvas centre lands on one point and the parts
    // line up. Pivot (128, 208) puts the node at y 0.125 and the offset at 0.417, together 0.542.
    sprite.offset =
        Vec2((kCanvasCentre - joint.x) / kPixelsPerUnit, (joint.y - kCanvasCentre) / kPixelsPerUnit);
    // Skipped parts use up no order.
    sprite.sortingOrder = order++;
  }
}

}  // namespace keg
