#include "engine/render/sprite_sheet.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/parallel.h"

namespace keg {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPivotFile = "pivots.json";
// Folders of character parts, drawn whole on canvases much larger than their content.
constexpr std::string_view kTrimmedFolders[] = {"units/", "enemies/"};

SpriteSheet* g_current = nullptr;

bool FitsPage(const SpriteImage& image, int pageSize) {
  int room = pageSize - 2 * SpriteSheet::kPadding;
  return image.width <= room && image.height <= room;
}

// A picture more than half a page both ways leaves its page strips too narrow for most others (a
// backdrop filled half of one and wasted the rest), and one that fits no page would make every
// page a large one: each gets an image of its own, at its own size.
bool HasAnImageOfItsOwn(const SpriteImage& image) {
  constexpr int kHalf = SpriteSheet::kPageSize / 2;
  return !FitsPage(image, SpriteSheet::kPageSize) || (image.width > kHalf && image.height > kHalf);
}

// Reads a folder's pivots.json: { "body": [0.5, 0.1] }. Bad entries are reported with the file.
std::map<std::string, Vec2> ReadPivots(const fs::path& file) {
  std::map<std::string, Vec2> pivots;
  std::ifstream in(file);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    LogError("[Render] " + file.string() + ": expected an object of name: [x, y]");
    return pivots;
  }
  for (auto& [name, value] : doc.items()) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
      LogError("[Render] " + file.string() + ": /" + name + ": expected [x, y] fractions");
      continue;
    }
    pivots[name] = {value[0].get<float>(), value[1].get<float>()};
  }
  return pivots;
}

// A PNG's size from its header, which comes first in every PNG: the signature, then IHDR with
// the width and height, big-endian.
bool ReadPngSize(const fs::path& file, SpriteImage& image) {
  constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char head[24] = {};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), sizeof(head))) return false;
  if (std::memcmp(head, kSignature, sizeof(kSignature)) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  auto word = [&](int at) {
    return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
           head[at + 3];
  };
  const uint32_t width = word(16), height = word(20);
  if (width == 0 || height == 0 || width > (1u << 16) || height > (1u << 16)) return false;
  image.width = int(width);
  image.height = int(height);
  return true;
}

