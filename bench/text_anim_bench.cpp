/*
 * Times three jobs apart: making a glyph the atlas lacks, laying out a label whose glyphs it
 * already has, and advancing one animator. The two text benchmarks share one font stack but each
 * builds its own atlas, so the first starts cold while the second fills its atlas before timing.
 * The animator is updated directly, without a world step.
 */
#include <benchmark/benchmark.h>

#include "engine/render/animation/animator.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/text_layout.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

std::shared_ptr<const FontStack> Fonts() {
  // Loaded by the first caller and kept for the process, outside the timed loops.
  static auto fonts = [] {
    std::vector<std::string> paths = {"/usr/share/fonts/truetype/woowa-bm/BMJUA_ttf.ttf",
                                      "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"};
    std::string error;
    return OpenFontStack(paths, &error);
  }();
  return fonts;
}

// A typed syllable the bake did not see: what one keystroke of a new name costs.
void BM_RenderGlyphOnDemand(benchmark::State& state) {
  std::u32string syllables;
  for (char32_t c = 0xAC00; c < 0xAC00 + 2000; ++c) syllables.push_back(c);
  size_t next = 0;
  GlyphAtlas atlas(Fonts());
  for (auto _ : state) {
    benchmark::DoNotOptimize(atlas.Glyph(syllables[next++ % syllables.size()]));
  }
}
// 200 passes stay within the 2,000 syllables, so none repeats; after 2,000 the index would wrap to
// glyphs already made.
BENCHMARK(BM_RenderGlyphOnDemand)->Iterations(200)->Unit(benchmark::kMillisecond);

// A two-line skill description with tags, wrapped and shrunk to its box, glyphs already made.
void BM_LayoutLabel(benchmark::State& state) {
  GlyphAtlas atlas(Fonts());
  const char* text =
      "<b>광전사</b>의 분노: 체력이 절반 이하일 때 공격력이 <color=#E7F7B8>+30%</color> 오르고 "
      "공격 속도가 빨라집니다.";
  TextLayout layout;
  layout.size = 36;
  layout.box = {600, 90};
  layout.autoShrink = true;
  // This first build makes the label's glyphs, leaving the loop only the layout.
  layout.Build(atlas, text);
  for (auto _ : state) benchmark::DoNotOptimize(layout.Build(atlas, text));
}
BENCHMARK(BM_LayoutLabel)->Unit(benchmark::kMicrosecond);

void BM_AnimatorStep(benchmark::State& state) {
  World world;
  AnimationLibrary clips;
  clips.Add(AnimationClip::FromJson(R"({"length": 0.5, "loop": true, "tracks": [
      {"path": "Body", "property": "y", "keys": [[0, 0, "ease"], [0.25, 0.06, "ease"], [0.5, 0]]},
      {"path": "Body", "property": "rotation", "keys": [[0, -4, "ease"], [0.25, 4, "ease"], [0.5, -4]]},
      {"path": "Body/Weapon", "property": "rotation", "keys": [[0, -6, "ease"], [0.25, 6, "ease"], [0.5, -6]]},
      {"path": "Shadow", "property": "scaleX", "keys": [[0, 1, "ease"], [0.25, 0.9, "ease"], [0.5, 1]]}]})",
                                    "walk", "walk"));
  // The clip is added first because the controller's JSON refers to it as "walk" and is read
  // against this library.
  auto controller = std::make_shared<const AnimatorController>(
      AnimatorController::FromJson(R"({"states": {"Walk": "walk"}})", "unit", "unit", clips));
  SceneObject* unit = SceneObject::Create("Unit");
  // Names and nesting follow the clip's track paths: "Body/Weapon" is Weapon under Body under the
  // animator's object.
  SceneObject* body = SceneObject::Create("Body", unit);
  SceneObject::Create("Weapon", body);
  SceneObject::Create("Shadow", unit);
  auto& animator = unit->AddComponent<Animator>();
  animator.SetController(controller);
  // At 1/60 s a pass the 0.5 s clip loops about every 30 passes, so the figure includes the wrap.
  for (auto _ : state) animator.Update(1 / 60.0f);
}
BENCHMARK(BM_AnimatorStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keg
