#pragma once
// Which strip of titled groups a document shows for its kind and workspace,
// and the one interface through which a group's controls are built. Groups
// are keyed by their strip and caption ("model/HOLES"; the units group, the
// same in every strip, is "UNITS"); a key with no builder installed draws
// its caption over one disabled entry saying it is not there yet.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/core/View.h"

namespace morvo {

class Document;
struct Ribbon;

enum class RibbonStripKind {
    model,
    sketch,
    drawing,
    plan,
    electrical,
    boardModel,
    board,
    manufacturing,
    printing,
    assembly,
};

// "model", "sketch", … the first part of a group's key.
std::string_view ribbonStripName(RibbonStripKind kind);

// A board first, then a part's workspace, then a plan's discipline.
RibbonStripKind ribbonStripKind(const Document& document);

// The captions of the strip's groups in order; a plan strip's depend on the workspace.
std::vector<std::string> ribbonStripCaptions(RibbonStripKind kind, const Document& document);

// The key a group's builder is installed under.
std::string ribbonGroupKey(RibbonStripKind kind, std::string_view caption);

// Builds one group's controls (a row of them) for the ribbon.
using RibbonGroupBuilder = std::function<ui::View(Ribbon& ribbon)>;
// Installs the builder of a group for every ribbon; an empty one removes it.
void installRibbonGroup(const std::string& key, RibbonGroupBuilder builder);
bool hasRibbonGroup(const std::string& key);

// The entry of a group whose builder is not installed.
inline constexpr const char* kGroupNotBuilt = "Not available in this build yet";

}  // namespace morvo
