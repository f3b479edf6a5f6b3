/*
 * Loads clips before controllers, because a controller resolves its clip names against the clip
 * library while its file is parsed. Lookups hand out shared pointers to const data; a miss is
 * noted in the set itself and gives null. The current set is a plain pointer that owns nothing, so
 * whoever installs a set must keep it alive until another set or null replaces it.
 */
#include "engine/render/animation/animation_set.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace keg {
namespace {

namespace fs = std::filesystem;

const AnimationSet* s_current = nullptr;

// In name order, so that loading never depends on the directory's own order.
std::vector<fs::path> JsonFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // The error-code forms make a folder that cannot be opened give an empty list instead of an
  // exception.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::unique_ptr<AnimationSet> AnimationSet::LoadFolders(const std::string& clipFolder,
                                                        const std::string& controllerFolder) {
  auto set = std::make_unique<AnimationSet>();
  set->_clips.LoadFolder(clipFolder);
  for (const fs::path& file : JsonFiles(controllerFolder)) {
    auto controller =
        std::make_shared<const AnimatorController>(AnimatorController::Load(file.string(), set->_clips));
    set->_controllers.emplace(file.stem().string(), std::move(controller));
  }
  return set;
}

std::shared_ptr<const AnimationClip> AnimationSet::Clip(std::string_view name) const {
  auto clip = _clips.Find(name);
  if (!clip) NoteMissing("clip " + std::string(name));
  return clip;
}

std::shared_ptr<const AnimatorController> AnimationSet::Controller(std::string_view name) const {
  auto found = _controllers.find(name);
  if (found != _controllers.end()) return found->second;
  NoteMissing("animator " + std::string(name));
  return nullptr;
}

void AnimationSet::NoteMissing(std::string what) const {
  // The text carries the kind, so a clip and an animator that share a name are noted separately.
  if (std::find(_missing.begin(), _missing.end(), what) != _missing.end()) return;
  LogError("There is no " + what + " in the game's animations");
  _missing.push_back(std::move(what));
}

const AnimationSet* AnimationSet::Current() {
  return s_current;
}

void AnimationSet::SetCurrent(const AnimationSet* set) {
  s_current = set;
}

}  // namespace keg
