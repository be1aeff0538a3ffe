#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/document/Document.h"
#include "model/fasteners/FastenerLibrary.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/fasteners/HoleMenu.h"

namespace morvo {
namespace {

using Kind = ui::MenuItem::Kind;

// A document over an empty library of its own, so the user's sizes never show.
std::shared_ptr<Document> documentWithEmptyLibrary() {
    auto doc = test::syncDocument();
    doc->fastenerLibrary.set(std::make_shared<FastenerLibrary>());
    return doc;
}

const ui::MenuItem& styleMenu(const ui::Menu& menu, HoleStyle style) {
    for (const ui::MenuItem& item : menu)
        if (item.kind == Kind::submenu && item.title == holeStyleTitle(style)) return item;
    ADD_FAILURE() << "no submenu " << holeStyleTitle(style);
    static const ui::MenuItem none;
    return none;
}

// Each section's heading with the labels under it.
std::vector<std::pair<std::string, std::vector<std::string>>> sections(const ui::MenuItem& submenu) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const ui::MenuItem& item : submenu.items) {
        if (item.kind == Kind::header) out.push_back({item.title, {}});
        else if (item.kind == Kind::action && !out.empty()) out.back().second.push_back(item.title);
        else if (item.kind == Kind::separator) break;
    }
    return out;
}

std::vector<std::string> headings(const ui::MenuItem& submenu) {
    std::vector<std::string> titles;
    for (const auto& [title, labels] : sections(submenu)) titles.push_back(title);
    return titles;
}

FastenerSize namedSize(std::string name, double thread) {
    FastenerSize size = *FastenerSize::shippedSize("M3");
    size.name = std::move(name);
    size.thread = thread;
    size.clearanceNormal = 4;
    size.clearanceClose = 3.8;
    return size;
}

// The stored preference is removed before and after, so no test sees another's.
struct TeardropDefault {
    TeardropDefault() { standardUserDefaults().remove(kTeardropNewHolesDefault); }
    ~TeardropDefault() { standardUserDefaults().remove(kTeardropNewHolesDefault); }
};

TEST(HoleMenu, OneSubmenuPerStyleThenTheToggleTheSheetAndTheFooter) {
    TeardropDefault clean;
    auto doc = documentWithEmptyLibrary();
    const ui::Menu menu = fastenerHoleMenu(*doc, "Then click a face · Esc cancels", nullptr);
    std::vector<std::string> titles;
    for (const ui::MenuItem& item : menu) titles.push_back(item.kind == Kind::separator ? "—" : item.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Clearance", "Close Fit", "Tap Drill", "Counterbore", "Countersink",
                                                "Heat-Set Insert", "—", "Teardrop Sideways Holes, for Printing",
                                                "Custom Sizes\u2026", "Then click a face · Esc cancels"}));
    EXPECT_EQ(menu.back().kind, Kind::text);

    for (HoleStyle style : allHoleStyles()) {
        const ui::MenuItem& sub = styleMenu(menu, style);
        ASSERT_GE(sub.items.size(), 2u);
        EXPECT_EQ(sub.items[sub.items.size() - 2].kind, Kind::separator);
        EXPECT_EQ(sub.items.back().kind, Kind::text);
        EXPECT_EQ(sub.items.back().title, holeStyleDescription(style));
        if (style != HoleStyle::heatSet) {
            EXPECT_EQ(headings(sub), (std::vector<std::string>{"Metric", "Inch"})) << holeStyleTitle(style);
        }
    }
    // Heat-set lists only metric sizes with an insert: M2 to M8, not M10.
    const auto heatSet = sections(styleMenu(menu, HoleStyle::heatSet));
    ASSERT_EQ(heatSet.size(), 1u);
    EXPECT_EQ(heatSet[0].first, "Metric");
    EXPECT_EQ(heatSet[0].second.front().rfind("M2 · ", 0), 0u);
    EXPECT_EQ(heatSet[0].second.back().rfind("M8 · ", 0), 0u);

    const std::pair<HoleStyle, std::string> m3[] = {{HoleStyle::clearance, "M3 · ⌀3.4"},
                                                     {HoleStyle::closeFit, "M3 · ⌀3.2"},
                                                     {HoleStyle::tapped, "M3 · ⌀2.5"},
                                                     {HoleStyle::heatSet, "M3 · ⌀4"}};
    for (const auto& [style, label] : m3) {
        const auto labels = sections(styleMenu(menu, style))[0].second;
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    }
}

