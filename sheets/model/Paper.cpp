#include "sheets/model/Paper.h"

namespace morvo {
namespace {

struct SizeRow {
    const char* title;
    const char* letter;
    const char* shortName;
    double width;
    double height;
};

// ANSI and ARCH sizes are their inch sizes times 25.4.
constexpr SizeRow kSizes[] = {
    {"ANSI A (11 × 8.5 in)", "A", "ANSI A", 279.4, 215.9},
    {"ANSI B (17 × 11 in)", "B", "ANSI B", 431.8, 279.4},
    {"ANSI C (22 × 17 in)", "C", "ANSI C", 558.8, 431.8},
    {"ANSI D (34 × 22 in)", "D", "ANSI D", 863.6, 558.8},
    {"ANSI E (44 × 34 in)", "E", "ANSI E", 1117.6, 863.6},
    {"ARCH A (12 × 9 in)", "A", "ARCH A", 304.8, 228.6},
    {"ARCH B (18 × 12 in)", "B", "ARCH B", 457.2, 304.8},
    {"ARCH C (24 × 18 in)", "C", "ARCH C", 609.6, 457.2},
    {"ARCH D (36 × 24 in)", "D", "ARCH D", 914.4, 609.6},
    {"ARCH E (48 × 36 in)", "E", "ARCH E", 1219.2, 914.4},
    {"A4", "A4", "A4", 297, 210},
    {"A3", "A3", "A3", 420, 297},
    {"A2", "A2", "A2", 594, 420},
    {"A1", "A1", "A1", 841, 594},
    {"A0", "A0", "A0", 1189, 841},
};

const SizeRow& row(PaperSize size) { return kSizes[static_cast<int>(size)]; }

}  // namespace

PaperExtent millimetres(PaperSize size) { return {row(size).width, row(size).height}; }
std::string title(PaperSize size) { return row(size).title; }
std::string letter(PaperSize size) { return row(size).letter; }
std::string shortName(PaperSize size) { return row(size).shortName; }

int familyStep(PaperSize size) { return static_cast<int>(size) % 5; }
bool isIsoSize(PaperSize size) { return static_cast<int>(size) >= static_cast<int>(PaperSize::a4); }

std::optional<PaperSize> nextLarger(PaperSize size) {
    switch (size) {
        case PaperSize::ansiE:
        case PaperSize::archE:
        case PaperSize::a0:
            return std::nullopt;
        default:
            // Each family is five consecutive cases, smallest first.
            return static_cast<PaperSize>(static_cast<int>(size) + 1);
    }
}

std::string displayName(PaperStyle style) {
    switch (style) {
        case PaperStyle::minimal: return "Modern Minimal";
        case PaperStyle::blueprint: return "Classic Blueprint";
        case PaperStyle::blueprintLine: return "Blueprint — Line";
        case PaperStyle::vellum: return "Ink on Vellum";
    }
    return "Modern Minimal";
}

}  // namespace morvo
