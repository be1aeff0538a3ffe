#pragma once
// What the drawing strip's group files share: the sheet set as the groups
// read it, the sheet selection, and the refusal of a verb not installed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sheets/model/SheetSet.h"
#include "sheets/scene/SheetDisplayList.h"

namespace morvo {

class Document;
class SheetController;
struct Ribbon;

namespace drawinggroups {

// The document's sheet set, else a new default one.
SheetSet sheetSetOf(const Document& document);
std::optional<Sheet> currentSheet(const Document& document);
// The ids of the selected sheet items of one kind, in selection order.
std::vector<std::int64_t> selected(const Document& document, SceneOwner::Case which);
void selectOnly(Document& document, SceneOwner owner);
void toast(Ribbon& ribbon, const std::string& text);
// Toasts `title`'s not-available sentence when its verb is missing, and
// answers whether it toasted.
bool verbMissing(Ribbon& ribbon, bool installed, const std::string& title);
std::shared_ptr<SheetController> controllerOf(Document& document);

}  // namespace drawinggroups
}  // namespace morvo
