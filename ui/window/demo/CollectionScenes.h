#pragma once
// The demo's scenes of scrolling and collections: picture cards in their
// adaptive grid, grids, ViewThatFits and a long lazy list.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"

namespace morvo::demo {

struct CollectionScene {
    std::function<ui::View()> root;
    double width = 900, height = 600;
    // Runs "scroll-to I" (the list scene); false with a sentence otherwise.
    std::function<bool(const std::vector<std::string>& words, std::string* error)> event;
};

bool isCollectionScene(const std::string& name);
// Whether the scene takes `option`, and whether a value follows it.
bool collectionOption(const std::string& name, const std::string& option, bool* takesValue);
// The scene from its options (each option followed by its value, if any);
// none with `error` set to one sentence when they do not make one.
std::optional<CollectionScene> makeCollectionScene(const std::string& name, const std::vector<std::string>& options,
                                                   bool trace, std::string* error);

}  // namespace morvo::demo
