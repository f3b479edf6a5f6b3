#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <tuple>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/mip_levels.h"
#include "engine/render/renderable.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/text_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// An image not drawn for this many frames loses its GPU copy (it is uploaded again if drawn).
constexpr int64_t kEvictAfterFrames = 600;
constexpr int kGlowDirections = 16;

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_layer;
uniform vec4 u_transform;
out vec2 v_uv;
out vec4 v_color;
flat out float v_layer;
void main() {
  v_uv = a_uv;
  v_layer = a_layer;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  gl_Position = vec4(a_position * u_transform.xy + u_transform.zw, 0.0, 1.0);
}
)";

// Every texture is an array of layers (most have one); a vertex names its layer, or -1 for its
// colour alone. Textures hold premultiplied colour; one-channel images read as white coverage (see
// Upload).
const char* kPlainShader = R"(#version 300 es
precision mediump float;
precision mediump sampler2DArray;
uniform sampler2DArray u_texture;
in vec2 v_uv;
in vec4 v_color;
flat in float v_layer;
out vec4 o_color;
void main() {
  vec4 texel = texture(u_texture, vec3(v_uv, max(v_layer, 0.0)));
  o_color = (v_layer < 0.0 ? vec4(1.0) : texel) * v_color;
}
)";

// Face over outline over underlay; each layer is premultiplied and fades with the vertex alpha.
const char* kSdfShader = R"(#version 300 es
precision mediump float;
precision mediump sampler2DArray;
uniform sampler2DArray u_texture;
uniform vec4 u_face;      // softness, dilate, outline width, outline softness
uniform vec4 u_outline;   // colour
uniform vec4 u_underlay;  // colour
uniform vec4 u_shadow;    // offset in uv, softness
in vec2 v_uv;
in vec4 v_color;
flat in float v_layer;
out vec4 o_color;
vec4 premul(vec4 c) { return vec4(c.rgb * c.a, c.a); }
void main() {
  float d = texture(u_texture, vec3(v_uv, v_layer)).r;
  // Never sharper than a pixel, so small text stays smooth.
  float soft = max(u_face.x, fwidth(d) * 0.75);
  float edge = 0.5 - u_face.y;
  vec4 color = v_color * smoothstep(edge - soft, edge + soft, d);
  float outer = edge - u_face.z;
  if (u_face.z > 0.0) {
    float s = max(u_face.w, soft);
    float ring = smoothstep(outer - s, outer + s, d);
    color += premul(u_outline) * (ring * v_color.a) * (1.0 - color.a);
  }
  if (u_underlay.a > 0.0) {
    float sd = texture(u_texture, vec3(v_uv - u_shadow.xy, v_layer)).r;
    float s = max(u_shadow.z, soft);
    float under = smoothstep(outer - s, outer + s, sd);
    color += premul(u_underlay) * (under * v_color.a) * (1.0 - color.a);
  }
  o_color = color;
}
)";

// A sprite with a hit flash and an outline glow. The glow samples a ring of directions at three
// radii; samples outside the sprite's own rectangle read as empty, so neighbours on the atlas
// never leak in.
const char* kEffectShader = R"(#version 300 es
precision mediump float;
precision mediump sampler2DArray;
uniform sampler2DArray u_texture;
uniform vec4 u_uvRect;     // u0, v0, u1, v1
uniform vec2 u_texel;      // uv of one atlas texel
uniform vec4 u_glowColor;  // rgb already times brightness, a
uniform vec4 u_glow;       // width in texels, alpha threshold, outside only, unused
uniform vec4 u_flash;      // rgb, amount
in vec2 v_uv;
in vec4 v_color;
flat in float v_layer;
out vec4 o_color;
const int kDirections = DIRECTIONS;
float alphaAt(vec2 uv) {
  if (any(lessThan(uv, u_uvRect.xy)) || any(greaterThan(uv, u_uvRect.zw))) return 0.0;
  return texture(u_texture, vec3(uv, v_layer)).a;
}
void main() {
  vec4 base = vec4(0.0);
  if (!(any(lessThan(v_uv, u_uvRect.xy)) || any(greaterThan(v_uv, u_uvRect.zw)))) base = texture(u_texture, vec3(v_uv, v_layer));
  base *= v_color;
  base.rgb = mix(base.rgb, u_flash.rgb * base.a, u_flash.a);
  if (u_glow.x <= 0.0) {
    o_color = base;
    return;
  }
  float t = u_glow.y;
  float reach = 0.0;
  for (int i = 0; i < kDirections; ++i) {
    float angle = float(i) * (6.2831853 / float(kDirections));
    vec2 step = vec2(cos(angle), sin(angle)) * u_texel * u_glow.x;
    for (int r = 1; r <= 3; ++r) {
      float k = float(r) / 3.0;
      float hit = smoothstep(t * 0.5, t, alphaAt(v_uv + step * k));
      reach = max(reach, hit * (1.0 - k * 0.6));
    }
  }
  float inside = smoothstep(t * 0.5, t, base.a / max(v_color.a, 0.001));
  float glowA = reach * u_glowColor.a * v_color.a;
  if (u_glow.z > 0.5) {
    glowA *= 1.0 - inside;
    o_color = base + vec4(u_glowColor.rgb, 1.0) * glowA * (1.0 - base.a);
  } else {
    o_color = vec4(base.rgb + u_glowColor.rgb * glowA, max(base.a, glowA));
  }
}
)";

