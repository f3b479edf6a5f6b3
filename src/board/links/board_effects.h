// Board link effects: two or three equal units at the start of a board row make a link, and the
// first authored effect of that link length lights up as an icon (at most four, by priority,
// longer links first), with a tooltip on tap. The same recalculation spreads the placed units'
// team attack skills over every unit. The run controllers call RecalculateAndApply after board
// changes; the board itself never does.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/records.h"
#include "engine/scene/component.h"

namespace keg {

class Canvas;
class Image;
class Label;
class RectTransform;
class SceneObject;
class UnitPlacer;

enum class BoardEffectType { GlobalDamageMult = 0, GlobalHpMult = 1 };
BOOST_DESCRIBE_ENUM(BoardEffectType, GlobalDamageMult, GlobalHpMult)
KEG_JSON_ENUM_AS_NAME(BoardEffectType)

struct BoardEffectDef {
  std::string effectName;
  std::string description;
  std::string icon;  // sprite name
  int linkLength = 2;
  int priority = 0;
  bool preferLongerLink = true;  // stored; longer links sort first among equal priorities anyway
  BoardEffectType effectType = BoardEffectType::GlobalDamageMult;
  float multValue = 1.1f;
};
BOOST_DESCRIBE_STRUCT(BoardEffectDef, (),
                      (effectName, description, icon, linkLength, priority, preferLongerLink, effectType,
                       multValue))

// Links of the rows: only each row's first three cells count, ids compared exactly, at most one
// link a row. Fewer than three cells a row find nothing.
std::vector<int> FindHorizontalLinks(const std::vector<std::string>& cells, int cols);
// The damage factor of the active effects: the product of their positive factors.
float BoardDamageMultiplier(const std::vector<const BoardEffectDef*>& active);

class BoardEffectTooltipUI : public Component {
 public:
  Ref<RectTransform> root;
  Ref<Label> titleText, descText;
  Vec2 offset{0, 12};
  Ref<RectTransform> clampArea;
  Ref<SceneObject> blocker;

  void ShowAtIcon(const std::string& title, const std::string& desc, RectTransform* iconRect, Canvas* canvas);
  void Hide();
  bool shown() const;

 protected:
  void Awake() override;
};

class BoardEffectSystem : public Component {
 public:
  std::vector<BoardEffectDef> effects;
  int cols = 3;
  std::vector<Ref<Image>> iconSlots;
  std::string emptyIcon;
  Ref<BoardEffectTooltipUI> tooltipUI;
  Ref<Canvas> uiCanvas;
  Ref<UnitPlacer> board;  // none: the scene's board

  void RecalculateAndApply();
  void OnClickIcon(int index);
  const std::vector<const BoardEffectDef*>& active() const { return _active; }

 protected:
  void Awake() override;

 private:
  std::vector<std::string> BuildBoardUnitIds() const;
  void ApplyUnitSkillTeamBuffs() const;
  void UpdateIcons();

  std::vector<const BoardEffectDef*> _active;
};

}  // namespace keg
