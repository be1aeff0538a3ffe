#pragma once
// Scrolling and collection containers: a vertical scroll view, lazy stacks
// and grids that build only the rows in sight, eager grids, and a container
// that shows the first of its children that fits.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"

namespace morvo::ui {

// Points moved by one step of a mouse wheel; precise (trackpad) deltas move
// point for point.
inline constexpr double kWheelStep = 40;

struct ScrollViewOptions {
    // The indicator along the trailing edge, drawn only while the content is
    // taller than the view.
    bool showsIndicators = true;
    // The id (View::id) of a row to bring into view whenever this changes:
    // pass a keyboard-selected row's id and it stays visible.
    std::string scrollTarget = {};
};

// Scrolls its content vertically: the content is offered the width and no
// height, the view takes the size offered (the content's ideal height when
// offered none) and clips. The position lives as long as the view's identity
// and is clamped at both ends.
View ScrollView(View content, ScrollViewOptions options = {});

// The columns of a grid.
struct GridColumns {
    enum class Kind { flexible, adaptive };
    Kind kind = Kind::flexible;
    int count = 1;  // flexible: this many equal columns
    double minimum = 10;
    std::optional<double> maximum = std::nullopt;  // adaptive: no column wider
    double spacing = 8;                            // between columns
    // `count` equal columns sharing the width, none narrower than `minimum`.
    static GridColumns flexible(int count, double minimum, double spacing) {
        return {Kind::flexible, count, minimum, std::nullopt, spacing};
    }
    // As many columns as fit at `minimum` with the spacing, each as wide as
    // the room allows up to `maximum`; the columns are centred.
    static GridColumns adaptive(double minimum, std::optional<double> maximum, double spacing) {
        return {Kind::adaptive, 1, minimum, maximum, spacing};
    }
};

// How many columns fit in `width`, and how wide each is.
struct GridTrack {
    int columns = 1;
    double columnWidth = 0;
    double leading = 0;  // from the grid's leading edge to the first column
};
GridTrack gridTrack(const GridColumns& columns, double width);

// Cells in rows, left to right; each row is as tall as its tallest cell and
// each cell sits centred in its slot.
View Grid(GridColumns columns, double rowSpacing, std::vector<View> cells);

// Rows built on demand: `id` names row i (its state follows the name) and
// `row` builds it. Only the rows in sight, and a margin around them, are
// built; rows never built count as tall as the first.
struct LazyRows {
    size_t count = 0;
    std::function<std::string(size_t)> id;
    std::function<View(size_t)> row;
};
View LazyVStack(LazyRows rows, double spacing = 8, HAlign alignment = HAlign::center);
View LazyVGrid(GridColumns columns, double rowSpacing, LazyRows cells);

// The first child whose ideal height fits the height offered; the last one
// when none does.
View ViewThatFits(std::vector<View> children);

}  // namespace morvo::ui
