/*
 * Loads one font through a shared handle and sets it on the labels found in the world. The start
 * and scene-load routines go through LoadFontIfNeeded before their pass, while the timer only
 * applies a font already held. A non-null _loadedFont is the sign of success that they all rely
 * on, and _isLoading keeps two routines from loading at once. OnDestroy takes the font off the
 * remembered labels before it releases the handle.
 */
#include "ui/runtime_font_auto_manager.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/render/text/font_library.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"

namespace keg {
namespace {

constexpr std::string_view kTag = "[RuntimeFontAutoManager] ";

std::string FontName(const GlyphAtlas& font) {
  const FontStack* fonts = font.fonts();
  return fonts && !fonts->empty() ? fonts->Names() : "(baked glyphs only)";
}

}  // namespace

void RuntimeFontAutoManager::Awake() {
  // A duplicate returns before it connects to sceneLoaded, so its OnDestroy has no listener to
  // disconnect.
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = this;
  World& world = World::Current();
  world.DontDestroyOnLoad(object());
  if (applyOnSceneLoaded)
    _sceneLoadedListener = world.sceneLoaded.Connect(*this, &RuntimeFontAutoManager::OnSceneLoaded);
}

void RuntimeFontAutoManager::Start() {
  StartRoutine(CoStart());
}

void RuntimeFontAutoManager::OnDestroy() {
  if (_sceneLoadedListener) World::Current().sceneLoaded.Disconnect(_sceneLoadedListener);
  if (!_fontHandle || !_fontHandle->valid()) return;
  // Texts keep a bare pointer to their font: hand them back the main one before it is freed.
  for (const Ref<Label>& text : _appliedTexts)
    if (text && text->atlas == _loadedFont) text->SetAtlas(nullptr);
  FontLibrary::Main().Release(_fontHandle);
  _fontHandle.reset();
  _loadedFont = nullptr;
}

Routine RuntimeFontAutoManager::CoStart() {
  co_await LoadFontIfNeeded();
  ApplyFontToAll();
  if (watchRuntimeCreatedTexts) StartRoutine(CoWatch());
}

void RuntimeFontAutoManager::OnSceneLoaded(const Scene& /*scene*/, LoadMode /*mode*/) {
  StartRoutine(CoAfterSceneLoad());
}

Routine RuntimeFontAutoManager::CoAfterSceneLoad() {
  co_await NextFrame();
  co_await LoadFontIfNeeded();
  // The new scene's texts, and every surviving one, get the font again.
  _appliedTexts.clear();
  ApplyFontToAll();
}

Routine RuntimeFontAutoManager::CoWatch() {
  for (;;) {
    co_await Seconds(watchInterval);
    if (_loadedFont) ApplyFontToAll();
  }
}

Routine RuntimeFontAutoManager::LoadFontIfNeeded() {
  if (_loadedFont) co_return;
  if (_isLoading) {
    // Another routine's load is under way: share it, whatever it ends with.
    while (_isLoading) co_await NextFrame();
    co_return;
  }
  FontLibrary& library = FontLibrary::Main();
  if (fontReference.empty() || !library.Has(fontReference)) {
    LogError(std::string(kTag) +
             "폰트 참조가 비어 있거나 잘못되었습니다. 에디터에서 fontReference에 폰트 에셋을 지정하세요.");
    co_return;
  }
  // Cleared on both ways out of the load, the exception and the end of the wait. Left true, it
  // would hold later callers in the waiting loop above for good.
  _isLoading = true;
  std::shared_ptr<FontLoad> load;
  try {
    load = library.Load(fontReference);
  } catch (const std::exception& e) {
    _isLoading = false;
    LogError(std::string(kTag) + "Font load failed to start: " + e.what());
    co_return;
  }
  // A handle still here comes from an attempt that gave no font, since a successful one returns at
  // the top. No label got a font from it, so it can be released before it is replaced.
  if (_fontHandle) library.Release(_fontHandle);
  _fontHandle = load;
  while (load->valid() && !load->done()) co_await NextFrame();
  _isLoading = false;
  // The wait also ends when the handle turns invalid, so that is ruled out before the status and
  // result are read.
  if (!load->valid()) {
    LogError("[RuntimeFontAutoManager] Font load handle is invalid.");
    co_return;
  }
  if (load->status() != FontLoad::Status::Succeeded) {
    LogError(std::string(kTag) + "Loading the font '" + fontReference + "' failed: " + load->error());
    co_return;
  }
  _loadedFont = load->result();
  if (logDebug) LogInfo("[RuntimeFontAutoManager] Font loaded: " + FontName(*_loadedFont));
}

int RuntimeFontAutoManager::ApplyFontToAll() {
  // The routines call this even after a failed load; the pass then changes nothing.
  if (!_loadedFont) return 0;
  // Texts built and destroyed within one scene (a run started in place, its popups) would
  // otherwise be remembered until the next scene load, one entry each.
  std::erase_if(_appliedTexts, [](const Ref<Label>& text) { return !text; });
  int count = 0;
  for (Label* text : World::Current().FindObjectsOfType<Label>(includeInactive)) {
    if (text->IsDestroyRequested()) continue;
    // Both tests are needed. A remembered label whose atlas was changed since gets the font again,
    // and a label that has the atlas but is not remembered is recorded, because OnDestroy resets
    // only remembered ones. With 10 labels of which 8 pass both tests, the result is 2.
    if (text->atlas == _loadedFont && _appliedTexts.contains(Ref<Label>(text))) continue;
    text->SetAtlas(_loadedFont);
    (void)text->mesh();
    _appliedTexts.insert(Ref<Label>(text));
    ++count;
  }
  if (logDebug && count > 0) LogInfo("[RuntimeFontAutoManager] Applied font count: " + std::to_string(count));
  return count;
}

}  // namespace keg
