// MergeGlowHighlighter: while a board unit or a shop card is dragged, every placed unit it could
// merge into glows: a glow object at its feet and, when asked, an outline on its sprites. The
// board's merge test decides (tutorial block, enabled and blocked cells, same level, the cap).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class SceneObject;
class SpriteRenderer;
class Template;

class MergeGlowHighlighter : public Component {
 public:
  const Template* glowPrefab = nullptr;
  Ref<SceneObject> glowRuntimeRoot;
  std::string glowRuntimeRootName = "MergeGlowRuntimeRoot";
  float zOffset = -0.05f;
  bool useWorldFixedScale = true;
  Vec3 worldScale{1, 1, 1};
  Vec3 localScale{1, 1, 1};
  bool followTarget = true;
  bool forceIdentityRotation = true;
  bool useSpriteGlowEffect = false;
  bool includeChildSpriteGlows = true;
  Color glowColor{0, 1, 0, 1};
  float glowBrightness = 4;
  int outlineWidth = 2;
  float alphaThreshold = 0.01f;
  bool drawOutside = false;
  // Units sort by their height on screen, hundreds either side of 0: the glow stays below them all.
  int glowSortingOrder = -5000;

  void ShowCandidates(SceneObject* dragged);
  void ShowCandidatesByInfo(std::string_view unitId, int level, SceneObject* dragged);
  void Clear();

  // The units glowing now, in board order.
  std::vector<SceneObject*> Glowing() const;

 protected:
  void LateUpdate() override;
  void OnDestroy() override { Clear(); }

 private:
  SceneObject& RuntimeRoot();
  void AttachGlow(SceneObject& unit);
  void ApplyWorldGlowTransform(SceneObject& unit, SceneObject& glow) const;

  std::vector<std::pair<Ref<SceneObject>, Ref<SceneObject>>> _active;  // unit, glow object
  std::vector<Ref<SceneObject>> _glowing;
  std::vector<Ref<SpriteRenderer>> _activeEffects;
};

}  // namespace keg
