/*
 * Hands out font atlases by key, counting the handles on each so that loads of one key share an
 * atlas. Load runs the loader at once, and only the answer waits: status compares the world's
 * frame count with the handle's ready frame. Release undoes one successful Load.
 */
#include "engine/render/text/font_library.h"

#include <stdexcept>

#include "engine/render/text/glyph_atlas.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// Without a world the frame stays 0, so a load made then remains Loading until a world reaches
// frame 1.
int64_t FrameNow() {
  World* world = World::CurrentOrNull();
  return world ? world->clock().frameCount : 0;
}

}  // namespace

FontLoad::Status FontLoad::status() const {
  if (!_valid || FrameNow() < _readyFrame) return Status::Loading;
  return _atlas ? Status::Succeeded : Status::Failed;
}

FontLibrary& FontLibrary::Main() {
  static FontLibrary library;
  return library;
}

void FontLibrary::Register(std::string key, Loader loader) {
  _loaders[std::move(key)] = std::move(loader);
}

void FontLibrary::Unregister(std::string_view key) {
  if (auto it = _loaders.find(key); it != _loaders.end()) _loaders.erase(it);
}

bool FontLibrary::Has(std::string_view key) const {
  return _loaders.contains(key);
}

std::shared_ptr<FontLoad> FontLibrary::Load(std::string_view key) {
  auto loader = _loaders.find(key);
  if (loader == _loaders.end())
    throw std::invalid_argument("no font is registered as '" + std::string(key) + "'");
  auto load = std::make_shared<FontLoad>();
  load->_key = std::string(key);
  load->_readyFrame = FrameNow() + 1;
  auto held = _held.find(key);
  if (held == _held.end() || !held->second.atlas) {
    std::shared_ptr<GlyphAtlas> atlas = loader->second(&load->_error);
    if (!atlas) {
      if (load->_error.empty()) load->_error = "the loader made no font";
      // A failure is not held, so the next Load of this key runs the loader again.
      return load;
    }
    held = _held.insert_or_assign(std::string(key), Held{std::move(atlas), 0}).first;
  }
  ++held->second.handles;
  load->_atlas = held->second.atlas;
  return load;
}

void FontLibrary::Release(const std::shared_ptr<FontLoad>& load) {
  // Releasing twice does nothing, which keeps the count from dropping for another handle.
  if (!load || !load->_valid) return;
  load->_valid = false;
  if (!load->_atlas) return;
  load->_atlas.reset();
  auto held = _held.find(load->_key);
  if (held != _held.end() && --held->second.handles <= 0) _held.erase(held);
}

}  // namespace keg
