// KillRewardPanelUI: the three cards of a kill reward choice. ShowRewards pops the panel and
// brings the cards in one after another, each rising from below, growing and fading in; a card
// takes a press only once it has landed, and a press reports its index. Everything runs on real
// time, so the cards move while the game is frozen for the choice.
//
//   panel.ShowRewards(options, [this](int index) { OnPickReward(index); });
//   panel.Hide();   // at once, and the callback is forgotten
//
// Put the component on an object that is active from the scene's start and `root` below it: a
// panel that first wakes after a choice has opened would hide it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace keg {

class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class SceneObject;
class UIJuice;

class KillRewardPanelUI : public Component {
 public:
  static constexpr int kCards = 3;

  struct RewardOption {
    std::string title;
    std::string levelText;
    std::string description;
    std::string icon;  // sprite name; empty for none
  };

  Ref<SceneObject> root;  // this object when empty
  Ref<UIJuice> juice;
  Ref<RectTransform> popTarget;
  bool popOnShow = true;
  std::vector<Ref<Button>> optionButtons = std::vector<Ref<Button>>(kCards);
  std::vector<Ref<Image>> iconImages = std::vector<Ref<Image>>(kCards);
  std::vector<Ref<Label>> titleTexts = std::vector<Ref<Label>>(kCards);
  std::vector<Ref<Label>> levelTexts = std::vector<Ref<Label>>(kCards);
  std::vector<Ref<Label>> descriptionTexts = std::vector<Ref<Label>>(kCards);
  bool playCardEntrance = true;
  float cardStagger = 0.12f;       // real seconds between two cards
  float cardAnimDuration = 0.28f;  // real seconds of one card's entrance
  float startYOffset = -80;        // UI units below its place
  float startScale = 0.88f;

  std::function<void(int)> onPick;

  void ShowRewards(const std::vector<RewardOption>& options, std::function<void(int)> onPickIndex);
  void Hide();

  bool entering() const { return showRoutine.running(); }
  bool shown() const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Button* ButtonAt(int index) const;
  CanvasGroup* GroupOf(int index) const;
  RectTransform* RectOf(int index) const;
  void CacheRestPositions();
  // The card at rest: opaque, in its place at scale 1, pressable as its button allows.
  void SettleCard(int index);
  void PoseCard(int index, float eased);
  void StopEntrance();
  void OnCardPressed(int index);
  Routine CoCardEntrance();

  RoutineHandle showRoutine;
  std::array<Vec2, kCards> cachedAnchoredPositions{};
  std::array<bool, kCards> hasCachedPosition{};
};

}  // namespace keg