// The rows changed since `since`, when the image remembers every change after it.
std::optional<std::pair<int, int>> ChangedRowsSince(const DynamicImage& image, uint32_t since) {
  if (image.version <= since) return std::nullopt;
  int top = image.height, bottom = 0;
  uint32_t found = 0;
  for (const DynamicImage::RowChange& change : image.rowChanges) {
    if (change.version <= since) continue;
    top = std::min(top, change.top);
    bottom = std::max(bottom, change.bottom);
    ++found;
  }
  if (found != image.version - since) return std::nullopt;
  return std::pair{top, bottom};
}

struct GpuVertex {
  float x, y, u, v;
  uint8_t rgba[4];
  float layer;
};

uint8_t ToByte(float v) {
  return uint8_t(std::lround(Clamp01(v) * 255));
}

GLuint Compile(GLenum type, const std::string& source, const char* name) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[2048] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  glDeleteShader(shader);
  throw std::runtime_error(std::string("shader '") + name + "' does not compile: " + log);
}

GLuint Link(const std::string& fragment, const char* name) {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, name);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string("shader '") + name + "' does not link: " + log);
  }
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
  return program;
}

void SetColor(GLint location, Color c) {
  glUniform4f(location, c.r, c.g, c.b, c.a);
}

// GL's scissor counts rows from the bottom of the window.
void Scissor(const Rect& screen, float windowHeight) {
  int x0 = int(std::floor(screen.x)), x1 = int(std::ceil(screen.x + screen.width));
  int y0 = int(std::floor(windowHeight - (screen.y + screen.height))),
      y1 = int(std::ceil(windowHeight - screen.y));
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Hands a TextRenderer's runs to the draw list, sorted like a renderer in the default layer with
// the text's sort key as its order.
class TextSink final : public TextQuadSink {
 public:
  TextSink(DrawList& list, const SortKey& key, const GlyphAtlas& atlas)
      : _list(list), _key(key), _atlas(atlas) {}
  void SubmitSdfQuads(const DynamicImage& image, const SdfStyle& style, std::span<const Quad> quads,
                      int) override {
    _list.AddSdfQuads(image, StyleInTexels(style, _atlas), quads, _key);
  }

 private:
  DrawList& _list;
  SortKey _key;
  const GlyphAtlas& _atlas;
};

void SubmitText(TextRenderer& text, DrawList& list) {
  const GlyphAtlas* atlas = text.atlas ? text.atlas : MainGlyphAtlas();
  if (!atlas) return;
  TextSink sink(list, MakeSortKey(text, SortingLayers::Default(), text.sortKey), *atlas);
  text.Draw(sink);
}

}  // namespace

struct Renderer::Gpu {
  struct Program {
    GLuint id = 0;
    GLint transform = -1;
  };
  // One GL array texture: a lone image as its only layer, or every image of an ImageLayers.
  struct Texture {
    const void* key;  // the image, or its set of layers
    GLuint id;
    std::vector<const DynamicImage*> images;  // by layer, as uploaded
    std::vector<uint32_t> versions;
    int width, height, channels;
    bool linear, repeat;
    int64_t lastUsed;
    int levels = 1;
    bool only = false;  // an image handed its pixels over: this is the one copy, never evicted
    // The smaller levels of a one-channel image as last sent, from which a change of a few rows
    // makes just the rows below them again.
    std::vector<MipLevel> smallerLevels;
  };

