// StageSelectRewardItemUI: one reward shown as a tile (an icon, an amount, a label, claimable and
// claimed marks, a "new" tag and a glow by rarity). Stage reward rows, mail rows, quest rows, the
// result panel's cards and the run's result screen all use it. The glow pulses on real time, so
// it moves while the game is paused.
//
//   cell.Bind(coinSprite, "500", "Gold", true, false, [self] { if (self) self->Claim(); });
//   cell.SetGlow(RewardGlowType::Gold);
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "battle/units/unit_def.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "meta/rewards/quest_reward.h"

namespace keg {

class Button;
class Image;
class Label;
class RectTransform;
class SceneObject;
struct Sprite;

enum class RewardGlowType {
  None = 0,
  Gold = 1,
  Gem = 2,
  NormalUnit = 3,
  RareUnit = 4,
  HeroUnit = 5,
  LegendUnit = 6
};

// The glow of a unit's rarity.
RewardGlowType GlowOfRarity(UnitRare rare);

// One reward as a row's tile shows it.
struct RewardView {
  const Sprite* sprite = nullptr;
  std::string amountText;
  std::string label;
  RewardGlowType glowType = RewardGlowType::None;
};

// The picture and label a row gives one currency.
struct CurrencyLook {
  const Sprite* sprite = nullptr;
  std::string_view label;
};

// A reward's amount, never below 0, and for gold and gems their look and glow. A unit's shards get
// only the amount: each row finds their picture and label by its own rules.
RewardView CurrencyRewardView(const QuestReward& reward, CurrencyLook gold, CurrencyLook gem);

class StageSelectRewardItemUI : public Component {
 public:
  Ref<Image> rewardImage;
  Ref<Label> amountText;
  Ref<Label> labelText;
  Ref<Button> clickButton;
  Ref<SceneObject> claimableStateObject;
  Ref<SceneObject> claimedStateObject;
  Ref<SceneObject> newTagObject;
  Ref<Image> glowImage;
  const Sprite* goldGlowSprite = nullptr;
  const Sprite* gemGlowSprite = nullptr;
  const Sprite* normalUnitGlowSprite = nullptr;
  const Sprite* rareUnitGlowSprite = nullptr;
  const Sprite* heroUnitGlowSprite = nullptr;
  const Sprite* legendUnitGlowSprite = nullptr;
  // A second glow, for hero and legend units only.
  Ref<SceneObject> unitOnlyGlowObject;
  bool animateGlow = true;
  float glowPulseScaleAmount = 0.08f;  // Gold, Gem and any type without its own
  float glowPulseSpeed = 2.5f;         // cycles a second
  float glowScaleLerpSpeed = 14;       // a second
  float normalUnitGlowPulseScaleAmount = 0.06f;
  float rareUnitGlowPulseScaleAmount = 0.08f;
  float heroUnitGlowPulseScaleAmount = 0.11f;
  float legendUnitGlowPulseScaleAmount = 0.15f;

  // Fills the cell; the button is interactable only while claimable (canClaim and not claimed).
  // Hides the "new" tag and clears the glow.
  void Bind(const Sprite* sprite, std::string amount, std::string label, bool canClaim, bool claimed,
            std::function<void()> onClick);
  void SetNewTag(bool active);
  void SetGlow(RewardGlowType glowType);

  const Sprite* GetGlowSprite(RewardGlowType glowType) const;
  static bool UsesUnitOnlyGlow(RewardGlowType glowType);
  float GetGlowPulseScaleAmount(RewardGlowType glowType) const;

  RewardGlowType currentGlowType() const { return _currentGlowType; }
  bool glowActive() const { return _glowActive; }
  bool unitOnlyGlowActive() const { return _unitOnlyGlowActive; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void CaptureBaseScales();
  void RestoreBaseScales();

  Ref<RectTransform> _glowRect;
  Ref<RectTransform> _unitOnlyGlowRect;
  Ref<Image> _unitOnlyGlowImage;
  Vec3 _baseGlowScale{1, 1, 1};
  Vec3 _baseUnitOnlyGlowScale{1, 1, 1};
  bool _glowActive = false;
  bool _unitOnlyGlowActive = false;
  RewardGlowType _currentGlowType = RewardGlowType::None;
};

}  // namespace keg
