// RuntimeFontAutoManager: gives every text of every loaded scene the game's one font, loaded by
// key from the font library: once at start, again after every scene load, and on a watch timer
// (game time) for texts made since. It lives as long as the app; a later copy destroys itself.
//
// A pass skips texts it already gave the font, so a pass over an unchanged scene costs a search
// and changes nothing. A failed load is tried again at the next scene load, never by the timer.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace keg {

class FontLoad;
class GlyphAtlas;
class Label;
class Scene;
enum class LoadMode;

class RuntimeFontAutoManager : public Component {
 public:
  static inline Ref<RuntimeFontAutoManager> I;

  // The font's key in the font library; empty or unknown is an authoring error, logged.
  std::string fontReference;
  bool includeInactive = true;
  bool applyOnSceneLoaded = true;
  bool watchRuntimeCreatedTexts = true;
  float watchInterval = 1;  // game seconds
  bool logDebug = true;

  GlyphAtlas* loadedFont() const { return _loadedFont; }
  bool isLoading() const { return _isLoading; }
  // Gives the font to every text that lacks it; the number changed.
  int ApplyFontToAll();
  // The texts it remembers giving the font: live ones only, however many came and went.
  size_t rememberedTexts() const { return _appliedTexts.size(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine CoStart();
  Routine CoAfterSceneLoad();
  Routine CoWatch();
  Routine LoadFontIfNeeded();
  void OnSceneLoaded(const Scene& scene, LoadMode mode);

  GlyphAtlas* _loadedFont = nullptr;
  std::shared_ptr<FontLoad> _fontHandle;
  std::set<Ref<Label>> _appliedTexts;
  bool _isLoading = false;
  ListenerId _sceneLoadedListener = 0;
};

}  // namespace keg
