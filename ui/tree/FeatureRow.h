#pragma once
// One feature row of the document tree: its content (indent, the kind's
// symbol, the label lines, the warning mark and the suppress button) and
// what the pointer and the keys do over it: the hover of operations, the
// card that opens after a short rest, the click by kind, the double click
// that only selects, and the keys of the Manufacture rows.
#include <memory>
#include <optional>
#include <string>

#include "model/part/Feature.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/View.h"
#include "platform/ui/present/Menu.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

class Document;

// How long the pointer rests on a row before its card opens, in seconds.
inline constexpr double kCardDwell = 0.45;

// The tree's own view state: one rename alert, one card and one pending
// dwell per tree. `redraw` asks the window for a new pass.
struct BrowserState {
    std::optional<int> renamingFeature;
    std::string renameText;
    std::optional<int> cardFeature;
    std::optional<DelayedTask> cardDwell;
    std::function<void()> redraw;

    void cancelDwell();
    void changed() const {
        if (redraw) redraw();
    }
};

// The pointer came over the row (`entered`) or left it.
void featureRowHover(Document& document, const std::shared_ptr<BrowserState>& state, const Feature& feature,
                     bool entered);
void featureRowClick(Document& document, BrowserState& state, const Feature& feature);
// Selects an operation and never clears it; closes the card.
void featureRowDoubleClick(Document& document, BrowserState& state, const Feature& feature);
// The keys of an operation row act on the selected operation; true when the
// key was used, false to pass it on.
bool operationRowKey(Document& document, const ui::KeyEvent& key);

struct FeatureRowLook {
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    MorvoTheme::Accent accent;
};
// The row's content as the tree lays it in its row container.
ui::View featureRowContent(const std::shared_ptr<Document>& document, int depth, const Feature& feature, bool active,
                           bool expanded, const FeatureRowLook& look);

// A row that takes the pointer and the keyboard as a whole: presses outside
// the controls in `content` go to `clicks` (a tap gesture view), a secondary
// press or the menu key opens `menu`, and, when `onKey` is set, the row takes
// the focus (without a ring) and is asked about keys.
ui::View interactiveRow(ui::View clicks, std::function<ui::Menu()> menu,
                        std::function<bool(const ui::KeyEvent&)> onKey);

}  // namespace morvo
