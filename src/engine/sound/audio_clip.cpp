#include "engine/sound/audio_clip.h"

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/asset_files.h"
#include "engine/core/log.h"

namespace keg {
namespace {

struct OggInfo {
  int rate = 0;
  int channels = 0;
  int64_t frames = 0;
};

uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int64_t ReadLE64(const uint8_t* p) {
  return static_cast<int64_t>(uint64_t(ReadLE32(p)) | uint64_t(ReadLE32(p + 4)) << 32);
}

// An Ogg page starts "OggS", version 0; its granule position (bytes 6-13) counts the frames
// decoded by the end of that page, and the segment count at byte 26 gives the header's length.
constexpr size_t kPageHeader = 27;

bool PageAt(std::span<const uint8_t> bytes, size_t at) {
  return at + kPageHeader <= bytes.size() && std::memcmp(bytes.data() + at, "OggS", 4) == 0 &&
         bytes[at + 4] == 0;
}

// The length of an Ogg Vorbis file without decoding it: the rate from the identification header
// in the first page, the frame count from the last page's granule position.
std::optional<OggInfo> ReadOggVorbis(std::span<const uint8_t> bytes) {
  if (!PageAt(bytes, 0)) return std::nullopt;
  size_t packet = kPageHeader + bytes[26];
  // Identification header: type 1, "vorbis", version (4), channels (1), rate (4).
  if (packet + 16 > bytes.size()) return std::nullopt;
  const uint8_t* id = bytes.data() + packet;
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return std::nullopt;
  OggInfo info;
  info.channels = id[11];
  info.rate = static_cast<int>(ReadLE32(id + 12));
  if (info.channels <= 0 || info.rate <= 0) return std::nullopt;
  for (size_t at = bytes.size() - kPageHeader + 1; at-- > 0;) {
    if (!PageAt(bytes, at)) continue;
    int64_t granule = ReadLE64(bytes.data() + at + 6);
    if (granule < 0) continue;  // a page on which no packet ends
    info.frames = granule;
    return info;
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct Library {
  std::map<std::string, AudioClipPtr, std::less<>> clips;
  std::map<std::string, bool, std::less<>> reportedMissing;
  std::vector<std::string> missing;
};

Library& Lib() {
  static Library library;
  return library;
}

}  // namespace

AudioClipPtr AudioClip::Load(std::string path, std::string name) {
  auto bytes = ReadFile(path);
  if (!bytes) {
    LogError("[Audio] missing sound file '" + path + "'");
    return nullptr;
  }
  auto info = ReadOggVorbis(*bytes);
  if (!info) {
    LogError("[Audio] '" + path + "' is not an Ogg Vorbis file");
    return nullptr;
  }
  AudioClipPtr clip(new AudioClip);
  clip->_name = std::move(name);
  clip->_path = std::move(path);
  clip->_frequency = info->rate;
  clip->_channels = info->channels;
  clip->_samples = info->frames;
  clip->_length = static_cast<float>(static_cast<double>(info->frames) / info->rate);
  return clip;
}

AudioClipPtr AudioClips::Get(std::string_view name) {
  Library& lib = Lib();
  if (auto found = lib.clips.find(name); found != lib.clips.end()) return found->second;
  if (lib.reportedMissing.contains(name)) return nullptr;
  std::string path = AssetPath("audio/" + std::string(name) + ".ogg");
  // Load logs the first failure; later asks for the same name stay quiet.
  AudioClipPtr clip = AudioClip::Load(path, std::string(name));
  if (!clip) {
    lib.reportedMissing.emplace(name, true);
    lib.missing.emplace_back(name);
    return nullptr;
  }
  lib.clips.emplace(name, clip);
  return clip;
}

const std::vector<std::string>& AudioClips::missing() {
  return Lib().missing;
}

void AudioClips::Clear() {
  Lib().clips.clear();
  Lib().reportedMissing.clear();
  Lib().missing.clear();
}

}  // namespace keg
