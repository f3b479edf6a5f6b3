// AnimationSet: the game's animation clips and animator controllers, read once from the asset
// folder and installed as the current set (as the sprite sheet and the glyph atlas are), so that
// scenes and templates find them by name:
//
//   animator.SetController(AnimationSet::Current()->Controller("viking"));
//
// A name that no file has gives nullptr; it is logged once and listed in missing(), so that
// scripted play fails on it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/animation/animation_clip.h"
#include "engine/render/animation/animator_controller.h"

namespace keg {

class AnimationSet {
 public:
  // Every clip in `clipFolder` and every controller in `controllerFolder` (*.json, named by their
  // file). Throws AnimationDataError naming the first bad file.
  static std::unique_ptr<AnimationSet> LoadFolders(const std::string& clipFolder,
                                                   const std::string& controllerFolder);

  const AnimationLibrary& clips() const { return _clips; }
  std::shared_ptr<const AnimationClip> Clip(std::string_view name) const;
  std::shared_ptr<const AnimatorController> Controller(std::string_view name) const;
  size_t controllerCount() const { return _controllers.size(); }
  // "clip NAME" or "animator NAME" for each name asked for and not found, in the order first asked.
  const std::vector<std::string>& missing() const { return _missing; }

  // nullptr until the app installs its set.
  static const AnimationSet* Current();
  static void SetCurrent(const AnimationSet* set);

 private:
  void NoteMissing(std::string what) const;

  AnimationLibrary _clips;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> _controllers;
  mutable std::vector<std::string> _missing;
};

}  // namespace keg
