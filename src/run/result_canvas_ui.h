// ResultCanvasUI: the panel that ends a run: "STAGE CLEAR" or "GAME OVER" with its message
// picture, the wave reached, the kills, the last wave's enemy total, the unit that dealt the most
// damage, one card per clear reward and the button that offers the rewards again for an ad. A
// passive view: the run controller fills it, shows and hides it; the button only calls back.
//
//   result.SetRewards({{RewardVisualType::Gold, coin, 120, "Gold"}});
//   result.SetBattleStats(wave, kills, waveTotal);
//   result.doubleRewardCallback = [ref] { if (ref) ref->OnClickResultDoubleRewardAd(); };
//   result.SetDoubleRewardAvailable(true);
//   result.Show(ResultState::Cleared);
#pragma once

#include <boost/describe/enum.hpp>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace keg {

class Button;
class Image;
class Label;
class RectTransform;
class SceneObject;
class StageSelectRewardItemUI;
class Template;
class UIJuice;
struct Sprite;

enum class ResultState { Failed = 0, Cleared = 1 };
BOOST_DESCRIBE_ENUM(ResultState, Failed, Cleared)

enum class RewardVisualType { None = 0, Gold = 1, Gem = 2 };

struct RewardViewData {
  RewardVisualType visualType = RewardVisualType::None;
  const Sprite* sprite = nullptr;
  int amount = 0;
  std::string label;
};

class ResultCanvasUI : public Component {
 public:
  using ResultState = keg::ResultState;
  using RewardVisualType = keg::RewardVisualType;
  using RewardViewData = keg::RewardViewData;

  Ref<SceneObject> root;  // its own object when unset
  Ref<Label> titleText;
  Ref<Image> messageImage;
  const Sprite* clearedMessageSprite = nullptr;
  const Sprite* failedMessageSprite = nullptr;
  std::string clearedTitle = "STAGE CLEAR";
  std::string failedTitle = "GAME OVER";
  Ref<Label> waveText, totalKillText, waveTotalText;
  Ref<Label> topDamageUnitNameText;
  std::string pendingTopDamageUnitName = "-";
  int pendingWave = 0, pendingTotalKill = 0, pendingWaveTotal = 0;
  std::vector<Ref<SceneObject>> clearOnlyObjects;
  Ref<RectTransform> rewardContentRoot;
  const Template* rewardItemPrefab = nullptr;  // its root carries a StageSelectRewardItemUI
  const Sprite* goldRewardSprite = nullptr;
  const Sprite* gemRewardSprite = nullptr;
  Ref<Button> rewardDoubleButton;
  bool allowDoubleRewardOnFailed = true;  // shown, disabled, for a failed run
  Ref<Image> rewardDoubleButtonImage;     // the button's own image when unset
  const Sprite* normalDoubleRewardSprite = nullptr;
  const Sprite* removeAdsDoubleRewardSprite = nullptr;
  Ref<UIJuice> juice;
  Ref<RectTransform> juiceTarget;
  bool playJuiceOnShow = true;
  std::function<void()> doubleRewardCallback;

  void Configure(SceneObject* panelRoot, UIJuice* openJuice, RectTransform* openJuiceTarget);
  void SetRewards(std::vector<RewardViewData> list);
  void SetBattleStats(int wave, int totalKill, int waveTotal);
  void SetTopDamageUnitName(const std::string& name);
  void SetDoubleRewardCallback(std::function<void()> callback) { doubleRewardCallback = std::move(callback); }
  void SetDoubleRewardAvailable(bool available);
  void MarkDoubleRewardUsed();
  void Show(ResultState state);
  void Hide();

  ResultState currentState() const { return _currentState; }
  bool doubleRewardAvailable() const { return _doubleRewardAvailable; }
  bool doubleRewardUsed() const { return _doubleRewardUsed; }
  const std::vector<RewardViewData>& pendingRewards() const { return _pendingRewards; }
  const std::vector<Ref<StageSelectRewardItemUI>>& spawnedRewardItems() const { return _spawnedRewardItems; }

 protected:
  void Awake() override;

 private:
  void OnClickDoubleRewardButton();
  void ApplyState();
  void WriteStats();
  void WriteTopDamageName();
  void RebuildRewards();
  void ClearRewards();
  void RefreshDoubleButton();
  void RefreshDoubleButtonImage();

  std::vector<Ref<StageSelectRewardItemUI>> _spawnedRewardItems;
  std::vector<RewardViewData> _pendingRewards;
  bool _doubleRewardUsed = false;
  bool _doubleRewardAvailable = false;
  ResultState _currentState = ResultState::Failed;
};

}  // namespace keg
