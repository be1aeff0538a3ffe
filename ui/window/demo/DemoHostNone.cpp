#include "ui/window/DemoHost.h"

namespace morvo {

int runDemoWindow(const std::string&, gfx::Size, std::function<ui::View()>, std::string* error) {
  if (error) *error = "This build cannot open a window yet.";
  return 1;
}

}  // namespace morvo
