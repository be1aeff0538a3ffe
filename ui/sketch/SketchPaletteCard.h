#pragma once
// The floating card of the sketching workspace: the three snapping
// switches, the constraint buttons that apply to the selection, and how far
// the sketch is constrained. It keeps nothing: every value is read from the
// sketch controller on each update.
#include "kernel/solver/MKSolveRecords.h"
#include "platform/gfx/geom/Color.h"
#include "platform/ui/core/View.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

class Document;

// One constraint button: the kind it adds, its title and its symbol.
struct SketchConstraintButton {
    MKConstraintKind kind;
    std::string_view title;
    std::string_view symbol;
};
// The one table behind the sketch ribbon's constraint group (all of it) and
// the palette card (its first twelve rows).
const std::array<SketchConstraintButton, 15>& sketchConstraintButtons();
inline constexpr std::size_t kPaletteConstraintCount = 12;

struct SketchPaletteCard {
    std::shared_ptr<Document> document;

    enum class Switch { snap, grid, polar };
    struct SwitchRow {
        Switch which;
        std::string title;
        bool isOn = false;
    };
    struct Status {
        std::string text;
        gfx::Color dot;
    };

    // "Snap", "Snap to grid", "Polar tracking", showing the effective state.
    std::vector<SwitchRow> switches() const;
    // Snap flips the master switch; grid and polar flip the saved
    // preference, and then the effective switches are derived again.
    void flip(Switch which) const;
    // Whether the kind fits the current selection.
    bool isEnabled(MKConstraintKind kind) const;
    // Adds the constraint to the selection and rebuilds (also when it was
    // refused); false, with a beep, when the controller refused it.
    bool apply(MKConstraintKind kind) const;
    Status status() const;

    // 272 points wide on the glass card.
    ui::View body() const;
};

}  // namespace morvo
