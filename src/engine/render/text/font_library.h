// FontLibrary: fonts that the game asks for by key at run time, as it would any loadable asset.
// A load answers on a later frame, never in the frame it was asked for, and loads of one key share
// one atlas, which lives until the last handle to it is released.
//
//   FontLibrary::Main().Register("game", [](std::string* error) { return LoadMyFont(error); });
//   std::shared_ptr<FontLoad> load = FontLibrary::Main().Load("game");   // throws for an unknown key
//   co_await Until([load] { return load->done(); });
//   if (load->status() == FontLoad::Status::Succeeded) label.atlas = load->result();
//   ...
//   FontLibrary::Main().Release(load);
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace keg {

class GlyphAtlas;

class FontLoad {
 public:
  enum class Status { Loading, Succeeded, Failed };

  // False once released.
  bool valid() const { return _valid; }
  Status status() const;
  bool done() const { return status() != Status::Loading; }
  // The font once it succeeded, else nullptr.
  GlyphAtlas* result() const { return done() ? _atlas.get() : nullptr; }
  const std::string& key() const { return _key; }
  const std::string& error() const { return _error; }

 private:
  friend class FontLibrary;
  std::string _key;
  std::shared_ptr<GlyphAtlas> _atlas;
  std::string _error;
  int64_t _readyFrame = 0;
  bool _valid = true;
};

class FontLibrary {
 public:
  // nullptr with *error set when the font cannot be made.
  using Loader = std::function<std::shared_ptr<GlyphAtlas>(std::string* error)>;

  static FontLibrary& Main();

  void Register(std::string key, Loader loader);
  void Unregister(std::string_view key);
  bool Has(std::string_view key) const;

  // Starts a load; std::invalid_argument for a key that was never registered.
  std::shared_ptr<FontLoad> Load(std::string_view key);
  // Gives the handle's hold on its font back and empties it.
  void Release(const std::shared_ptr<FontLoad>& load);
  // Atlases held by unreleased handles.
  int heldCount() const { return static_cast<int>(_held.size()); }

 private:
  struct Held {
    std::shared_ptr<GlyphAtlas> atlas;
    int handles = 0;
  };
  std::map<std::string, Loader, std::less<>> _loaders;
  std::map<std::string, Held, std::less<>> _held;
};

}  // namespace keg
