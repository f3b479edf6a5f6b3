// KillRewardProgressBarUI: the HUD bar of kills toward the next kill reward choice, "7/12" or the
// kills still needed. It follows the live run controller's kill reward system every frame, and
// shows in the phases it is set to (shop and combat), hiding its bar and text otherwise.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Label;
class SceneObject;
class Slider;

class KillRewardProgressBarUI : public Component {
 public:
  Ref<Slider> slider;       // the first slider below when empty
  Ref<Label> progressText;  // "{done}/{goal}", or the kills remaining
  Ref<SceneObject> root;    // this object when empty
  bool showInShop = true;
  bool showInCombat = true;
  // Kept for the scene's authoring; the other phases always hide the bar.
  bool hideInGameOver = true;
  bool hideInClear = true;
  bool showAsRemaining = false;
  bool forceNormalizeSliderRange = true;

  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace keg
