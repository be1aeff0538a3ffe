// The settings sheet over a stand-in host: its size, the live writes of
// every row, the snapping switches, the closing paths and the parts folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/defaults/UserDefaults.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Alert.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/present/Sheet.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/app/SettingsSheet.h"

namespace morvo {
namespace {

struct FakeHost final : SettingsHost {
    LengthUnit unit = LengthUnit::millimetres;
    std::optional<std::filesystem::path> folder;
    std::vector<std::string> calls;
    std::vector<SketchController::SnapPreferences> applied;
    LengthUnit lengthUnit() const override { return unit; }
    void setLengthUnit(LengthUnit u) override { unit = u; }
    void showFastenerSizes() override { calls.push_back("fasteners"); }
    std::optional<std::filesystem::path> defaultSaveFolder() const override { return folder; }
    void applySnapPreferences(const SketchController::SnapPreferences& p) override { applied.push_back(p); }
};

struct Fixture {
    FakeHost host;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    bool shown = true;
    std::vector<std::string>& calls = host.calls;
    std::unique_ptr<ui::UiDriver> driver;

    void start() {
        driver = std::make_unique<ui::UiDriver>(
            [this] {
                ui::Binding<bool> flag{[this] { return shown; }, [this](const bool& v) { shown = v; }};
                return ui::sheet(ui::ColorFill({255, 255, 255, 1}), flag, [this] {
                    return SettingsSheet{&host, defaults.get(), [this] {
                                             calls.push_back("close");
                                             shown = false;
                                         }}
                        .view();
                });
            },
            gfx::Size{800, 760});
        driver->window().update();
    }
    ui::UiDriver& d() { return *driver; }
    // The text shown under the view of `id`.
    std::string text(const std::string& id) {
        for (ui::Node* n = d().find(id); n; n = n->children.empty() ? nullptr : n->children[0].get())
            if (!ui::textOf(*n).empty()) return ui::textOf(*n);
        return "";
    }
    void choose(const std::string& picker, const std::string& item) {
        ASSERT_TRUE(d().click(picker)) << picker;
        ASSERT_TRUE(d().click(item)) << item;
        d().window().update();
    }
};

TEST(SettingsSheet, IsTheFixedSizeAndEveryRowWritesAtOnce) {
    Fixture f;
    f.defaults->set("morvoAppearance", std::string("purple"));
    f.defaults->set("exportDeflection", std::string("fine"));  // the wrong type reads as the default
    f.start();
    auto frame = f.d().frameOf("settings");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 460);
    EXPECT_EQ(frame->height, 640);
    EXPECT_EQ(f.d().find("Appearance")->accessibilityValue, "Dark");
    EXPECT_EQ(f.d().find("Quality")->accessibilityValue, "Normal");
    EXPECT_EQ(f.d().find("Wall thickness")->accessibilityValue, "115 mm");
    EXPECT_EQ(f.d().find("Print clearance")->accessibilityValue, "None");
    EXPECT_EQ(f.text("unitsExample"), "1200 mm reads " + LengthUnit::formatWithUnit(LengthUnit::millimetres, 1200));

    f.choose("Units", "Metres");
    EXPECT_EQ(f.host.unit, LengthUnit::metres);
    EXPECT_EQ(f.text("unitsExample"), "1200 mm reads 1.2 m");
    f.choose("Quality", "Coarse");
    EXPECT_EQ(f.defaults->value("exportDeflection"), Json(0.2));
    f.choose("Print clearance", "0.2 mm");
    EXPECT_EQ(f.defaults->value("exportClearance"), Json(0.2));
    f.choose("Wall thickness", "215 mm");
    EXPECT_EQ(f.defaults->value("wallThickness"), Json(215.0));
    f.choose("Appearance", "Light");
    EXPECT_EQ(f.defaults->value("morvoAppearance"), Json("light"));
    EXPECT_EQ(f.d().find("Appearance")->accessibilityValue, "Light");
}

TEST(SettingsSheet, SnappingOffDisablesTheTwoBelowKeepsTheirValuesAndHandsTheWholeOn) {
    Fixture f;
    f.defaults->set("snapToGrid", true);
    f.start();
    EXPECT_EQ(f.d().find("Snap to grid")->accessibilityValue, "on");
    ASSERT_TRUE(f.d().click("Snapping"));
    f.d().window().update();
    EXPECT_FALSE(f.d().isEnabled("Snap to grid"));
    EXPECT_FALSE(f.d().isEnabled("Polar tracking"));
    EXPECT_EQ(f.d().find("Snap to grid")->accessibilityValue, "on");
    EXPECT_EQ(f.d().find("Polar tracking")->accessibilityValue, "on");
    f.d().click("Snap to grid");
    EXPECT_EQ(f.defaults->value("snapEnabled"), Json(false));
    EXPECT_EQ(f.defaults->value("snapToGrid"), Json(true));
    EXPECT_EQ(f.defaults->value("polarTracking"), Json(true));
    EXPECT_TRUE(f.defaults->value("objectSnaps"));
    ASSERT_EQ(f.host.applied.size(), 1u);
    EXPECT_EQ(f.host.applied[0], SketchController::SnapPreferences(false, true, true, SketchObjectSnaps::all));
}

TEST(SettingsSheet, DoneAnswersReturnAndFastenerSizesClosesFirst) {
    Fixture f;
    f.start();
    f.d().press(ui::Key::returnKey);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"close"}));

    Fixture g;
    g.start();
    ASSERT_TRUE(g.d().click("Fastener Sizes…"));
    EXPECT_EQ(g.calls, (std::vector<std::string>{"close", "fasteners"}));
}

TEST(SettingsSheet, ChoosingAFolderSaysItIsNotAvailableAndChangesNothing) {
    std::vector<std::string> asked;
    ui::ScopedAlertResponder responder([&](const ui::Alert& a) {
        asked.push_back(a.title);
        return a.cancelAnswer();
    });
    Fixture f;
    f.start();
    EXPECT_EQ(f.text("partsFolder"), "Where the last save went");
    ASSERT_TRUE(f.d().click("Choose…"));
    EXPECT_EQ(asked, (std::vector<std::string>{kChooseFolderUnavailable}));
    EXPECT_FALSE(f.defaults->value("morvoLastSaveFolderPath"));

    Fixture g;
    g.host.folder = std::filesystem::path("/home/someone/Parts");
    g.start();
    EXPECT_EQ(g.text("partsFolder"), "Parts");
}

TEST(SettingsSheet, TheRememberedFolderCountsOnlyWhileItExists) {
    auto defaults = makeMemoryUserDefaults();
    EXPECT_FALSE(rememberedSaveFolder(*defaults));
    auto dir = std::filesystem::temp_directory_path() / "settings-folder-check";
    std::filesystem::create_directories(dir);
    defaults->set("morvoLastSaveFolderPath", dir.string());
    EXPECT_EQ(rememberedSaveFolder(*defaults), dir);
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(rememberedSaveFolder(*defaults));
    defaults->set("morvoLastSaveFolderPath", 42);
    EXPECT_FALSE(rememberedSaveFolder(*defaults));
}

}  // namespace
}  // namespace morvo
