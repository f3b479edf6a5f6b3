// OwnedUnitCardView: one unit card, as the collection grid, the deck strip and the replace popup
// show it: the unit's picture (dimmed while not owned), name, "Lv.{0}", a frame in its rarity's
// colour, a glow for the rarer ones and two marks, "can level up now" and "in the battle deck".
//
// A click runs the override the owning panel set after binding, or else opens the unit page for
// the bound unit. Every bind clears the override.
//
//   card.Bind(def, &state, true, inDeck, canUpgrade);
//   card.onClickOverride = [popup, index] { if (popup) popup->OnClickReplaceSlot(index); };
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "account/save_data.h"
#include "battle/units/unit_def.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class Button;
class Image;
class Label;
class SceneObject;
struct Sprite;

class OwnedUnitCardView : public Component {
 public:
  struct RareFrameEntry {
    UnitRare rare = UnitRare::normal;
    Color color = Color::White();
  };
  struct RareSpriteEntry {
    UnitRare rare = UnitRare::normal;
    const Sprite* sprite = nullptr;
  };

  Ref<Button> button;  // this object's button when unset
  Ref<Image> unitImage;
  Ref<Label> nameText;
  Ref<Label> levelText;
  Ref<Image> frameImage;
  Ref<Image> glowImage;
  Ref<SceneObject> upgradeAvailableObject;
  Ref<SceneObject> inBattleDeckObject;
  std::vector<RareFrameEntry> rareFrameColors{{UnitRare::normal, {1, 1, 1, 1}},
                                              {UnitRare::rare, {0.35f, 0.75f, 1, 1}},
                                              {UnitRare::hero, {0.8f, 0.45f, 1, 1}},
                                              {UnitRare::legend, {1, 0.78f, 0.18f, 1}}};
  std::vector<RareSpriteEntry> rareGlowSprites;
  bool grayscaleWhenUnowned = true;
  Color unownedImageColor{0.35f, 0.35f, 0.35f, 1};
  Color ownedImageColor = Color::White();
  bool useNormalIconWhenFusionIconMissing = true;
  std::function<void()> onClickOverride;

  // `state` may be null (a deck card, a missing record): the level then reads 1.
  void Bind(const UnitDef* def, const OwnedUnitState* state, bool isOwned, bool isInBattleDeck,
            bool canUpgrade);
  // A card in a deck slot: owned-looking, with no level and no marks.
  void BindBattleDeck(const UnitDef* def);
  void SetClickOverride(std::function<void()> action) { onClickOverride = std::move(action); }
  void OnClick();

  Color GetFrameColor(UnitRare rare) const;
  const Sprite* GetGlowSprite(UnitRare rare) const;
  const std::string& boundUnitId() const { return _boundUnitId; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  std::string _boundUnitId;
};

}  // namespace keg