  Program plain, sdf, effect;
  GLint sdfFace, sdfOutline, sdfUnderlay, sdfShadow;
  GLint fxRect, fxTexel, fxGlowColor, fxGlow, fxFlash;
  GLuint vao = 0, vbo = 0, ibo = 0;
  size_t vertexCapacity = 0;
  size_t indexQuads = 0;
  std::vector<GpuVertex> vertices;
  // Few images are live at once (atlas pages, a glyph atlas, some line textures): a list will do.
  std::vector<Texture> textures;
  int64_t frame = 0;

  Program Make(const std::string& fragment, const char* name) {
    Program p;
    p.id = Link(fragment, name);
    p.transform = glGetUniformLocation(p.id, "u_transform");
    return p;
  }

  // The texture that holds an image's set of layers (or the image alone), with storage for every
  // layer at the first one's size and kind; made again when that shape changes.
  Texture& TextureFor(const DynamicImage& image) {
    const DynamicImage* lone[1] = {&image};
    std::span<const DynamicImage* const> layers =
        image.layers ? std::span<const DynamicImage* const>(image.layers->images) : std::span(lone);
    const void* key = image.layers ? static_cast<const void*>(image.layers) : &image;
    Texture* t = nullptr;
    for (Texture& candidate : textures)
      if (candidate.key == key) t = &candidate;
    if (!t) {
      textures.push_back({key, 0, {}, {}, 0, 0, 0, false, false, 0});
      t = &textures.back();
    }
    t->lastUsed = frame;
    const DynamicImage& first = *layers.front();
    if (t->images.size() != layers.size() || t->width != first.width || t->height != first.height ||
        t->channels != first.channels || t->linear != first.filterLinear || t->repeat != first.repeat)
      Allocate(*t, layers);
    return *t;
  }

  // Sends an image's own layer unless the texture holds it as it stands; the other layers of its
  // set wait for their own first use. True when it was sent.
  bool Send(const DynamicImage& image, RenderStats& stats) {
    Texture& t = TextureFor(image);
    size_t layer = image.layers ? size_t(image.layer) : 0;
    if (layer >= t.images.size() || (t.images[layer] == &image && t.versions[layer] == image.version))
      return false;
    std::optional<std::pair<int, int>> rows;
    if (t.images[layer] == &image) rows = ChangedRowsSince(image, t.versions[layer]);
    t.images[layer] = &image;
    t.versions[layer] = image.version;
    glBindTexture(GL_TEXTURE_2D_ARRAY, t.id);
    if (rows && UploadRows(t, image, int(layer), *rows, stats)) return true;
    return Upload(t, image, int(layer), stats);
  }

  void Bind(const DynamicImage& image) { glBindTexture(GL_TEXTURE_2D_ARRAY, TextureFor(image).id); }