bool LoadPng(const fs::path& file, SpriteImage& image) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return false;
  // ABGR8888 is R, G, B, A in memory order on little-endian machines; most pictures come so.
  SDL_Surface* rgba = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_ABGR8888) {
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
  }
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(size_t(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int row = 0; row < rgba->h; ++row)
    std::memcpy(&image.rgba[size_t(row) * rgba->w * 4],
                static_cast<uint8_t*>(rgba->pixels) + size_t(row) * rgba->pitch, size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

bool InTrimmedFolder(std::string_view name) {
  return std::any_of(std::begin(kTrimmedFolders), std::end(kTrimmedFolders),
                     [&](std::string_view folder) { return name.starts_with(folder); });
}

// The smallest rectangle holding every texel that is not fully transparent; a picture with none
// keeps one texel, so that it still has a place and a size.
glm::ivec4 ContentBox(const SpriteImage& image) {
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = &image.rgba[size_t(y) * image.width * 4];
    for (int x = 0; x < image.width; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {0, 0, 1, 1};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Cuts the picture down to its content; returns where the content sat, in pixels from the top left.
glm::ivec4 Trim(SpriteImage& image) {
  glm::ivec4 box = ContentBox(image);
  if (box.z == image.width && box.w == image.height) return box;
  std::vector<uint8_t> cut(size_t(box.z) * box.w * 4);
  for (int row = 0; row < box.w; ++row)
    std::memcpy(&cut[size_t(row) * box.z * 4], &image.rgba[(size_t(box.y + row) * image.width + box.x) * 4],
                size_t(box.z) * 4);
  image.rgba = std::move(cut);
  image.width = box.z;
  image.height = box.w;
  return box;
}

// Pictures smaller than this never cover a screen: their opacity is not worth a look.
constexpr size_t kOpaqueCheckPixels = 512 * 512;

bool IsOpaque(const SpriteImage& image) {
  size_t pixels = size_t(image.width) * image.height;
  if (pixels < kOpaqueCheckPixels || image.rgba.size() < pixels * 4) return false;
  for (size_t i = 3; i < pixels * 4; i += 4)
    if (image.rgba[i] != 255) return false;
  return true;
}

void Blit(const SpriteImage& image, DynamicImage& page, int x, int y) {
  for (int row = 0; row < image.height; ++row)
    std::memcpy(&page.pixels[(size_t(y + row) * page.width + x) * 4],
                &image.rgba[size_t(row) * image.width * 4], size_t(image.width) * 4);
}

}  // namespace

std::vector<PackedRect> PackRects(std::span<const glm::ivec2> sizes, int pageSize, int padding) {
  std::vector<PackedRect> placed(sizes.size());
  std::vector<int> pending;
  for (size_t i = 0; i < sizes.size(); ++i) {
    int w = sizes[i].x + 2 * padding;
    int h = sizes[i].y + 2 * padding;
    if (w <= pageSize && h <= pageSize && sizes[i].x >= 0 && sizes[i].y >= 0) pending.push_back(int(i));
  }
  std::vector<stbrp_node> nodes(pageSize);
  for (int page = 0; !pending.empty(); ++page) {
    stbrp_context context;
    stbrp_init_target(&context, pageSize, pageSize, nodes.data(), int(nodes.size()));
    std::vector<stbrp_rect> rects(pending.size());
    for (size_t k = 0; k < pending.size(); ++k) {
      const glm::ivec2& s = sizes[pending[k]];
      rects[k] = {};
      rects[k].id = pending[k];
      rects[k].w = s.x + 2 * padding;
      rects[k].h = s.y + 2 * padding;
    }
    stbrp_pack_rects(&context, rects.data(), int(rects.size()));
    std::vector<int> left;
    for (const stbrp_rect& r : rects) {
      if (r.was_packed)
        placed[r.id] = {page, r.x + padding, r.y + padding};
      else
        left.push_back(r.id);
    }
    // Every rectangle fits an empty page on its own, so each page places at least one.
    std::sort(left.begin(), left.end());
    pending = std::move(left);
  }
  return placed;
}

std::unique_ptr<SpriteSheet> SpriteSheet::Build(std::vector<SpriteImage> images, float pixelsPerUnit,
                                                SpritePixels pixels) {
  std::sort(images.begin(), images.end(),
            [](const SpriteImage& a, const SpriteImage& b) { return a.name < b.name; });
  std::erase_if(images, [&](const SpriteImage& image) {
    if (image.width <= kLargestPicture && image.height <= kLargestPicture) return false;
    LogError("[Render] sprite '" + image.name + "' is " + std::to_string(image.width) + "x" +
             std::to_string(image.height) + ", larger than the largest picture drawn");
    return true;
  });

  // The whole pictures' sizes, and where on each the packed part sits. Trimming needs the pixels,
  // so a trimmed picture is read here and held, cut down, until it is placed.
  std::vector<glm::ivec2> whole;
  std::vector<glm::ivec4> content;
  whole.reserve(images.size());
  content.reserve(images.size());
  for (const SpriteImage& image : images) {
    whole.push_back({image.width, image.height});
    content.push_back({0, 0, image.width, image.height});
  }
  // Decoding is most of the start-up's time: the pictures are read on every core.
  if (pixels != SpritePixels::None) IMG_Init(IMG_INIT_PNG);
  ParallelFor(images.size(), [&](size_t i) {
    SpriteImage& image = images[i];
    if (!image.trim || pixels == SpritePixels::None) return;
    if (image.rgba.empty() && !image.file.empty() && !LoadPng(image.file, image)) return;
    if (image.width != whole[i].x || image.height != whole[i].y) {
      // Changed since its size was read: placed as the error it is when its turn comes.
      std::vector<uint8_t>().swap(image.rgba);
      image.width = whole[i].x;
      image.height = whole[i].y;
      return;
    }
    content[i] = Trim(image);
  });
  // The shared pages come first, then the pictures with images of their own, one each.
  std::vector<char> own(images.size());
  std::vector<size_t> shared;
  std::vector<glm::ivec2> sizes;
  for (size_t i = 0; i < images.size(); ++i) {
    own[i] = HasAnImageOfItsOwn(images[i]);
    if (own[i]) continue;
    shared.push_back(i);
    sizes.push_back({images[i].width, images[i].height});
  }
  std::vector<PackedRect> packed = PackRects(sizes, kPageSize, kPadding);
  std::vector<PackedRect> placed(images.size());
  int pageCount = 0;
  for (size_t k = 0; k < shared.size(); ++k) {
    placed[shared[k]] = packed[k];
    pageCount = std::max(pageCount, packed[k].page + 1);
  }
  auto sheet = std::make_unique<SpriteSheet>();
  auto addPage = [&](int width, int height) {
    auto page = std::make_unique<DynamicImage>();
    page->width = width;
    page->height = height;
    page->channels = 4;
    page->handPixelsToGpu = pixels == SpritePixels::HandToGpu;
    page->version = 1;
    sheet->_pages.push_back(std::move(page));
  };
  for (int p = 0; p < pageCount; ++p) {
    addPage(kPageSize, kPageSize);
    if (pixels != SpritePixels::None)
      sheet->_pages.back()->pixels.assign(size_t(kPageSize) * kPageSize * 4, 0);
  }
  for (size_t i = 0; i < images.size(); ++i) {
    if (!own[i]) continue;
    placed[i] = {int(sheet->_pages.size()), 0, 0};
    addPage(images[i].width, images[i].height);
  }
  // Places never overlap, so the pictures are read and copied onto their pages side by side. Each
  // goes as soon as it is on its page, so that the two are not all held at once.
  std::vector<std::string> unreadable(images.size());
  // Whether each picture has no clear pixel, told while its pixels are still held.
  std::vector<char> opaque(images.size(), false);
  if (pixels != SpritePixels::None) {
    ParallelFor(images.size(), [&](size_t i) {
      SpriteImage& image = images[i];
      const int width = image.width, height = image.height;
      if (image.rgba.empty() && !image.file.empty() &&
          (!LoadPng(image.file, image) || image.width != width || image.height != height)) {
        unreadable[i] = "[Render] cannot load " + image.file + ": " + IMG_GetError();
        image.rgba.assign(size_t(width) * height * 4, 0);
        image.width = width;
        image.height = height;
      }
      opaque[i] = IsOpaque(image);
      DynamicImage& page = *sheet->_pages[placed[i].page];
      if (own[i])
        page.pixels = std::move(image.rgba);
      else
        Blit(image, page, placed[i].x, placed[i].y);
      std::vector<uint8_t>().swap(image.rgba);
    });
  }
  for (size_t i = 0; i < images.size(); ++i) {
    const PackedRect& at = placed[i];
    if (!unreadable[i].empty()) LogError(unreadable[i]);
    std::vector<uint8_t>().swap(images[i].rgba);
    DynamicImage& page = *sheet->_pages[at.page];
    auto sprite = std::make_unique<Sprite>();
    sprite->name = images[i].name;
    sprite->page = &page;
    Vec2 inv{1.0f / float(page.width), 1.0f / float(page.height)};
    sprite->uv = {at.x * inv.x, at.y * inv.y, images[i].width * inv.x, images[i].height * inv.y};
    sprite->pixelSize = {float(whole[i].x), float(whole[i].y)};
    sprite->content = {float(content[i].x), float(content[i].y), float(content[i].z), float(content[i].w)};
    sprite->pivot = images[i].pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->opaque = opaque[i];
    sheet->_sprites.push_back(std::move(sprite));
  }
  sheet->_pageLayers = std::make_unique<ImageLayers>();
  for (size_t i = 0; i < size_t(pageCount); ++i) {
    sheet->_pages[i]->layers = sheet->_pageLayers.get();
    sheet->_pages[i]->layer = int(i);
    sheet->_pageLayers->images.push_back(sheet->_pages[i].get());
  }
  return sheet;
}

std::unique_ptr<SpriteSheet> SpriteSheet::LoadFolder(const std::string& folder, float pixelsPerUnit,
                                                     SpritePixels pixels) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file() && it->path().extension() == ".png") files.push_back(it->path());
  if (error) LogError("[Render] cannot read the art folder " + folder + ": " + error.message());
  // Directory order is the file system's; names decide.
  std::sort(files.begin(), files.end());

  std::map<fs::path, std::map<std::string, Vec2>> pivotsByFolder;
  std::vector<SpriteImage> images;
  for (const fs::path& file : files) {
    // Only the size for now: the pixels are read as each picture is placed, so that the pictures
    // and the pages are never all held at once.
    SpriteImage image;
    image.file = file.string();
    if (!ReadPngSize(file, image) && !LoadPng(file, image)) {
      LogError("[Render] cannot load " + file.string() + ": " + IMG_GetError());
      continue;
    }
    fs::path rel = fs::relative(file, folder);
    rel.replace_extension();
    image.name = rel.generic_string();
    fs::path dir = file.parent_path();
    auto pivots = pivotsByFolder.find(dir);
    if (pivots == pivotsByFolder.end()) {
      std::map<std::string, Vec2> read;
      if (fs::exists(dir / kPivotFile)) read = ReadPivots(dir / kPivotFile);
      pivots = pivotsByFolder.emplace(dir, std::move(read)).first;
    }
    if (auto p = pivots->second.find(file.stem().string()); p != pivots->second.end())
      image.pivot = p->second;
    if (pixels == SpritePixels::None) std::vector<uint8_t>().swap(image.rgba);
    image.trim = InTrimmedFolder(image.name);
    images.push_back(std::move(image));
  }
  return Build(std::move(images), pixelsPerUnit, pixels);
}

const Sprite* SpriteSheet::Find(std::string_view name) const {
  auto it =
      std::lower_bound(_sprites.begin(), _sprites.end(), name,
                       [](const std::unique_ptr<Sprite>& s, std::string_view n) { return s->name < n; });
  if (it == _sprites.end() || (*it)->name != name) return nullptr;
  return it->get();
}

const Sprite* SpriteSheet::Get(std::string_view name) const {
  if (const Sprite* sprite = Find(name)) return sprite;
  if (std::find(_missing.begin(), _missing.end(), name) == _missing.end()) {
    _missing.emplace_back(name);
    LogError("[Render] missing sprite '" + std::string(name) + "'");
  }
  return nullptr;
}

SpriteSheet* SpriteSheet::Current() {
  return g_current;
}

void SpriteSheet::SetCurrent(SpriteSheet* sheet) {
  g_current = sheet;
}

const Sprite* FindSprite(std::string_view name) {
  if (!g_current) {
    LogError("[Render] missing sprite '" + std::string(name) + "': no sprite sheet is loaded");
    return nullptr;
  }
  return g_current->Get(name);
}

}  // namespace keg
