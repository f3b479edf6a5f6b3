#include "app/display.h"

#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/text/glyph_atlas.h"

namespace keg {

std::unique_ptr<Display> Display::Open(const WindowOptions& options, std::string& error) {
  std::unique_ptr<Display> display(new Display());
  display->_window = Window::Open(options, error);
  if (!display->_window) return nullptr;
  try {
    display->_renderer = std::make_unique<Renderer>();
  } catch (const std::exception& failed) {
    error = std::string("cannot draw: ") + failed.what();
    return nullptr;
  }
  return display;
}

// The renderer's GL objects go before the context that holds them.
Display::~Display() {
  _renderer.reset();
  _window.reset();
}

void Display::Present(World& world, const Camera& camera) {
  _renderer->Render(world, camera);
  _window->SwapBuffers();
  PreloadAPage();
}

// Once the picture is shown, one page of the sheet a frame goes to the GPU ahead of its first
// use, so that the first picture waits only for its own pages and a scene opened later for none.
void Display::PreloadAPage() {
  if (_preloaded) return;
  if (const SpriteSheet* sheet = SpriteSheet::Current())
    for (const auto& page : sheet->pages())
      if (_renderer->Preload(*page)) return;
  _preloaded = true;
}

void Display::PreloadPages() {
  while (!_preloaded) PreloadAPage();
  if (const GlyphAtlas* glyphs = MainGlyphAtlas()) _renderer->Preload(glyphs->image());
}

bool Display::Screenshot(World& world, const Camera& camera, const std::string& path) {
  _renderer->Render(world, camera);
  glm::ivec2 size = _window->drawableSize();
  // Read before the swap: afterwards the back buffer's contents are undefined.
  bool saved = SaveScreenshot(path, size.x, size.y);
  _window->SwapBuffers();
  return saved;
}

}  // namespace keg