  // Storage of a fixed shape, with room for every level at once: a software driver would otherwise
  // keep each level apart and copy them all into one when the texture is first drawn. Being fixed,
  // a new shape needs a new texture.
  static void Allocate(Texture& t, std::span<const DynamicImage* const> layers) {
    const DynamicImage& first = *layers.front();
    t.images.assign(layers.size(), nullptr);
    t.versions.assign(layers.size(), 0);
    t.width = first.width;
    t.height = first.height;
    t.channels = first.channels;
    t.linear = first.filterLinear;
    t.repeat = first.repeat;
    int w = std::max(first.width, 1), h = std::max(first.height, 1);
    t.levels = first.filterLinear ? MipLevelCount(w, h) : 1;
    t.smallerLevels.clear();
    if (t.id) glDeleteTextures(1, &t.id);
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D_ARRAY, t.id);
    const bool mask = first.channels == 1;
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, t.levels, mask ? GL_R8 : GL_RGBA8, w, h, GLsizei(layers.size()));
    if (mask) {
      // Coverage as premultiplied white, so masks draw with the plain shader and fields read .r.
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_SWIZZLE_G, GL_RED);
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_SWIZZLE_B, GL_RED);
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    GLint wrap = first.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, wrap);
    // Pictures take the one level nearest their drawn size, filtered within it: blending two levels
    // cost the software renderer a sixth of a frame, and at the window's common scales (half the
    // layout, or all of it) the nearest level is the one a blend would have weighted wholly anyway.
    // Text keeps the blend, whose distance field reads every size.
    GLint minify = !first.filterLinear   ? GL_NEAREST
                   : first.channels == 4 ? GL_LINEAR_MIPMAP_NEAREST
                                         : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, first.filterLinear ? GL_LINEAR : GL_NEAREST);
  }

  // Writes one layer, every level of it, into the bound texture.
  static bool Upload(Texture& t, const DynamicImage& image, int layer, RenderStats& stats) {
    const GLenum format = t.channels == 1 ? GL_RED : GL_RGBA;
    size_t expected = size_t(image.width) * image.height * image.channels;
    if (image.width != t.width || image.height != t.height || image.channels != t.channels ||
        image.width <= 0 || image.height <= 0 || image.pixels.size() < expected ||
        (image.channels != 1 && image.channels != 4)) {
      LogError("[Render] image of " + std::to_string(image.width) + "x" + std::to_string(image.height) + "x" +
               std::to_string(image.channels) + " with " + std::to_string(image.pixels.size()) +
               " bytes cannot be drawn");
      int w = std::max(t.width, 1), h = std::max(t.height, 1);
      std::vector<uint8_t> clear(size_t(w) * h * 4, 0);
      for (int level = 0; level < t.levels; ++level)
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, layer, std::max(w >> level, 1),
                        std::max(h >> level, 1), 1, format, GL_UNSIGNED_BYTE, clear.data());
      return false;
    }
    ++stats.uploads;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t* level0 = image.pixels.data();
    // Straight alpha in, premultiplied before the upload, so that filtering and the smaller levels
    // never darken the edges. An image that hands its pixels over is premultiplied where it stands.
    std::vector<uint8_t> copy;
    if (image.channels == 4) {
      if (!image.handPixelsToGpu) copy.assign(image.pixels.begin(), image.pixels.begin() + expected);
      std::vector<uint8_t>& premultiplied =
          image.handPixelsToGpu ? const_cast<DynamicImage&>(image).pixels : copy;
      Premultiply(std::span<uint8_t>(premultiplied.data(), expected));
      level0 = premultiplied.data();
    }
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, image.width, image.height, 1, format,
                    GL_UNSIGNED_BYTE, level0);
    // Art is baked at layout scale and drawn smaller on most screens: mip levels keep it smooth.
    t.smallerLevels.clear();
    if (t.levels > 1) {
      std::vector<MipLevel> levels =
          SmallerMipLevels({level0, expected}, image.width, image.height, image.channels);
      for (size_t k = 0; k < levels.size(); ++k)
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, GLint(k + 1), 0, 0, layer, levels[k].width, levels[k].height, 1,
                        format, GL_UNSIGNED_BYTE, levels[k].pixels.data());
      if (image.channels == 1 && !image.handPixelsToGpu && !image.layers) t.smallerLevels = std::move(levels);
    }
    // The image asked for this (handPixelsToGpu): it is drawn through the cache from now on.
    if (image.handPixelsToGpu) {
      std::vector<uint8_t>().swap(const_cast<DynamicImage&>(image).pixels);
      t.only = true;
    }
    return true;
  }

  // Sends rows [top, bottom) of a one-channel image, and the rows of each smaller level that they
  // feed, into the bound texture, which holds an older version of it. False when it cannot, and
  // the whole image must go.
  static bool UploadRows(Texture& t, const DynamicImage& image, int layer, std::pair<int, int> rows,
                         RenderStats& stats) {
    const int w = image.width, h = image.height;
    if (image.channels != 1 || w != t.width || h != t.height || image.layers ||
        t.smallerLevels.size() + 1 != size_t(t.levels) || image.pixels.size() < size_t(w) * h)
      return false;
    int top = std::clamp(rows.first, 0, h), bottom = std::clamp(rows.second, top, h);
    ++stats.uploads;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (bottom > top)
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, top, layer, w, bottom - top, 1, GL_RED, GL_UNSIGNED_BYTE,
                      image.pixels.data() + size_t(top) * w);
    std::span<const uint8_t> above = image.pixels;
    int aboveWidth = w, aboveHeight = h;
    for (size_t k = 0; k < t.smallerLevels.size() && bottom > top; ++k) {
      MipLevel& level = t.smallerLevels[k];
      std::tie(top, bottom) = RemakeMipRows(above, aboveWidth, aboveHeight, 1, level, top, bottom);
      if (bottom > top)
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, GLint(k + 1), 0, top, layer, level.width, bottom - top, 1,
                        GL_RED, GL_UNSIGNED_BYTE, level.pixels.data() + size_t(top) * level.width);
      above = level.pixels;
      aboveWidth = level.width;
      aboveHeight = level.height;
    }
    return true;
  }

  void Evict() {
    std::erase_if(textures, [&](const Texture& t) {
      if (t.only || frame - t.lastUsed < kEvictAfterFrames) return false;
      glDeleteTextures(1, &t.id);
      return true;
    });
  }

  void EnsureIndices(size_t quads) {
    if (quads <= indexQuads) return;
    size_t count = std::max(quads, indexQuads * 2);
    std::vector<uint32_t> indices(count * 6);
    for (size_t q = 0; q < count; ++q) {
      uint32_t b = uint32_t(q * 4);
      uint32_t* i = &indices[q * 6];
      i[0] = b, i[1] = b + 1, i[2] = b + 2, i[3] = b + 2, i[4] = b + 3, i[5] = b;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    indexQuads = count;
  }
};

