#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/ui/host_sdl/SdlHost.h"
#include "ui/window/FakeTitleBarDocument.h"
#include "ui/window/MorvoTitleBar.h"

using namespace morvo;

namespace {

struct SdlEvents {
  uint32_t window;
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void click(gfx::Point p) {
    for (uint32_t type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e;
      std::memset(&e, 0, sizeof e);
      e.type = type;
      if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window;
        e.motion.x = int(p.x);
        e.motion.y = int(p.y);
      } else {
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(p.x);
        e.button.y = int(p.y);
      }
      push(e);
    }
  }
  void type(const char* text) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    push(e);
  }
  void key(SDL_Keycode code) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.keysym.sym = code;
    push(e);
  }
};

ui::Node* byLabel(ui::Window& w, const std::string& key) {
  return w.find([&](const ui::Node& n) { return n.accessibilityLabel == key || n.testId == key; });
}

}  // namespace

TEST(MorvoTitleBarSdl, ClicksAndTypingThroughTheWindowHost) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto doc = std::make_shared<FakeTitleBarDocument>();
  doc->file = "/home/ana/Plate.morvodoc";
  doc->undoDepth = 2;
  int saves = 0;
  std::vector<std::string> renames;
  std::optional<std::string> refusal = "A name cannot contain / or :.";
  std::string error;
  auto host = ui::SdlWindowHost::open("bar", {1440, kTitleBarHeight}, [&] {
    MorvoTitleBar bar;
    bar.document = doc;
    bar.onSave = [&] { ++saves; };
    bar.onRename = [&](const std::string& n) {
      renames.push_back(n);
      return refusal;
    };
    return bar.view();
  }, &error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->runOnce(0));
  ui::Window& w = host->window();
  SdlEvents ev{host->windowId()};
  auto centre = [&](const char* key) { return byLabel(w, key)->frame.center(); };

  ev.click(centre("Undo"));
  ev.click(centre("Save"));
  ASSERT_TRUE(host->runOnce(0));
  EXPECT_EQ(doc->undoCalls, 1);
  EXPECT_EQ(saves, 0);

  ev.click(centre("chip"));
  ASSERT_TRUE(host->runOnce(0));
  ASSERT_TRUE(byLabel(w, "chip.field"));
  EXPECT_TRUE(w.focusedNode());
  // The field opens with the file's name; replace it.
  for (int i = 0; i < 5; ++i) ev.key(SDLK_BACKSPACE);
  ev.type("  Pl/ate  ");
  ev.key(SDLK_RETURN);
  ASSERT_TRUE(host->runOnce(0));
  EXPECT_EQ(renames, (std::vector<std::string>{"Pl/ate"}));
  EXPECT_EQ(doc->note, "A name cannot contain / or :.");
  ASSERT_TRUE(byLabel(w, "chip.field"));  // still open

  ev.key(SDLK_ESCAPE);
  ASSERT_TRUE(host->runOnce(0));
  EXPECT_FALSE(byLabel(w, "chip.field"));
  EXPECT_EQ(doc->file, "/home/ana/Plate.morvodoc");
  EXPECT_EQ(renames.size(), 1u);
}
