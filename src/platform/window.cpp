#include "platform/window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace keg {
namespace {

constexpr glm::ivec2 kFallbackSize{540, 960};

uint8_t Modifiers(Uint16 mod) {
  uint8_t m = 0;
  if (mod & KMOD_SHIFT) m |= kShift;
  if (mod & KMOD_CTRL) m |= kCtrl;
  if (mod & KMOD_ALT) m |= kAlt;
  return m;
}

Key TranslateKey(SDL_Keycode code) {
  if (code >= 'A' && code <= 'Z') return Key(code - 'A' + 'a');
  if (code > 0 && code < 128) return Key(code);
  switch (code) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_KP_ENTER:
      return Key::Enter;
    default:
      break;
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) return Key(int(Key::F1) + (code - SDLK_F1));
  return Key::Unknown;
}

int openWindows = 0;

// At the process's end, once every window has closed, the GL driver is shut down so that its
// worker threads are joined: a leak check that stops the world at exit must not meet them still
// running. Every library first stays mapped for good, so that whatever the driver never freed
// still points into code that is there.
void ShutDownVideoAtExit() {
  if (openWindows > 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name)
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
  SDL_GL_UnloadLibrary();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int MouseButton(Uint8 button) {
  if (button == SDL_BUTTON_RIGHT) return 1;
  if (button == SDL_BUTTON_MIDDLE) return 2;
  return 0;
}

}  // namespace

struct Window::Native {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  Native() { ++openWindows; }
  ~Native() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    --openWindows;
  }
  // Mouse positions come in window points; on a scaled desktop the drawable has more pixels.
  Vec2 PointScale() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {w > 0 ? float(dw) / float(w) : 1, h > 0 ? float(dh) / float(h) : 1};
  }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  auto native = std::make_unique<Native>();
  // An ordinary hint loses to the environment variable; this one must win.
  if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Touches stay touches and mice stay mice: each is translated once, below.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Let the input method draw its own composition window for Hangul.
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError() +
            ". Without a display, set SDL_VIDEODRIVER=offscreen.";
    return nullptr;
  }
  // Video and the GL driver stay up until the process ends. Unloading the driver with the last
  // window would reload it for the next one (tests open many) and would turn the driver's own
  // unfreed allocations into leak reports that point into unmapped code.
  static bool driverPinned = false;
  if (!driverPinned && SDL_GL_LoadLibrary(nullptr) != 0) {
    error = std::string("cannot load the OpenGL ES driver: ") + SDL_GetError();
    return nullptr;
  }
  if (!driverPinned) std::atexit(ShutDownVideoAtExit);
  driverPinned = true;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  glm::ivec2 size = options.size;
  if (size.x <= 0 || size.y <= 0) {
    SDL_Rect usable{0, 0, kFallbackSize.x, kFallbackSize.y};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) LogWarning(std::string("[Window] ") + SDL_GetError());
    size = options.fitDesktop ? options.fitDesktop({usable.w, usable.h}) : kFallbackSize;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  native->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    size.x, size.y, flags);
  if (!native->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  native->context = SDL_GL_CreateContext(native->window);
  if (!native->context) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(native->window, native->context);
  // Not every driver can sync; a failure here only means frames are not paced by the display.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
    LogInfo(std::string("[Window] no vsync: ") + SDL_GetError());
  // Text input starts on with SDL; fields turn it on when they take focus.
  SDL_StopTextInput();

  auto window = std::unique_ptr<Window>(new Window(std::move(native)));
  const char* driver = SDL_GetCurrentVideoDriver();
  window->_offscreen = driver && std::string_view(driver) == "offscreen";
  LogInfo(std::string("[Window] ") + (driver ? driver : "?") + ", " +
          reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return window;
}

Window::Window(std::unique_ptr<Native> native) : _native(std::move(native)) {}

Window::~Window() = default;

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_native->window, &w, &h);
  return {w, h};
}

void Window::SwapBuffers() {
  // An offscreen surface has no front buffer, so its swap neither hands the frame to the driver nor
  // waits for it. A software driver then queues every frame's commands (hundreds of megabytes a
  // minute) until something reads the pixels; even flushed, it keeps dozens of frames in flight.
  // Waiting here, as a window's swap does, holds one frame at a time and times the frame honestly.
  if (_offscreen) glFinish();
  SDL_GL_SwapWindow(_native->window);
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(_native->window, title.c_str());
}

void Window::StartTextInput(const Rect& rect) {
  Vec2 scale = _native->PointScale();
  SDL_Rect r{int(rect.x / scale.x), int(rect.y / scale.y), int(rect.width / scale.x),
             int(rect.height / scale.y)};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
}

void Window::StopTextInput() {
  SDL_StopTextInput();
}

void Window::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(&event);
}

std::vector<InputEvent> Window::TakeEvents() {
  std::vector<InputEvent> taken;
  taken.swap(_queue);
  return taken;
}

int Window::FingerSlot(int64_t finger, bool landing) {
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (_fingers[i] == finger) return int(i) + 1;
  if (!landing) return -1;
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (!_fingers[i]) {
      _fingers[i] = finger;
      return int(i) + 1;
    }
  _fingers.push_back(finger);
  return int(_fingers.size());
}

void Window::Translate(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  InputEvent out;
  switch (e.type) {
    case SDL_QUIT:
      out.type = InputEventType::Quit;
      break;
    case SDL_APP_LOWMEMORY:
      out.type = InputEventType::LowMemory;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      out.type = InputEventType::Focus;
      out.focused = e.type == SDL_APP_DIDENTERFOREGROUND;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.type = InputEventType::Resize;
          out.size = drawableSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.type = InputEventType::Focus;
          out.focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          break;
        default:
          return;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL may still send mouse copies of touches on some platforms; the touch itself counts.
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      Vec2 scale = _native->PointScale();
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
      out.button = MouseButton(e.button.button);
      out.position = Vec2(float(e.button.x), float(e.button.y)) * scale;
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      Vec2 scale = _native->PointScale();
      out.type = InputEventType::PointerMove;
      out.position = Vec2(float(e.motion.x), float(e.motion.y)) * scale;
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      out.type = InputEventType::Wheel;
      out.position = {e.wheel.preciseX, e.wheel.preciseY};
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.position = -out.position;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) return;  // a finger that landed before we were listening
      glm::ivec2 size = drawableSize();
      out.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                 : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                          : InputEventType::PointerMove;
      out.pointerId = slot;
      out.position = {e.tfinger.x * float(size.x), e.tfinger.y * float(size.y)};
      if (e.type == SDL_FINGERUP) _fingers[slot - 1].reset();
      break;
    }
    case SDL_TEXTINPUT:
      out.type = InputEventType::Text;
      out.text = e.text.text;
      break;
    case SDL_TEXTEDITING:
      out.type = InputEventType::Composition;
      out.text = e.edit.text;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
      out.key = TranslateKey(e.key.keysym.sym);
      out.repeat = e.key.repeat != 0;
      out.modifiers = Modifiers(e.key.keysym.mod);
      break;
    default:
      return;
  }
  _queue.push_back(std::move(out));
}

}  // namespace keg
