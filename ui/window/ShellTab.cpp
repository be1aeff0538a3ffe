#include "ui/window/ShellTab.h"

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

}  // namespace morvo
