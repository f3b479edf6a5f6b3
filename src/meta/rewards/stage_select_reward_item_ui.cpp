/*
 * Fills one reward cell and drives its pulsing glow. Bind writes the texts, icon, claim state and
 * button and leaves the cell without glow or new tag, so a caller that wants them sets them
 * afterwards. SetGlow picks the sprite and switches up to two glow layers, and Update then scales
 * the active ones relative to the base scales captured when the cell was enabled. Those base
 * scales are restored on disable, so that the next capture does not start from a half-grown glow.
 */
#include "meta/rewards/stage_select_reward_item_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

constexpr float kMinLerpSpeed = 0.01f;

Vec3 Lerp(Vec3 a, Vec3 b, float f) {
  return a + (b - a) * f;
}

}  // namespace

RewardGlowType GlowOfRarity(UnitRare rare) {
  switch (rare) {
    case UnitRare::normal:
      return RewardGlowType::NormalUnit;
    case UnitRare::rare:
      return RewardGlowType::RareUnit;
    case UnitRare::hero:
      return RewardGlowType::HeroUnit;
    case UnitRare::legend:
      return RewardGlowType::LegendUnit;
  }
  return RewardGlowType::None;
}

// Fills in all four fields for gold and gems. For unit shards only the amount is set; sprite,
// label and glow keep their defaults.
RewardView CurrencyRewardView(const QuestReward& reward, CurrencyLook gold, CurrencyLook gem) {
  RewardView view;
  view.amountText = std::to_string(std::max(reward.amount, 0));
  switch (reward.rewardType) {
    case QuestRewardType::Gold:
      // The temporary is built before the assignment, so moving amountText out of the view being
      // replaced loses nothing.
      view = {gold.sprite, std::move(view.amountText), std::string(gold.label), RewardGlowType::Gold};
      break;
    case QuestRewardType::Gem:
      view = {gem.sprite, std::move(view.amountText), std::string(gem.label), RewardGlowType::Gem};
      break;
    case QuestRewardType::UnitShard:
      break;
  }
  return view;
}

void StageSelectRewardItemUI::Awake() {
  if (Image* glow = glowImage.get())
    _glowRect = Ref<RectTransform>(glow->object().GetComponent<RectTransform>());
  if (SceneObject* extra = unitOnlyGlowObject.get()) {
    _unitOnlyGlowRect = Ref<RectTransform>(extra->GetComponent<RectTransform>());
    _unitOnlyGlowImage = Ref<Image>(extra->GetComponent<Image>());
  }
}

void StageSelectRewardItemUI::OnEnable() {
  CaptureBaseScales();
}

void StageSelectRewardItemUI::OnDisable() {
  RestoreBaseScales();
}

void StageSelectRewardItemUI::CaptureBaseScales() {
  if (RectTransform* rt = _glowRect.get()) _baseGlowScale = rt->object().localScale();
  if (RectTransform* rt = _unitOnlyGlowRect.get()) _baseUnitOnlyGlowScale = rt->object().localScale();
}

void StageSelectRewardItemUI::RestoreBaseScales() {
  if (RectTransform* rt = _glowRect.get()) rt->object().SetLocalScale(_baseGlowScale);
  if (RectTransform* rt = _unitOnlyGlowRect.get()) rt->object().SetLocalScale(_baseUnitOnlyGlowScale);
}

void StageSelectRewardItemUI::Bind(const Sprite* sprite, std::string amount, std::string label, bool canClaim,
                                   bool claimed, std::function<void()> onClick) {
  if (Image* image = rewardImage.get()) {
    image->SetSprite(sprite);
    image->SetEnabled(sprite != nullptr);
  }
  if (Label* text = amountText.get()) text->SetText(std::move(amount));
  if (Label* text = labelText.get()) {
    // Tested before label is moved from. A blank label hides the whole label object, not just its
    // text.
    const bool blank = IsBlank(label);
    text->SetText(blank ? std::string() : std::move(label));
    text->object().SetActive(!blank);
  }
  // claimed wins over canClaim: with both true only the claimed mark shows and the button is off.
  const bool claimable = canClaim && !claimed;
  if (SceneObject* mark = claimableStateObject.get()) mark->SetActive(claimable);
  if (SceneObject* mark = claimedStateObject.get()) mark->SetActive(claimed);
  SetNewTag(false);
  if (Button* button = clickButton.get()) {
    // A cell can be bound repeatedly; without this, each Bind would add one more callback to the
    // same tap.
    button->onClick.RemoveAllListeners();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    button->SetInteractable(claimable);
  }
  SetGlow(RewardGlowType::None);
}

