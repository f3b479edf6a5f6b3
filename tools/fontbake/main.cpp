// fontbake: renders the distance fields of every character the game ships into a baked glyph atlas.
//
//   fontbake --out build/release/assets/fonts/glyphs.bin --font a.ttf --font b.ttf --scan src --scan
//   assets/data
//
// Fonts are given in fallback order and must sit in the output's folder, where the game opens them
// again for typed text. When the output already holds exactly the wanted glyphs from the same fonts,
// it is only touched, so that editing a source costs no rebake.
#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/text_scan.h"

namespace fs = std::filesystem;
using namespace keg;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::set<char32_t> CollectCharacters(const std::vector<std::string>& roots) {
  std::set<char32_t> wanted;
  for (char32_t c : BaseCharacterSet()) wanted.insert(c);
  for (const auto& root : roots) {
    if (!fs::exists(root)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      auto ext = file.extension().string();
      bool json = ext == ".json";
      if (!json && ext != ".cpp" && ext != ".h") continue;
      for (char32_t c : CollectQuotedText(ReadFile(file), json ? SourceKind::Json : SourceKind::Cpp))
        if (c >= 0x20 && !IsZeroWidth(c)) wanted.insert(c);
    }
  }
  return wanted;
}

bool UpToDate(const std::string& out, const std::vector<std::string>& fontFiles,
              const std::set<char32_t>& wanted) {
  if (!fs::exists(out)) return false;
  std::string error;
  auto baked = GlyphAtlas::LoadBaked(out, {}, &error);
  if (!baked.atlas || baked.fontFiles != fontFiles) return false;
  if (baked.atlas->glyphCount() != wanted.size()) return false;
  for (char32_t c : wanted)
    if (!baked.atlas->Contains(c)) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Bakes the glyph atlas of the game's text"};
  std::string out;
  std::vector<std::string> fonts;
  std::vector<std::string> scan;
  app.add_option("--out", out, "baked atlas to write")->required();
  app.add_option("--font", fonts, "font files, in fallback order")->required();
  app.add_option("--scan", scan, "folders whose .cpp, .h and .json files hold the texts");
  CLI11_PARSE(app, argc, argv);

  std::vector<std::string> fontFiles;
  fontFiles.reserve(fonts.size());
  for (const auto& font : fonts) fontFiles.push_back(fs::path(font).filename().string());
  auto wanted = CollectCharacters(scan);
  if (UpToDate(out, fontFiles, wanted)) {
    fs::last_write_time(out, fs::file_time_type::clock::now());
    return 0;
  }

  std::string error;
  auto stack = OpenFontStack(fonts, &error);
  if (!error.empty() || stack->empty()) {
    std::cerr << "fontbake: " << error << "\n";
    return 1;
  }
  int missing = 0;
  ScopedLogSink sink([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) ++missing;
    std::cerr << "fontbake: " << message << "\n";
  });
  auto start = std::chrono::steady_clock::now();
  GlyphAtlas atlas(stack);
  std::u32string all(wanted.begin(), wanted.end());
  atlas.Prepare(all);
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  fs::create_directories(fs::path(out).parent_path());
  if (!atlas.SaveBaked(out, fontFiles)) {
    std::cerr << "fontbake: cannot write " << out << "\n";
    return 1;
  }
  std::cout << "fontbake: " << atlas.glyphCount() << " glyphs in " << static_cast<int>(ms) << " ms\n";
  // A character the game ships and no font draws is a bug in the text, not in the build: report
  // it (above) but let the build go on, so the game shows the mark and scripted play names it.
  (void)missing;
  return 0;
}
