// The interactive view's single-key commands: Escape puts armed tools down,
// Delete removes the selection, digits start typed value entry, letters pick
// sketch tools and run press-pull, loop closing and shape modes. A key that
// matches nothing is handed back, never swallowed.

#include "ui/viewport/InteractiveViewport.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace morvo {
namespace {

// The first code point of UTF-8 text and its length in bytes; 0 for none or
// a malformed lead.
std::pair<char32_t, std::size_t> firstCodePoint(const std::string& text) {
    if (text.empty()) return {0, 0};
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || text.size() < length) return {0, 0};
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next >> 6) != 0x2) return {0, 0};
        cp = (cp << 6) | (next & 0x3F);
    }
    return {cp, length};
}

// The zeros of the decimal-digit runs of the scripts, each followed by nine more.
constexpr char32_t kDigitZeros[] = {
    0x30,    0x660,   0x6F0,   0x7C0,   0x966,   0x9E6,   0xA66,   0xAE6,   0xB66,   0xBE6,   0xC66,
    0xCE6,   0xD66,   0xDE6,   0xE50,   0xED0,   0xF20,   0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,
    0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,
    0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450,
    0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0, 0x16A60, 0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2, 0x1D7EC,
    0x1D7F6, 0x1E950,
};

std::optional<int> decimalDigitValue(char32_t cp) {
    for (const char32_t zero : kDigitZeros)
        if (cp >= zero && cp <= zero + 9) return int(cp - zero);
    return std::nullopt;
}

// Any character with a numeric value: digits of every script, super- and
// subscripts, vulgar fractions, Roman numerals and enclosed numbers.
bool isNumberCharacter(char32_t cp) {
    if (decimalDigitValue(cp)) return true;
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kOtherNumbers[] = {
        {0xB2, 0xB3},     {0xB9, 0xB9},     {0xBC, 0xBE},     {0x9F4, 0x9F9},   {0xBF0, 0xBF2},
        {0xF2A, 0xF33},   {0x1369, 0x137C}, {0x16EE, 0x16F0}, {0x2070, 0x2070}, {0x2074, 0x2079},
        {0x2080, 0x2089}, {0x2150, 0x2189}, {0x2460, 0x249B}, {0x24EA, 0x24FF}, {0x2776, 0x2793},
        {0x3007, 0x3007}, {0x3021, 0x3029}, {0x3038, 0x303A}, {0x3192, 0x3195}, {0x3220, 0x3229},
        {0x3248, 0x324F}, {0x3251, 0x325F}, {0x3280, 0x3289}, {0x32B1, 0x32BF}, {0x10107, 0x10133},
    };
    return std::any_of(std::begin(kOtherNumbers), std::end(kOtherNumbers),
                       [cp](const Range& r) { return cp >= r.first && cp <= r.last; });
}

std::string lowered(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool InteractiveViewport::acceptsTypedValues() const {
    switch (document->mode()) {
    case Document::Mode::modeling:
        return document->selection.activeParameter->has_value() || document->moveBodyFields().has_value();
    case Document::Mode::sketching:
        return document->controller().liveInput().has_value();
    default:
        return false;
    }
}

bool InteractiveViewport::keyDown(const ui::KeyEvent& key) {
    requireOwnThread("keyDown");
    const bool plain = !key.modifiers.ctrl && !key.modifiers.alt && !key.modifiers.super;
    const std::string letter = lowered(key.characters);
    const bool isDelete = key.key == ui::Key::backspace || key.key == ui::Key::deleteForward;
    const bool sketching = sketchMode();

    if (document && key.key == ui::Key::escape) {
        if (document->hasArmedPlacement()) {
            document->disarmHole();
            document->disarmText();
            document->disarmLattice();
            document->updateOverlay();
            setPointer(ui::PointerStyle::arrow);
            redraw();
            return true;
        }
        if (document->tools.armedBodyMove.get()) {
            bodyDragOrigin.reset();
            document->disarmMoveBody();
            setPointer(ui::PointerStyle::arrow);
            redraw();
            return true;
        }
    }
    if (document && !sketching && isDelete) {
        document->deleteSelectedFeatures();
        redraw();
        return true;
    }
    if (document && plain) {
        const auto [first, length] = firstCodePoint(key.characters);
        if (length > 0 && (isNumberCharacter(first) || first == '-' || first == '.') && acceptsTypedValues()) {
            document->selection.valueInputSeed.set(key.characters.substr(0, length));
            document->setValueInputRequested(true);
            return true;
        }
    }
    if (document && !sketching && plain) {
        if (letter == "e" && document->selection.selectedFaceNames->size() == 1) {
            document->performContextAction(Document::ContextAction::pressPull);
            redraw();
            return true;
        }
        if (letter == "i") {
            auto& shows = document->view.showsFaceDimensions;
            shows.set(!shows.get());
            document->messages.noteMessage.set(
                shows.get() ? "Measure on — the part's size; click faces and edges for theirs · I again to hide"
                            : "Measure off");
            redraw();
            return true;
        }
    }
    if (!sketching) return false;

    SketchController& controller = document->controller();
    if (plain) {
        const auto [first, length] = firstCodePoint(letter);
        const auto sides = length > 0 ? decimalDigitValue(first) : std::nullopt;
        if (controller.tool.get() == SketchTool::polygon && sides && *sides >= 3 && *sides <= 9) {
            if (controller.polygonSides.get() != *sides) controller.polygonSides.set(*sides);
            document->updateOverlay();
            redraw();
            return true;
        }
        if (letter == "e") {
            document->performContextAction(Document::ContextAction::pressPull);
            redraw();
            return true;
        }
        if (letter == "f" && controller.closeLoop()) {
            document->updateOverlay();
            rebuildPerDocument();
            redraw();
            return true;
        }
        if (letter == "m") {
            if (controller.swapToolMode()) document->updateOverlay();
            redraw();
            return true;
        }
        if (length == 1)
            if (const auto tool = SketchTool::init(letter.substr(0, 1))) {
                controller.setTool(*tool);
                document->updateOverlay();
                redraw();
                return true;
            }
    }
    switch (key.key) {
    case ui::Key::returnKey:
    case ui::Key::escape:
        controller.finishSpline(false);
        document->updateOverlay();
        break;
    case ui::Key::tab:
        if (controller.liveInput()) document->setValueInputRequested(true);
        break;
    case ui::Key::backspace:
    case ui::Key::deleteForward:
        controller.deleteSelection();
        rebuildPerDocument();
        break;
    default:
        return false;
    }
    redraw();
    return true;
}

}  // namespace morvo