void StageSelectRewardItemUI::SetNewTag(bool active) {
  if (SceneObject* tag = newTagObject.get()) tag->SetActive(active);
}

const Sprite* StageSelectRewardItemUI::GetGlowSprite(RewardGlowType glowType) const {
  switch (glowType) {
    case RewardGlowType::Gold:
      return goldGlowSprite;
    case RewardGlowType::Gem:
      return gemGlowSprite;
    case RewardGlowType::NormalUnit:
      return normalUnitGlowSprite;
    case RewardGlowType::RareUnit:
      return rareUnitGlowSprite;
    case RewardGlowType::HeroUnit:
      return heroUnitGlowSprite;
    case RewardGlowType::LegendUnit:
      return legendUnitGlowSprite;
    case RewardGlowType::None:
      break;
  }
  return nullptr;
}

bool StageSelectRewardItemUI::UsesUnitOnlyGlow(RewardGlowType glowType) {
  return glowType == RewardGlowType::HeroUnit || glowType == RewardGlowType::LegendUnit;
}

// Each unit rarity has its own amount; gold, gems and None share the general one.
float StageSelectRewardItemUI::GetGlowPulseScaleAmount(RewardGlowType glowType) const {
  switch (glowType) {
    case RewardGlowType::NormalUnit:
      return normalUnitGlowPulseScaleAmount;
    case RewardGlowType::RareUnit:
      return rareUnitGlowPulseScaleAmount;
    case RewardGlowType::HeroUnit:
      return heroUnitGlowPulseScaleAmount;
    case RewardGlowType::LegendUnit:
      return legendUnitGlowPulseScaleAmount;
    default:
      return glowPulseScaleAmount;
  }
}

// Hero and legend glows put the same sprite on both layers; the other types use the main layer
// alone.
void StageSelectRewardItemUI::SetGlow(RewardGlowType glowType) {
  _currentGlowType = glowType;
  _unitOnlyGlowActive = UsesUnitOnlyGlow(glowType);
  const Sprite* sprite = GetGlowSprite(glowType);
  if (SceneObject* extra = unitOnlyGlowObject.get()) extra->SetActive(_unitOnlyGlowActive);
  if (Image* extra = _unitOnlyGlowImage.get()) {
    extra->SetSprite(_unitOnlyGlowActive ? sprite : nullptr);
    extra->SetEnabled(_unitOnlyGlowActive && sprite);
  }
  // Stays false when no glow image is set, so Update does not count this layer as active.
  _glowActive = false;
  if (Image* glow = glowImage.get()) {
    glow->SetSprite(sprite);
    glow->SetEnabled(sprite != nullptr);
    glow->object().SetActive(sprite != nullptr);
    _glowActive = sprite != nullptr;
  }
  if (!_glowActive && !_unitOnlyGlowActive) RestoreBaseScales();
}

void StageSelectRewardItemUI::Update() {
  if (!animateGlow || (!_glowActive && !_unitOnlyGlowActive)) return;
  const FrameClock& clock = Time();
  // A negative amount counts as 0, which holds the glow at its base scale.
  const float amount = std::max(0.0f, GetGlowPulseScaleAmount(_currentGlowType));
  const float wave =
      std::sin(2 * std::numbers::pi_v<float> * glowPulseSpeed * static_cast<float>(clock.unscaledTime));
  // Maps the sine's -1..1 onto 1..1 + amount, so the glow grows but does not shrink below its
  // base: an amount of 0.1 gives 1 at the trough, 1.05 midway and 1.1 at the peak.
  const float pulse = 1 + amount * (wave + 1) / 2;
  // Share of the remaining distance covered this frame: 0.02 s at speed 10 gives 0.2. The cap of 1
  // keeps a long frame from overshooting the target.
  const float f =
      std::clamp(clock.unscaledDeltaTime * std::max(glowScaleLerpSpeed, kMinLerpSpeed), 0.0f, 1.0f);
  if (RectTransform* rt = _glowRect.get(); rt && _glowActive)
    rt->object().SetLocalScale(Lerp(rt->object().localScale(), _baseGlowScale * pulse, f));
  if (RectTransform* rt = _unitOnlyGlowRect.get(); rt && _unitOnlyGlowActive)
    rt->object().SetLocalScale(Lerp(rt->object().localScale(), _baseUnitOnlyGlowScale * pulse, f));
}

}  // namespace keg
