// SceneLoaderOverlay: covers the screen and swallows every press while a scene loads, so that the
// player sees the load begin and cannot tap the old screen meanwhile. One load per overlay: a
// second Load is ignored. The overlay goes away with the old scene.
//
// Give every overlay its targetScene: the default names no scene of the game.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace keg {

class CanvasGroup;
struct AsyncLoad;

class SceneLoaderOverlay : public Component {
 public:
  Ref<CanvasGroup> loadingCg;
  std::string targetScene = "GameScene";
  // The cover stays up at least this long (real seconds), so that a quick load does not flicker.
  float minShowTime = 0.15f;

  void Load();
  bool loading() const { return _isLoading; }

 private:
  Routine CoLoad();
  void Uncover();

  bool _isLoading = false;
};

}  // namespace keg
