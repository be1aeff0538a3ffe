#pragma once
// The drawing sheets of the document, kept as their saved JSON, with the
// sheet selection, the version that tells views to redraw, and the editor's
// controller once made.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/json/Json.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

class SheetController;

struct SheetState {
    ObservedProperty<std::optional<Json>> sheetSet;
    ObservedProperty<int> sheetVersionStorage{0};
    ObservedProperty<std::set<std::string>> sheetSelectionStorage;
    ObservedProperty<std::shared_ptr<SheetController>> sheetControllerStorage;
};

}  // namespace morvo
