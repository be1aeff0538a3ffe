#include "ui/window/ShellTab.h"

#include "model/document/CarriedModels.h"

namespace morvo {

using Hue = MorvoTheme::Hue;
using Mode = Document::Mode;

const std::vector<ShellTab>& ShellTab::tabs(MorvoTheme::Side side) {
    static const std::vector<ShellTab> parts{
        {"Sketch", "square.and.pencil", Hue::blue, Mode::sketching, std::nullopt},
        {"Model", "cube", Hue::green, Mode::modeling, std::nullopt},
        {"Drawing", "doc.richtext", Hue::orange, Mode::drawing, std::nullopt},
        {"Manufacture", "wrench.and.screwdriver", Hue::purple, Mode::manufacture, std::nullopt},
        {"Print", "printer.fill", Hue::red, Mode::printing, std::nullopt},
    };
    static const std::vector<ShellTab> architecture{
        {"Plan", "map", Hue::teal, Mode::plan, std::nullopt},
        {"Build", "building.2", Hue::yellow, Mode::modeling, std::nullopt},
        {"Annotate", "tag", Hue::indigo, Mode::drawing, std::nullopt},
        {"House", "sofa", Hue::pink, Mode::home, std::nullopt},
    };
    static const std::vector<ShellTab> electrical{
        {"Wiring", "bolt", Hue::red, Mode::plan, std::nullopt},
        {"Panel", "tablecells", Hue::orange, Mode::drawing, std::nullopt},
    };
    static const std::vector<ShellTab> board{
        {"Layout", "cpu", Hue::green, Mode::board, std::nullopt},
        {"Model", "cube", Hue::teal, Mode::modeling, std::nullopt},
    };
    switch (side) {
    case MorvoTheme::Side::parts:
        return parts;
    case MorvoTheme::Side::architecture:
        return architecture;
    case MorvoTheme::Side::electrical:
        return electrical;
    case MorvoTheme::Side::board:
        return board;
    }
    return parts;
}

ShellTab ShellTab::current(const Document& document) {
    const auto& list = tabs(side(document));
    for (const ShellTab& tab : list)
        if (tab.mode == document.mode()) return tab;
    return list.front();
}

bool ShellTab::isAvailable(const Document& document) const {
    if (!mode) return false;
    if (const auto& board = document.board.get()) {
        if (*mode == Mode::board) return true;
        return *mode == Mode::modeling && boardOutlinePointCount(*board) > 2;
    }
    const bool solid = document.shape() != nullptr;
    if (const auto& plan = document.plan.get()) {
        if (*mode == Mode::home) return planHasWall(*plan);
        if (*mode == Mode::modeling) return solid || planHasWall(*plan);
        return true;
    }
    switch (*mode) {
    case Mode::drawing:
        return solid || document.hasSheetViews();
    case Mode::manufacture:
    case Mode::printing:
        return solid;
    case Mode::home:
        return false;
    default:
        return true;
    }
}

MorvoTheme::Side side(const Document& document) {
    if (document.hasBoard()) return MorvoTheme::Side::board;
    if (const auto& plan = document.plan.get())
        return planIsElectrical(*plan) ? MorvoTheme::Side::electrical : MorvoTheme::Side::architecture;
    return MorvoTheme::Side::parts;
}

int currentTabIndex(const Document& document) {
    const auto& list = ShellTab::tabs(side(document));
    if (list.empty()) return 0;
    const std::string name = ShellTab::current(document).name;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return 0;
}

MorvoTheme::Accent workspaceAccent(const Document& document, MorvoTheme::Appearance appearance) {
    return MorvoTheme::accent(side(document), currentTabIndex(document), appearance);
}

}  // namespace morvo
