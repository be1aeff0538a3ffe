#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/host_sdl/SdlHost.h"

using namespace morvo::ui;

namespace {
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event mouse(uint32_t type, uint32_t window, int x, int y) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.button.windowID = window;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}
}  // namespace

TEST(SdlHost, PushedEventsReachButtonsAndFields) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  int clicks = 0;
  std::string text;
  bool focused = false;
  int submits = 0;
  std::string error;
  auto host = SdlWindowHost::open("test", {200, 100}, [&] {
    return VStack({Button([&] { ++clicks; }, ColorFill({0, 0, 255, 1}).frame(200, 50)),
                   TextField({[&] { return text; }, [&](const std::string& t) { text = t; }},
                             {.focused = {[&] { return focused; }, [&](const bool& f) { focused = f; }},
                              .onSubmit = [&] { ++submits; }})
                       .frame(200, 50)},
                  0);
  }, &error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->runOnce(0));
  EXPECT_GE(host->drawCount(), 1);
  uint32_t id = host->windowId();

  push(mouse(SDL_MOUSEBUTTONDOWN, id, 100, 25));
  push(mouse(SDL_MOUSEBUTTONUP, id, 100, 25));
  ASSERT_TRUE(host->runOnce(0));
  EXPECT_EQ(clicks, 1);

  push(mouse(SDL_MOUSEBUTTONDOWN, id, 100, 75));
  push(mouse(SDL_MOUSEBUTTONUP, id, 100, 75));
  SDL_Event t;
  std::memset(&t, 0, sizeof t);
  t.type = SDL_TEXTINPUT;
  t.text.windowID = id;
  std::strcpy(t.text.text, "Plate");
  push(t);
  SDL_Event k;
  std::memset(&k, 0, sizeof k);
  k.type = SDL_KEYDOWN;
  k.key.windowID = id;
  k.key.keysym.sym = SDLK_RETURN;
  push(k);
  int before = host->drawCount();
  ASSERT_TRUE(host->runOnce(0));
  EXPECT_TRUE(focused);
  EXPECT_EQ(text, "Plate");
  EXPECT_EQ(submits, 1);
  EXPECT_GT(host->drawCount(), before);  // the change was drawn

  SDL_Event close;
  std::memset(&close, 0, sizeof close);
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = id;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  push(close);
  EXPECT_FALSE(host->runOnce(0));
}