TEST(HoleMenu, OwnSizesComeFirstAndAShadowedLibrarySizeIsListedOnce) {
    auto doc = documentWithEmptyLibrary();
    // The document takes its name first: it refuses names the library holds.
    ASSERT_FALSE(doc->addFastenerSize(namedSize("shared", 3.5)));
    ASSERT_FALSE(doc->fastenerLibrary.get()->add(namedSize("shared", 3.5)));
    ASSERT_FALSE(doc->fastenerLibrary.get()->add(namedSize("near 3", 3.04)));
    ASSERT_FALSE(doc->fastenerLibrary.get()->add(namedSize("off 3", 3.06)));
    FastenerSize withInsert = namedSize("with insert", 3.5);
    withInsert.insertDiameterStored = 4.5;
    withInsert.insertLengthStored = 6;
    ASSERT_FALSE(doc->fastenerLibrary.get()->add(withInsert));

    const ui::Menu menu = fastenerHoleMenu(*doc, "", nullptr);
    const auto clearance = sections(styleMenu(menu, HoleStyle::clearance));
    ASSERT_EQ(clearance.size(), 4u);
    EXPECT_EQ(clearance[0], (std::pair<std::string, std::vector<std::string>>{"This Document", {"shared · ⌀4"}}));
    EXPECT_EQ(clearance[1].first, "Library");
    EXPECT_EQ(clearance[1].second, (std::vector<std::string>{"near 3 · ⌀4", "off 3 · ⌀4", "with insert · ⌀4"}));

    // Heat-set keeps a size with stored insert numbers or a thread within 0.05 of the table's.
    const auto heatSet = sections(styleMenu(menu, HoleStyle::heatSet));
    ASSERT_EQ(heatSet.size(), 2u);
    EXPECT_EQ(heatSet[0].first, "Library");
    EXPECT_EQ(heatSet[0].second, (std::vector<std::string>{"near 3 · ⌀4", "with insert · ⌀4.5"}));
    EXPECT_EQ(heatSet[1].first, "Metric");
}

TEST(HoleMenu, APickHandsOverTheNameAsStoredAndTheStyle) {
    auto doc = documentWithEmptyLibrary();
    std::vector<std::pair<std::string, HoleStyle>> picks;
    const ui::Menu menu = fastenerHoleMenu(*doc, "", [&](const std::string& size, HoleStyle style) {
        picks.push_back({size, style});
    });
    const ui::MenuItem& counterbore = styleMenu(menu, HoleStyle::counterbore);
    const ui::MenuItem* quarter = nullptr;
    for (const ui::MenuItem& item : counterbore.items)
        if (item.title.rfind("1/4-20 ·", 0) == 0) quarter = &item;
    ASSERT_TRUE(quarter);
    ui::runMenuAction(*quarter);
    EXPECT_EQ(picks, (std::vector<std::pair<std::string, HoleStyle>>{{"1/4-20", HoleStyle::counterbore}}));

    // Installed, the ribbons' hole menu is this one.
    installFastenerHoleMenu();
    EXPECT_EQ(holeMenuItems(*doc, kSketchHoleFooter, nullptr).size(), menu.size());
    installHoleMenuItems(nullptr);
}

TEST(HoleMenu, TheTeardropToggleFeedsNewHolesInEveryDocumentAndCustomSizesOpensTheSheet) {
    TeardropDefault clean;
    auto drill = [](Document& doc) {
        test::addBlock(doc, 10);
        auto sketch = doc.addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
        sketch->addPoint(5, 5);
        doc.holesFromActiveSketch("M3", HoleStyle::clearance);
        const auto& features = doc.part().features.get();
        EXPECT_EQ(features.back().kind, Feature::Kind::hole) << doc.messages.errorMessage->value_or("");
        return features.back().holeTeardrop;
    };
    auto first = documentWithEmptyLibrary();
    ui::Menu menu = fastenerHoleMenu(*first, "", nullptr);
    const ui::MenuItem& toggle = menu[7];
    ASSERT_EQ(toggle.title, kTeardropItemTitle);
    EXPECT_FALSE(toggle.checked);
    EXPECT_FALSE(drill(*first));

    ui::runMenuAction(toggle);
    EXPECT_TRUE(fastenerHoleMenu(*first, "", nullptr)[7].checked);
    auto second = documentWithEmptyLibrary();
    EXPECT_TRUE(drill(*second));
    EXPECT_FALSE(first->part().features.get().back().holeTeardrop);

    EXPECT_FALSE(first->view.showingFastenerSizes.get());
    ui::runMenuAction(menu[8]);
    EXPECT_TRUE(first->view.showingFastenerSizes.get());
}

}  // namespace
}  // namespace morvo
