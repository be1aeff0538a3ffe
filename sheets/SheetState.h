#pragma once
// The drawing sheets of the document, with the sheet selection, the version that tells views to redraw, and the editor's
// controller once made.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "platform/json/Json.h"
#include "platform/observe/ObservedProperty.h"
#include "sheets/model/SheetSet.h"
#include "sheets/scene/SheetDisplayList.h"

namespace morvo {

class SheetController;

struct SheetState {
    ObservedProperty<std::optional<SheetSet>> sheetSet;
    ObservedProperty<std::int64_t> sheetVersionStorage{0};
    ObservedProperty<std::set<SceneOwner>> sheetSelectionStorage;
    ObservedProperty<std::shared_ptr<SheetController>> sheetControllerStorage;
};

}  // namespace morvo
