#pragma once
// The demo's start screen scenes: the dark page from a made-up record whose
// actions print what they were given, and the project sheet over a folder.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"

namespace morvo::demo {

struct StartScene {
    std::function<ui::View()> root;
    double width = 1440, height = 900;
};

bool isStartScene(const std::string& name);
// Whether the scene takes `option`, and whether a value follows it.
bool startOption(const std::string& name, const std::string& option, bool* takesValue);
// The scene from its options (each followed by its value, if any); none with
// `error` set to one sentence when they do not make one. `now` is the
// driver's clock, which dates the drafts.
std::optional<StartScene> makeStartScene(const std::string& name, const std::vector<std::string>& options, bool trace,
                                         double now, std::string* error);

}  // namespace morvo::demo
