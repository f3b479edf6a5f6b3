// AudioClip: a sound file, by name. AudioClips::Get("sfx/click") reads <assets>/audio/sfx/click.ogg
// once and keeps it.
//
// A clip knows its length from the file alone, so that the game's answers about playing sounds are
// the same with or without an audio device. The sound itself is decoded the first time it plays on
// a real device, and each pitch it plays at is made once and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace keg {

class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return _name; }
  const std::string& path() const { return _path; }
  float length() const { return _length; }  // seconds
  int frequency() const { return _frequency; }
  int channels() const { return _channels; }
  int64_t samples() const { return _samples; }  // frames per channel

  // Reads the file's header; nullptr, with an error logged, when it is missing or not Ogg Vorbis.
  static std::shared_ptr<AudioClip> Load(std::string path, std::string name);

 private:
  friend struct ClipAccess;
  struct Decoded;
  AudioClip();

  std::string _name;
  std::string _path;
  float _length = 0;
  int _frequency = 0;
  int _channels = 0;
  int64_t _samples = 0;
  std::unique_ptr<Decoded> _decoded;  // made on first play through a device
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClips {
 public:
  // "sfx/click" for <assets>/audio/sfx/click.ogg (see engine/core/asset_files.h). A missing one is
  // reported once and gives nullptr.
  static AudioClipPtr Get(std::string_view name);
  // Names asked for with Get that had no usable file, in the order first asked.
  static const std::vector<std::string>& missing();
  // Forgets every clip; sources still holding one keep it alive.
  static void Clear();
};

}  // namespace keg
