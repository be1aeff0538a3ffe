#include "model/print/PrinterProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/defaults/UserDefaults.h"
#include "platform/files/Files.h"

namespace morvo {
namespace {

using Fit = PrinterProfile::BedFit;

const PrinterProfile& presetWithId(const std::string& id) {
    for (const auto& preset : PrinterProfile::presets()) {
        if (preset.id == id) return preset;
    }
    throw std::runtime_error("no preset " + id);
}

TEST(PrinterProfile, SevenPresetsInMenuOrderSharingTheirCommonSettings) {
    const auto& presets = PrinterProfile::presets();
    ASSERT_EQ(presets.size(), 7u);
    std::vector<std::string> ids;
    for (const auto& p : presets) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"bambu-x1-p1", "bambu-a1", "bambu-a1-mini", "prusa-mk4", "prusa-mini",
                                             "ender-3-v3-se", "custom"}));
    EXPECT_EQ(&PrinterProfile::presets(), &presets);
    const auto& mk4 = presetWithId("prusa-mk4");
    EXPECT_EQ(mk4.name, "Prusa MK4");
    EXPECT_EQ(mk4.bed, (std::array<double, 3>{250, 210, 220}));
    for (const auto& p : presets) {
        EXPECT_EQ(p.nozzle, 0.4);
        EXPECT_EQ(p.layerHeight, 0.2);
        EXPECT_EQ(p.overhangAngle, 45);
        EXPECT_EQ(p.fitClearance, 0.3);
        EXPECT_EQ(p.filamentDiameter, 1.75);
        EXPECT_EQ(p.pricePerKg, 20);
        EXPECT_EQ(p.speed, 60);
        EXPECT_EQ(p.firstLayerSpeed, 20);
        EXPECT_EQ(p.materialId, "pla");
    }
}

TEST(PrinterProfile, SavedProfilesLoadBackAndAnythingElseLoadsTheFirstPreset) {
    auto defaults = makeMemoryUserDefaults();
    const PrinterProfile fresh = PrinterProfile::load(*defaults);
    EXPECT_EQ(fresh.id, "bambu-x1-p1");
    EXPECT_EQ(fresh.name, "Bambu Lab X1 / P1");
    EXPECT_EQ(fresh.bed, (std::array<double, 3>{256, 256, 256}));

    PrinterProfile mine = presetWithId("prusa-mk4");
    mine.layerHeight = 0.15;
    mine.pricePerKg = 27.5;
    mine.save(*defaults);
    EXPECT_EQ(PrinterProfile::load(*defaults), mine);
    const Json stored = *defaults->value("printerProfile");
    EXPECT_EQ(stored.at("bed"), Json::array({250.0, 210.0, 220.0}));
    EXPECT_EQ(stored.size(), 12u);

    // A missing key, a value of the wrong kind, a short bed or no object at
    // all: never a partly filled profile, and the store is left as it was.
    auto withoutNozzle = stored;
    withoutNozzle.erase("nozzle");
    auto textSpeed = stored;
    textSpeed["speed"] = "fast";
    auto flatBed = stored;
    flatBed["bed"] = Json::array({250, 210});
    auto extraKey = stored;
    extraKey["colour"] = "red";
    for (const Json& bad : {withoutNozzle, textSpeed, flatBed, Json("prusa"), Json::array()}) {
        defaults->setValue("printerProfile", bad);
        EXPECT_EQ(PrinterProfile::load(*defaults), PrinterProfile::presets().front()) << bad.dump();
        EXPECT_EQ(*defaults->value("printerProfile"), bad);
    }
    defaults->setValue("printerProfile", extraKey);
    EXPECT_EQ(PrinterProfile::load(*defaults), mine);
}

TEST(PrinterProfile, LoadingLeavesASettingsFileByteForByte) {
    const auto folder = std::filesystem::temp_directory_path() / "printer-profile-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "settings.json";
    {
        auto defaults = makeFileUserDefaults(file);
        Json stored = Json::parse(R"({"id":"prusa-mk4","name":"Prusa MK4","bed":[250,210,220],"layerHeight":0.2,
            "overhangAngle":45,"fitClearance":0.3,"filamentDiameter":1.75,"pricePerKg":20,"speed":60,
            "firstLayerSpeed":20,"materialId":"pla"})");
        defaults->setValue("printerProfile", stored);
    }
    const std::string before = readFile(file);
    auto defaults = makeFileUserDefaults(file);
    EXPECT_EQ(PrinterProfile::load(*defaults).id, "bambu-x1-p1");
    EXPECT_EQ(readFile(file), before);
    std::filesystem::remove_all(folder);
}

TEST(PrinterProfile, BedFitIsExactStraightOrTurnedAndNamesWhatIsTooBig) {
    const PrinterProfile mk4 = presetWithId("prusa-mk4");  // 250 × 210 × 220
    struct Case {
        std::array<double, 3> size;
        Fit fit;
    };
    const Case cases[] = {
        {{240, 200, 100}, {Fit::Case::fits, ""}},
        {{250, 210, 220}, {Fit::Case::fits, ""}},
        {{200, 200, 100}, {Fit::Case::fits, ""}},
        {{200, 240, 100}, {Fit::Case::fitsTurned, ""}},
        {{300, 100, 230}, {Fit::Case::tooBig, "300 in X (bed 250), 230 tall (bed 220)"}},
        {{220, 220, 100}, {Fit::Case::tooBig, "220 in Y (bed 210)"}},
        {{200, 240, 230}, {Fit::Case::tooBig, "240 in Y (bed 210), 230 tall (bed 220)"}},
        {{250.0001, 10, 10}, {Fit::Case::tooBig, "250 in X (bed 250)"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mk4.bedFit(c.size), c.fit) << c.size[0] << " × " << c.size[1] << " × " << c.size[2];
    }
}

}  // namespace
}  // namespace morvo
