// The hole menu's items as plain menu data, shared by the ribbons' Hole
// buttons and the tests.

#include "ui/fasteners/HoleMenu.h"

#include <exception>

#include "model/document/Document.h"
#include "model/fasteners/FastenerSize.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

// Only sizes with an insert can be drilled for one.
bool offeredUnder(const FastenerSize& size, HoleStyle style) {
    return style != HoleStyle::heatSet || size.insertDimensions().has_value();
}

ui::Menu styleItems(const std::vector<FastenerSizeGroup>& groups, HoleStyle style, const HoleMenuChoice& choose) {
    ui::Menu items;
    for (const FastenerSizeGroup& group : groups) {
        ui::Menu section;
        for (const FastenerSize& size : group.sizes) {
            if (!offeredUnder(size, style)) continue;
            section.push_back(ui::menuAction(holeMenuSizeLabel(size, style), [choose, name = size.name, style] {
                if (choose) choose(name, style);
            }));
        }
        // A group with nothing left to offer shows no heading either.
        if (section.empty()) continue;
        items.push_back(ui::menuHeader(group.title));
        items.insert(items.end(), std::make_move_iterator(section.begin()), std::make_move_iterator(section.end()));
    }
    items.push_back(ui::menuSeparator());
    items.push_back(ui::menuText(holeStyleDescription(style)));
    return items;
}

void storeTeardrop(Document& document, bool on) {
    try {
        standardUserDefaults().set(kTeardropNewHolesDefault, on);
    } catch (const std::exception& error) {
        // The settings stay as they were and the next showing reads them again.
        document.messages.errorMessage.set(std::string(error.what()));
    }
}

}  // namespace

const char* holeStyleDescription(HoleStyle style) {
    switch (style) {
    case HoleStyle::clearance: return "screw passes through";
    case HoleStyle::closeFit: return "locates as well as passes";
    case HoleStyle::tapped: return "thread cut into the part";
    case HoleStyle::counterbore: return "cap head sits below the surface";
    case HoleStyle::countersink: return "flat head sits flush";
    case HoleStyle::heatSet:
        return "a brass insert melts in; the screw threads into it \u2014 a printed part's thread";
    }
    return "";
}

std::string holeMenuSizeLabel(const FastenerSize& size, HoleStyle style) {
    return cformat("%s \u00b7 \u2300%.4g", size.name.c_str(), size.holeGeometry(style).diameter);
}

ui::Menu fastenerHoleMenu(Document& document, const std::string& footer, HoleMenuChoice choose) {
    const std::vector<FastenerSizeGroup> groups = document.fastenerSizeGroups();
    ui::Menu menu;
    for (HoleStyle style : allHoleStyles())
        menu.push_back(ui::submenu(std::string(holeStyleTitle(style)), styleItems(groups, style, choose)));
    menu.push_back(ui::menuSeparator());

    Document* doc = &document;
    const bool teardrop = standardUserDefaults().get<bool>(kTeardropNewHolesDefault, false);
    ui::MenuItem toggle = ui::menuAction(kTeardropItemTitle, [doc, teardrop] { storeTeardrop(*doc, !teardrop); });
    toggle.checked = teardrop;
    menu.push_back(std::move(toggle));

    menu.push_back(ui::menuAction(kCustomSizesItemTitle, [doc] { doc->view.showingFastenerSizes.set(true); }));
    menu.push_back(ui::menuText(footer));
    return menu;
}

void installFastenerHoleMenu() { installHoleMenuItems(fastenerHoleMenu); }

}  // namespace morvo
