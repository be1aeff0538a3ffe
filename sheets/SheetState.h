#pragma once
// The drawing sheets of the document, with the sheet selection, the version that tells views to redraw, and the editor's
// controller once made.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/json/Json.h"
#include "platform/observe/ObservedProperty.h"
#include "sheets/model/SheetSet.h"

namespace morvo {

class SheetController;

struct SheetState {
    ObservedProperty<std::optional<SheetSet>> sheetSet;
    ObservedProperty<int> sheetVersionStorage{0};
    ObservedProperty<std::set<std::string>> sheetSelectionStorage;
    ObservedProperty<std::shared_ptr<SheetController>> sheetControllerStorage;
};

}  // namespace morvo