Renderer::Renderer() : _gpu(std::make_unique<Gpu>()) {
  Gpu& g = *_gpu;
  g.plain = g.Make(kPlainShader, "plain");
  g.sdf = g.Make(kSdfShader, "sdf");
  g.sdfFace = glGetUniformLocation(g.sdf.id, "u_face");
  g.sdfOutline = glGetUniformLocation(g.sdf.id, "u_outline");
  g.sdfUnderlay = glGetUniformLocation(g.sdf.id, "u_underlay");
  g.sdfShadow = glGetUniformLocation(g.sdf.id, "u_shadow");
  std::string effect = kEffectShader;
  effect.replace(effect.find("DIRECTIONS"), 10, std::to_string(kGlowDirections));
  g.effect = g.Make(effect, "effect");
  g.fxRect = glGetUniformLocation(g.effect.id, "u_uvRect");
  g.fxTexel = glGetUniformLocation(g.effect.id, "u_texel");
  g.fxGlowColor = glGetUniformLocation(g.effect.id, "u_glowColor");
  g.fxGlow = glGetUniformLocation(g.effect.id, "u_glow");
  g.fxFlash = glGetUniformLocation(g.effect.id, "u_flash");

  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(16));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(20));
  g.EnsureIndices(1024);
  glBindVertexArray(0);
}

Renderer::~Renderer() {
  Gpu& g = *_gpu;
  for (const Gpu::Texture& t : g.textures) glDeleteTextures(1, &t.id);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  glDeleteVertexArrays(1, &g.vao);
  glDeleteProgram(g.plain.id);
  glDeleteProgram(g.sdf.id);
  glDeleteProgram(g.effect.id);
}

bool Renderer::Preload(const DynamicImage& image) {
  RenderStats sent;
  return _gpu->Send(image, sent);
}

void Renderer::ForgetImage(const DynamicImage& image) {
  std::erase_if(_gpu->textures, [&](const Gpu::Texture& t) {
    if (t.key != &image && t.key != image.layers) return false;
    glDeleteTextures(1, &t.id);
    return true;
  });
}

void Renderer::Collect(World& world, const Camera& camera, DrawList& list) {
  world.ForEachObject(
      [&](SceneObject& object) {
        for (Component* c : object.components()) {
          if (!c->isActiveAndEnabled()) continue;
          auto* renderable = ComponentAs<Renderable>(c);
          auto* text = renderable ? nullptr : ComponentAs<TextRenderer>(c);
          if (!renderable && !text) continue;
          try {
            if (renderable)
              renderable->Submit(list, camera);
            else
              SubmitText(*text, list);
          } catch (const std::exception& e) {
            // Like a hook: one broken renderer must not blank the frame.
            ++world.diagnostics().hookExceptions;
            world.diagnostics().lastError = e.what();
            LogError("[Render] Submit on '" + object.path() + "' threw: " + e.what());
          }
        }
      },
      false);
}

void Renderer::Render(World& world, const Camera& camera) {
  _list.Clear();
  Collect(world, camera, _list);
  Draw(_list, camera);
}

