/*
 * Pushes made-up SDL events into the queue and checks what Window turns them into, then checks
 * that swapping frames offscreen does not let memory grow. Each input test pushes its events first
 * and then polls and takes them in one go, so ids and order follow from the whole batch. The
 * window is hidden and offscreen.
 */
#include "platform/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "platform/memory_stats.h"

namespace keg {
namespace {

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = Window::Open({.size = {270, 480}, .vsync = false, .hidden = true, .offscreen = true}, error);
    // A machine that cannot open a window skips these tests instead of failing them.
    if (!window) GTEST_SKIP() << error;
    // Opening a window can queue events of its own. They are taken out here so that the tests
    // count only what they push.
    window->PollEvents();
    window->TakeEvents();
  }
  // SDL gives finger positions as fractions of the window: 0.5 and 0.25 on 270 by 480 become pixel
  // 135, 120.
  static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  // Fills the button part of the event union, so it suits button presses and releases, not motion.
  static void Mouse(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  std::vector<InputEvent> Take() {
    window->PollEvents();
    return window->TakeEvents();
  }

  std::unique_ptr<Window> window;
};

TEST_F(WindowEvents, FingersGetSmallReusedIdsAndDrawablePixels) {
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  Finger(SDL_FINGERMOTION, 123, 0.3f, 0.3f);  // landed before we listened: ignored
  Finger(SDL_FINGERUP, 77, 0.5f, 0.3f);
  Finger(SDL_FINGERDOWN, 9, 0.9f, 0.9f);
  auto events = Take();
  // Five events go in and four come out. Finger 77 gets id 1 and finger 5 gets id 2; once 77
  // lifts, finger 9 takes 1 again.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(window->drawableSize(), glm::ivec2(270, 480));
  EXPECT_EQ(events[0].type, InputEventType::PointerDown);
  EXPECT_EQ(events[0].pointerId, 1);
  EXPECT_EQ(events[0].position, Vec2(135, 120));
  EXPECT_EQ(events[1].pointerId, 2);
  EXPECT_EQ(events[2].type, InputEventType::PointerUp);
  EXPECT_EQ(events[2].pointerId, 1);
  EXPECT_EQ(events[3].pointerId, 1);  // the freed id is taken again
}

TEST_F(WindowEvents, MouseIsPointerZeroAndItsTouchCopiesAreDropped) {
  // SDL also reports touches as a mouse with this id. Passing those on would count every tap
  // twice.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 10, 10);
  Mouse(SDL_MOUSEBUTTONDOWN, 0, 30, 40);
  Mouse(SDL_MOUSEBUTTONUP, 0, 31, 41);
  auto events = Take();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, InputEventType::PointerDown);
  EXPECT_EQ(events[0].pointerId, 0);
  EXPECT_EQ(events[0].position, Vec2(30, 40));
  EXPECT_EQ(events[1].type, InputEventType::PointerUp);
}

TEST_F(WindowEvents, TextKeysAndQuit) {
  window->StartTextInput({0, 0, 100, 40});
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "맥주");
  SDL_PushEvent(&text);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  key.key.keysym.mod = KMOD_LSHIFT;
  SDL_PushEvent(&key);
  // SDL copies an event when it is pushed, so the same struct can be changed and sent again.
  key.key.keysym.sym = SDLK_AC_BACK;
  key.key.keysym.mod = 0;
  SDL_PushEvent(&key);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  auto events = Take();
  window->StopTextInput();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, InputEventType::Text);
  EXPECT_EQ(events[0].text, "맥주");
  EXPECT_EQ(events[1].key, Key::Backspace);
  EXPECT_EQ(events[1].modifiers, kShift);
  EXPECT_EQ(events[2].key, Key::Back);
  EXPECT_EQ(events[3].type, InputEventType::Quit);
}

// An offscreen swap shows nothing, so it must still hand each frame to the driver and wait for it:
// otherwise a software driver holds every frame's commands, and a drawn script grows by gigabytes.
TEST_F(WindowEvents, SwappedFramesDoNotPileUpOffscreen) {
  constexpr int kQuads = 3000;
  constexpr int kFrames = 200;
  // 24 MiB over 200 frames leaves room for about 123 KiB a frame.
  constexpr int64_t kMostGrowth = 24 << 20;
  Renderer renderer;
  Camera camera(270, 480);
  std::vector<Quad> quads;
  for (int i = 0; i < kQuads; ++i) {
    // A grid of 60 columns; i / 60 is an integer division and gives the row. Quad 125 is column 5
    // of row 2, at about -2.08, -2.3.
    Vec2 at{float(i % 60) / 12 - 2.5f, float(i / 60) / 10 - 2.5f};
    Quad q = PivotQuad({0.05f, 0.05f}, {0.5f, 0.5f}, {0, 0, 1, 1}, Color::White().WithAlpha(0.5f));
    for (QuadVertex& v : q.corners) v.position += at;
    quads.push_back(q);
  }
  DrawList list;
  auto frame = [&] {
    list.Clear();
    for (int i = 0; i < kQuads; ++i) list.AddQuads(nullptr, {&quads[size_t(i)], 1}, SortKey::Single(0, i, i));
    renderer.Draw(list, camera);
    window->SwapBuffers();
  };
  // The first frames allocate buffers that later ones use again, so they are drawn before the
  // starting figure is read.
  for (int i = 0; i < 10; ++i) frame();
  int64_t before = AllocatedMemoryBytes();
  for (int i = 0; i < kFrames; ++i) frame();
  EXPECT_LT(AllocatedMemoryBytes() - before, kMostGrowth);
}

}  // namespace
}  // namespace keg
