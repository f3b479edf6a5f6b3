#include <benchmark/benchmark.h>

#include "engine/render/camera.h"
#include "engine/render/mip_levels.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/world.h"
#include "platform/window.h"

namespace keg {
namespace {

constexpr int kSprites = 600;
constexpr int kSpritePixels = 48;
constexpr glm::ivec2 kScreen{540, 960};

// A round token with a dark rim, so the frame has real blending at every edge.
SpriteImage Token() {
  SpriteImage image{"token", kSpritePixels, kSpritePixels};
  image.rgba.resize(kSpritePixels * kSpritePixels * 4);
  for (int y = 0; y < kSpritePixels; ++y)
    for (int x = 0; x < kSpritePixels; ++x) {
      float d = std::hypot(x + 0.5f - 24, y + 0.5f - 24);
      uint8_t* p = &image.rgba[(y * kSpritePixels + x) * 4];
      bool rim = d > 20;
      p[0] = rim ? 0x2b : 0xf2, p[1] = rim ? 0x1a : 0xb6, p[2] = rim ? 0x12 : 0x32;
      p[3] = uint8_t(std::lround(Clamp01(23.5f - d) * 255));
    }
  return image;
}

struct Scene600 {
  World world;
  std::unique_ptr<SpriteSheet> sheet;

  Scene600() {
    std::vector<SpriteImage> images;
    images.push_back(Token());
    sheet = SpriteSheet::Build(std::move(images));
    const Sprite* token = sheet->Find("token");
    Rect view = Camera(kScreen.x, kScreen.y).worldView();
    for (int i = 0; i < kSprites; ++i) {
      auto& r = SceneObject::Create("token")->AddComponent<SpriteRenderer>();
      r.SetSprite(token);
      // Orders interleave across the grid, so the sort has real work to do.
      r.sortingOrder = (i * 7919) % 97;
      r.object().SetLocalPosition(Vec2(view.x + view.width * float(i % 20 + 0.5f) / 20,
                                       view.y + view.height * float(i / 20 + 0.5f) / 30));
    }
  }
};

void Draw600(benchmark::State& state) {
  std::string error;
  auto window = Window::Open({.size = kScreen, .vsync = false, .hidden = true, .offscreen = true}, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  Scene600 scene;
  Renderer renderer;
  Camera camera(kScreen.x, kScreen.y);
  for (auto _ : state) {
    renderer.Render(scene.world, camera);
    // Reading a pixel back waits for the frame to be finished, so the time includes the GPU's.
    benchmark::DoNotOptimize(ReadPixels(1, 1));
    window->SwapBuffers();
  }
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["sprites"] = renderer.stats().quads;
}
BENCHMARK(Draw600)->Unit(benchmark::kMillisecond);

// The CPU side alone: visiting the world, building quads and sorting them.
void Collect600(benchmark::State& state) {
  Scene600 scene;
  Camera camera(kScreen.x, kScreen.y);
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    Renderer::Collect(scene.world, camera, list);
    list.Sort();
    benchmark::DoNotOptimize(list.items().data());
  }
  state.counters["items"] = double(list.items().size());
}
BENCHMARK(Collect600)->Unit(benchmark::kMicrosecond);

// The CPU side of sending a page: its smaller levels, in RGBA (pictures) and in one channel (glyphs).
void MipLevelsOfAPage(benchmark::State& state) {
  const int channels = int(state.range(0));
  std::vector<uint8_t> page(size_t(SpriteSheet::kPageSize) * SpriteSheet::kPageSize * channels);
  for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t(i * 2654435761u >> 24);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        SmallerMipLevels(page, SpriteSheet::kPageSize, SpriteSheet::kPageSize, channels));
}
BENCHMARK(MipLevelsOfAPage)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keg
