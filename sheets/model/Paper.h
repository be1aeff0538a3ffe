#pragma once
// The paper a sheet is printed on: fifteen sizes in three families, two
// orientations and four looks.
#include <optional>
#include <string>
#include <string_view>

#include "sheets/model/SheetCoding.h"

namespace morvo {

enum class PaperSize { ansiA, ansiB, ansiC, ansiD, ansiE, archA, archB, archC, archD, archE, a4, a3, a2, a1, a0 };

template <>
struct SheetEnumNames<PaperSize> {
    static constexpr std::array<std::string_view, 15> names{"ansiA", "ansiB", "ansiC", "ansiD", "ansiE",
                                                            "archA", "archB", "archC", "archD", "archE",
                                                            "a4",    "a3",    "a2",    "a1",    "a0"};
};

struct PaperExtent {
    double width = 0;
    double height = 0;
    bool operator==(const PaperExtent&) const = default;
};

// A rectangle on the page, millimetres from its lower-left corner.
struct PageRect {
    Vec2 min, max;
    bool operator==(const PageRect&) const = default;
};

// Landscape width and height in millimetres (width the larger).
PaperExtent millimetres(PaperSize size);
// The long name of the sheet-size menu: "ANSI B (17 × 11 in)", "A3".
std::string title(PaperSize size);
// The title block's size letter: "B" for ANSI and ARCH, the full name for ISO.
std::string letter(PaperSize size);
// "ANSI B", "ARCH D", "A3": the name of status messages.
std::string shortName(PaperSize size);
// The size's place in its family of five, 0 for the smallest (ANSI A, ARCH A,
// A4): borders, zones and title blocks grow with it.
int familyStep(PaperSize size);
// Whether the size is one of the ISO sizes A4 to A0.
bool isIsoSize(PaperSize size);
// The next larger size of the same family; none for the largest.
std::optional<PaperSize> nextLarger(PaperSize size);

enum class PaperOrientation { landscape, portrait };

template <>
struct SheetEnumNames<PaperOrientation> {
    static constexpr std::array<std::string_view, 2> names{"landscape", "portrait"};
};

enum class PaperStyle { minimal, blueprint, blueprintLine, vellum };

template <>
struct SheetEnumNames<PaperStyle> {
    static constexpr std::array<std::string_view, 4> names{"minimal", "blueprint", "blueprintLine", "vellum"};
};

// What the user sees where a paper style is picked.
std::string displayName(PaperStyle style);

}  // namespace morvo