void Renderer::Draw(DrawList& list, const Camera& camera) {
  Gpu& g = *_gpu;
  ++g.frame;
  _stats = {};
  list.Sort();
  const auto& items = list.items();
  const auto& quads = list.quads();

  Vec2 screen = camera.screenSize();
  Rect viewport = camera.viewport();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, GLsizei(screen.x), GLsizei(screen.y));
  glClearColor(barColor.r, barColor.g, barColor.b, barColor.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  Scissor(viewport, screen.y);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(GLint(std::lround(viewport.x)), GLint(std::lround(screen.y - viewport.y - viewport.height)),
             GLsizei(std::lround(viewport.width)), GLsizei(std::lround(viewport.height)));
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  // Vertices in draw order, so that each call is one contiguous range.
  _batches.Plan(list, camera.worldView(), {0, 0, Camera::kLayoutWidth, camera.layoutHeight()});
  g.vertices.clear();
  for (uint32_t index : _batches.order()) {
    const DrawItem& item = items[index];
    float layer = float(LayerOf(item));
    for (uint32_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q)
      for (const QuadVertex& v : quads[q].corners)
        g.vertices.push_back({v.position.x,
                              v.position.y,
                              v.uv.x,
                              v.uv.y,
                              {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                              layer});
  }
  size_t quadCount = g.vertices.size() / 4;
  _stats.items = int(items.size());
  _stats.quads = int(quadCount);

  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  if (g.vertices.size() > g.vertexCapacity) {
    g.vertexCapacity = std::max(g.vertices.size(), g.vertexCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertexCapacity * sizeof(GpuVertex)), nullptr, GL_STREAM_DRAW);
  }
  if (!g.vertices.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(g.vertices.size() * sizeof(GpuVertex)), g.vertices.data());
  g.EnsureIndices(quadCount);

  const Gpu::Program* bound = nullptr;
  Pass boundPass = Pass::World;
  Vec4 toClip[2] = {camera.WorldToClip(), camera.LayoutToClip()};
  size_t start = 0;  // first quad of the current run
  bool blending = true;
  for (const DrawBatch& batch : _batches.batches()) {
    const DrawItem& first = _batches.Lead(list, batch);
    size_t run = batch.quadCount;

    const Gpu::Program& program =
        first.material == Material::Sdf ? g.sdf : (first.material == Material::Effect ? g.effect : g.plain);
    if (bound != &program || boundPass != first.pass) {
      glUseProgram(program.id);
      Vec4 t = toClip[first.pass == Pass::Ui];
      glUniform4f(program.transform, t.x, t.y, t.z, t.w);
      bound = &program;
      boundPass = first.pass;
    }
    if (first.material == Material::Sdf) {
      const SdfStyle& s = list.sdfStyles()[first.style];
      glUniform4f(g.sdfFace, s.softness, s.dilate, s.outlineWidth, s.outlineSoftness);
      SetColor(g.sdfOutline, s.outlineColor);
      SetColor(g.sdfUnderlay, s.underlayColor);
      // The shadow's offset is in texels of the field; the shader wants uv.
      float w = float(std::max(first.image->width, 1)), h = float(std::max(first.image->height, 1));
      glUniform4f(g.sdfShadow, s.underlayOffset.x / w, s.underlayOffset.y / h, s.underlaySoftness, 0);
    } else if (first.material == Material::Effect) {
      const EffectStyle& fx = list.effects()[first.style];
      const SpriteEffect& e = fx.effect;
      glUniform4f(g.fxRect, fx.uv.x, fx.uv.y, fx.uv.x + fx.uv.width, fx.uv.y + fx.uv.height);
      glUniform2f(g.fxTexel, 1.0f / float(fx.pageSize.x), 1.0f / float(fx.pageSize.y));
      float b = e.glowBrightness;
      glUniform4f(g.fxGlowColor, e.glowColor.r * b, e.glowColor.g * b, e.glowColor.b * b, e.glowColor.a);
      glUniform4f(g.fxGlow, e.glowWidth, e.glowThreshold, e.glowOutside ? 1.0f : 0.0f, 0);
      glUniform4f(g.fxFlash, e.flashColor.r, e.flashColor.g, e.flashColor.b, e.flashAmount);
    }
    Rect clip = viewport;
    if (first.clip) clip = Intersect(viewport, camera.LayoutToScreen(*first.clip));
    Scissor(clip, screen.y);
    glActiveTexture(GL_TEXTURE0);
    for (uint32_t k = batch.firstItem; k < batch.firstItem + batch.itemCount; ++k) {
      const DrawItem& item = items[_batches.order()[k]];
      if (TextureOf(item)) g.Send(*item.image, _stats);
    }
    g.Bind(*batch.image);
    if (batch.blend != blending) {
      blending = batch.blend;
      if (blending)
        glEnable(GL_BLEND);
      else
        glDisable(GL_BLEND);
    }
    glDrawElements(
        GL_TRIANGLES, GLsizei(run * 6), GL_UNSIGNED_INT,
        // GL takes the offset into the bound index buffer as a pointer.
        reinterpret_cast<void*>(start * 6 * sizeof(uint32_t)));  // NOLINT(performance-no-int-to-ptr)
    ++_stats.drawCalls;
    start += run;
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  g.Evict();
}

}  // namespace keg
