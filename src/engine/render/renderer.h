// Draws a frame: every renderer of the world, sorted, then the UI pass, in as few draw calls as the
// order allows (see draw_batches.h).
//
// Needs a current OpenGL ES 3.0 context (see platform/window.h) for its whole life.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/draw_batches.h"
#include "engine/render/draw_list.h"

namespace keg {

class Camera;
class World;

struct RenderStats {
  int drawCalls = 0;
  int quads = 0;
  int items = 0;
  int uploads = 0;  // images sent to the GPU this frame
};

class Renderer {
 public:
  // Throws std::runtime_error, with the compiler's log, when a shader does not build.
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  Color clearColor = Color::Hex(0x2b1a12);
  Color barColor = Color::Black();

  // Gathers what every active Renderable of the world submits. Needs no GL.
  static void Collect(World& world, const Camera& camera, DrawList& list);
  // Collect, then Draw, into the window's back buffer.
  void Render(World& world, const Camera& camera);
  // Clears the frame, then sorts and draws the list.
  void Draw(DrawList& list, const Camera& camera);

  // Sends an image to the GPU ahead of the frame that first draws it, which then does not pay for
  // it. False when it was there already, as it stands.
  bool Preload(const DynamicImage& image);

  const RenderStats& stats() const { return _stats; }
  // Drops the GPU copy of an image that is about to be freed. Images not drawn for a while are
  // dropped anyway; this keeps a new image at a freed one's address from finding its texture.
  void ForgetImage(const DynamicImage& image);

 private:
  struct Gpu;
  std::unique_ptr<Gpu> _gpu;
  DrawList _list;
  DrawBatches _batches;
  RenderStats _stats;
};

}  // namespace keg
