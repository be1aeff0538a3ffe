#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/tests/CamTestSupport.h"
#include "model/part/NotAvailable.h"
#include "model/part/PartModel.h"
#include "model/script/ScriptMakingCommands.h"
#include "model/script/ScriptRunner.h"
#include "model/testing/Builders.h"

namespace morvo::ScriptRunner {
namespace {

// A script's answers and its verdict as runFile prints them.
std::string report(const std::string& script, Document* document) {
    return outcomeReport(run(script, document));
}

std::string reportOnNew(const std::string& script) {
    auto doc = test::syncDocument();
    return report(script, doc.get());
}

const char* kBox = "part\nsketch xy\nrect 0 0 100 60\nextrude 20\n";
const char* kBar400 = "part\nsketch xy\nrect 0 0 400 20\nextrude 20\n";
const char* kBar200 = "part\nsketch xy\nrect 0 0 200 20\nextrude 20\n";
const char* kRod = "part\nsketch xy\ncircle 0 0 4\nextrude 20\n";

// Makes every making service empty again when a test ends.
struct CleanServices : ::testing::Test {
    void TearDown() override { makingServices() = MakingServices{}; }
};

TEST(ScriptMaking, ScriptsGiveTheirLines) {
    struct Case {
        std::string script;
        std::string expected;
    };
    const std::vector<Case> cases{
        // Words are checked before the solid is looked for.
        {"part\nsetup margin=3,3", "SCRIPT FAILED: line 2: setup: margin=3 or margin=3,3,2\n"},
        {std::string(kBox) + "setup", "extruded: 6 faces\nstock 104.0 × 64.0 × 24.0 mm, zero Top, front-left corner\n"
                                      "SCRIPT OK\n"},
        {std::string(kBox) + "setup margin=1,2,3 origin=center material=brass",
         "extruded: 6 faces\nstock 102.0 × 64.0 × 26.0 mm, zero Top, centre\nSCRIPT OK\n"},
        {std::string(kBox) + "setup origin=bottom margin=0",
         "extruded: 6 faces\nstock 100.0 × 60.0 × 20.0 mm, zero Bottom, front-left corner\nSCRIPT OK\n"},
        {"part\npauses", "no stops\nSCRIPT OK\n"},
        {"part\npauses 0", "SCRIPT FAILED: line 2: pauses: the layer has to be above 0 mm\n"},
        {"part\nprintsim 0.2 1.5", "SCRIPT FAILED: line 2: printsim: infill is a fraction, 0 to 1\n"},
        {"part\nprintsim", "SCRIPT FAILED: line 2: There is no solid to print\n"},
        {"part\nsurface rough 1e999", "SCRIPT FAILED: line 2: surface: Pick a tool from the library\n"},
        {std::string(kBar400) + "splitbed 256 256 256", "extruded: 6 faces\nsplit into 2 pieces · 2 bodies\nSCRIPT OK\n"},
        {std::string(kBar200) + "splitbed 256 256 256",
         "extruded: 6 faces\nSCRIPT FAILED: line 5: splitbed: It already fits the bed\n"},
        {std::string(kBar200) + "splitbed 256 x 256",
         "extruded: 6 faces\nSCRIPT FAILED: line 5: splitbed: x is not a number\n"},
        {std::string(kBox) + "colourchange 5 red\npauses\ncolourchange clear\npauses",
         "extruded: 6 faces\nchange to #C8102E before the layer at 5.20 mm\n"
         "change filament at 5.20 mm — load the red filament\nno filament changes\nno stops\nSCRIPT OK\n"},
        {std::string(kBox) + "colourchange 5", "extruded: 6 faces\nSCRIPT FAILED: line 5: colourchange: name a colour — "
                                               "red, blue… or #rrggbb\n"},
        {std::string(kBox) + "colourchange", "extruded: 6 faces\nSCRIPT FAILED: line 5: colourchange needs a height\n"},
        {std::string(kBox) + "colourchange 50 blue",
         "extruded: 6 faces\nSCRIPT FAILED: line 5: colourchange: A change has to be part way up — between 0 and "
         "20.00 mm\n"},
        {"part\nhinge", "SCRIPT FAILED: line 2: " + notAvailableColon("hinge") + "\n"},
        {"part\nhinge 40 10 2 1e999", "SCRIPT FAILED: line 2: 1e999 is not a number\n"},
        {"part\nhinge 40 10 2 99999999999", "SCRIPT FAILED: line 2: 99999999999 is not a number\n"},
        {"part\nthread", "SCRIPT FAILED: line 2: thread: no solid\n"},
        {std::string(kBox) + "thread", "extruded: 6 faces\nSCRIPT FAILED: line 5: thread: there is no round face to "
                                       "thread\n"},
        {"part\npocket nut M7 top", "SCRIPT FAILED: line 2: pocket: nut M2…M10, or magnet DxT, then a face or a point\n"},
        {"part\npocket nut M3 top", "SCRIPT FAILED: line 2: pocket: no solid\n"},
        {std::string(kBox) + "pocket magnet 6x3 1 2 z",
         "extruded: 6 faces\nSCRIPT FAILED: line 5: pocket: z is not a number\n"},
        {"part\nbridge", "SCRIPT FAILED: line 2: bridge: there is no hole\n"},
        {"part\nteardrop off", "SCRIPT FAILED: line 2: teardrop: there is no hole\n"},
        {"part\norient", "SCRIPT FAILED: line 2: orient: no solid\n"},
        {"part\nbedchamfer inf", "SCRIPT FAILED: line 2: inf is not a number\n"},
        {"part\nmouseears", "SCRIPT FAILED: line 2: " + notAvailableColon("mouseears") + "\n"},
        {"part\nsimulate", "SCRIPT FAILED: line 2: " + notAvailableColon("simulate") + "\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(reportOnNew(c.script), c.expected) << c.script;
}

TEST(ScriptMaking, ARodIsThreadedWithItsCoarsePitch) {
    const std::string answer = reportOnNew(std::string(kRod) + "thread");
    EXPECT_NE(answer.find(" faces\nM8 × 1.25 thread on "), std::string::npos) << answer;
    EXPECT_NE(answer.find("SCRIPT OK"), std::string::npos) << answer;

    // A flat face named outright is not round.
    auto doc = test::syncDocument();
    ASSERT_FALSE(run(kBox, doc.get()).failure);
    const std::string top = test::topFace(*doc);
    EXPECT_EQ(run("thread 0 0 " + top, doc.get()).failure.value_or(""), "thread: " + top + " is not round");
}

TEST(ScriptMaking, SetupRefusesBadWordsAndEditsOneSetup) {
    struct Case {
        std::string words;
        std::string failure;
    };
    const std::string materials = "setup: material=aluminium|mildSteel|brass|plastic|hardwood|plywood|mdf";
    const std::vector<Case> cases{
        {"margin=3,x,2", "setup: margin=3 or margin=3,3,2"},
        {"margin=-1", "setup: margin=3 or margin=3,3,2"},
        {"margin=nan", "setup: margin=3 or margin=3,3,2"},
        {"margin=inf", "setup: margin=3 or margin=3,3,2"},
        {"origin=side", "setup: origin=top|centre|bottom"},
        {"material=Aluminium", materials},
        {"speed=3", "setup: speed? — margin= origin= material="},
        {"margin", "setup: margin? — margin= origin= material="},
        {"=3", "setup: =3? — margin= origin= material="},
    };
    for (const Case& c : cases) {
        auto doc = test::syncDocument();
        ASSERT_FALSE(run(kBox, doc.get()).failure);
        EXPECT_EQ(run("setup " + c.words, doc.get()).failure.value_or(""), c.failure) << c.words;
        EXPECT_FALSE(doc->camSetupFeature()) << c.words;
    }
    EXPECT_EQ(reportOnNew("part\nsetup"), "SCRIPT FAILED: line 2: setup: no part to set the stock round\n");

    auto doc = test::syncDocument();
    ASSERT_FALSE(run(kBox, doc.get()).failure);
    ASSERT_FALSE(run("setup material=brass origin=centre", doc.get()).failure);
    const int id = doc->camSetupFeature()->id;
    const auto outcome = run("setup margin=5", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers.back(), "stock 110.0 × 70.0 × 30.0 mm, zero Top, front-left corner");
    int setups = 0;
    for (const Feature& f : doc->part().features.get()) setups += f.kind == Feature::Kind::camSetup;
    EXPECT_EQ(setups, 1);
    const auto setup = doc->camSetupFeature();
    EXPECT_EQ(setup->id, id);
    EXPECT_FALSE(setup->cam->material);  // what the first setup held is gone
    EXPECT_EQ(setup->cam->origin, CAMOrigin::topFrontLeft);
}

TEST(ScriptMaking, SurfaceRefusesInOrderAndKeepsTheOperation) {
    auto doc = test::syncDocument();
    ASSERT_FALSE(run(kBox, doc.get()).failure);
    EXPECT_EQ(run("surface finish 3", doc.get()).failure.value_or(""), "surface: Set up the stock first");
    EXPECT_EQ(doc->messages.errorMessage.get(), "Set up the stock first");
    EXPECT_EQ(run("surface", doc.get()).failure.value_or(""), "surface rough|finish tool …");
    EXPECT_EQ(run("surface rough", doc.get()).failure.value_or(""), "surface needs a tool number");
    EXPECT_EQ(run("surface rough T3", doc.get()).failure.value_or(""), "T3 is not a number");
    EXPECT_EQ(run("surface rough 3 depth=2", doc.get()).failure.value_or(""),
              "surface: depth? — stepover= stepdown= leave=");
    EXPECT_EQ(run("surface rough 3 stepover=x", doc.get()).failure.value_or(""),
              "surface: stepover=x? — stepover= stepdown= leave=");
    EXPECT_EQ(run("surface rough 3 stepdown=nan", doc.get()).failure.value_or(""),
              "surface: stepdown=nan? — stepover= stepdown= leave=");

    ASSERT_FALSE(run("setup", doc.get()).failure);
    const auto before = doc->part().features.get().size();
    EXPECT_EQ(run("surface rough 99", doc.get()).failure.value_or(""), "surface: Pick a tool from the library");
    EXPECT_EQ(doc->part().features.get().size(), before);

    // The surfacing generator is not in this build: the operation stays, and
    // the row says why it has no toolpath.
    EXPECT_EQ(run("surface rough 3.7 stepover=0.4 stepdown=1 leave=0.3 cross", doc.get()).failure.value_or(""),
              "surface: " + notAvailableAre("Toolpaths"));
    const Feature rough = doc->part().features.get().back();
    ASSERT_EQ(rough.kind, Feature::Kind::camSurface);
    EXPECT_EQ(rough.cam->toolId, 3);
    EXPECT_EQ(rough.cam->stepover, 0.4);
    EXPECT_EQ(rough.cam->stepdown, 1);
    EXPECT_EQ(rough.cam->finishAllowance, 0.3);
    EXPECT_EQ(rough.cam->surface, "rough");
    EXPECT_FALSE(rough.cam->crossRaster);

    EXPECT_FALSE(run("surface finish 6 leave=0.3 cross faces=top", doc.get()).failure.value_or("").empty());
    const Feature finish = doc->part().features.get().back();
    EXPECT_FALSE(finish.cam->finishAllowance);
    EXPECT_EQ(finish.cam->crossRaster, true);
    EXPECT_EQ(finish.faceNames, std::vector<std::string>{test::topFace(*doc)});

    // The job lists the setup and both operations with why they have none.
    const auto job = run("cam", doc.get());
    ASSERT_FALSE(job.failure);
    const std::string& text = job.answers.back();
    EXPECT_EQ(text.rfind(doc->camStatusLine() + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n  " + std::to_string(rough.id) + " " + rough.displayName() + " · not computed: " +
                        notAvailableAre("Toolpaths")),
              std::string::npos)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
}

TEST(ScriptMaking, CamListsToolpathsWithTimeToolAndMoves) {
    auto doc = test::camBlock();
    test::setUpMargin(*doc, {2, 2, 2});
    const auto id = doc->addFaceOperation(test::topFace(*doc), 1, 1, std::nullopt, 0.5);
    ASSERT_TRUE(id);
    doc->machining.camWarnings.set({{*id, "too deep"}});
    const auto outcome = run("cam", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    const auto& path = doc->machining.toolpaths.get().at(*id);
    const std::string& text = outcome.answers.back();
    EXPECT_NE(text.find(" · T1 6 mm endmill · " + std::to_string(path.moves.size()) + " moves · ⚠ too deep"),
              std::string::npos)
        << text;
}

TEST_F(CleanServices, SimulateListsWarningsByIdFromTheLowest) {
    auto doc = test::camBlock();
    const int setupId = test::setUpMargin(*doc, {2, 2, 2});
    makingServices().simulateAndCheck = [setupId](Document& d) {
        std::map<int, std::string> warnings;
        warnings.emplace(99, "late");
        warnings.emplace(setupId, "early");
        d.machining.camWarnings.set(warnings);
        return std::string("no gouge · 1.00 cm³ left to cut");
    };
    const auto outcome = run("simulate", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    const std::string label = doc->camSetupFeature()->displayName();
    EXPECT_EQ(outcome.answers.back(), "no gouge · 1.00 cm³ left to cut\n  " + std::to_string(setupId) + " " + label +
                                          ": early\n  99 99: late");

    makingServices().simulateAndCheck = [](Document&) -> std::string { throw std::runtime_error("Set up the stock first"); };
    EXPECT_EQ(run("simulate", doc.get()).failure.value_or(""), "Set up the stock first");
}

TEST_F(CleanServices, GeneratorRowsFormatWhatTheGeneratorsBuild) {
    auto doc = test::syncDocument();
    ASSERT_FALSE(run("part", doc.get()).failure);
    HingeSpec seen;
    makingServices().generateHinge = [&](Document& d, const HingeSpec& spec, const PrinterProfile&) {
        seen = spec;
        test::addBlock(d, 2, {test::Corners{0, 0, 40, 36}});
        return true;
    };
    auto outcome = run("hinge 40 18 2 6.9", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers.back(), "hinge 40 × 36 · 6 knuckles · 1 bodies · 2880.0 mm³");
    EXPECT_EQ(seen.knuckles, 6);
    EXPECT_EQ(seen.knuckle, 0);
    EXPECT_EQ(seen.pin, 0);

    makingServices().generateHinge = [](Document& d, const HingeSpec&, const PrinterProfile&) {
        d.messages.errorMessage.set("A hinge is a part of its own");
        return false;
    };
    EXPECT_EQ(run("hinge", doc.get()).failure.value_or(""), "hinge: A hinge is a part of its own");

    makingServices().generateSnapFit = [](Document&, const SnapFitSpec&) { return true; };
    makingServices().allowedStrain = [](const std::string& id) {
        return id == "pla" ? std::optional<double>(0.02) : std::nullopt;
    };
    EXPECT_EQ(run("snapfit", doc.get()).answers.back(), "snap-fit · arm 13.69 long · strain 1.60% of 2.0%");
    EXPECT_EQ(run("snapfit 2 1 8 wood", doc.get()).answers.back(), "snap-fit · arm 0.00 long · strain 0.00% of 0.0%");

    makingServices().installedSlicers = [] {
        return std::vector<InstalledSlicer>{{"Cura", std::nullopt}};
    };
    makingServices().exportForSlicer = [](Document&) {
        return std::pair<std::string, std::optional<std::filesystem::path>>{"Exported Part.3mf", "/tmp/Part.3mf"};
    };
    EXPECT_EQ(run("slicer write", doc.get()).answers.back(), "Cura → ?\nExported Part.3mf · /tmp/Part.3mf");

    makingServices().generateFitCoupon = [](Document&, double) { return false; };
    EXPECT_EQ(run("fitcoupon 8", doc.get()).failure.value_or(""), "fitcoupon: failed");
}

TEST_F(CleanServices, OrientMarksTheBestAndLaysItThatWay) {
    auto doc = test::syncDocument();
    ASSERT_FALSE(run(kBox, doc.get()).failure);
    makingServices().rankedOrientations = [](const MKShapeRef&, double layer, double) {
        EXPECT_GE(layer, 0.4);
        return std::vector<OrientationChoice>{{"as it stands", 0, 6000, 20}, {"on its −X side", 0.4, 1200, 100}};
    };
    makingServices().standBestWayUp = [](Document& d, const OrientationChoice&) {
        d.messages.noteMessage.set("It already stands the best way up");
        return false;
    };
    const auto outcome = run("orient apply", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers.back(),
              "→ as it stands · 0 mm² over air · 6000 mm² on the bed · 20.0 tall\n"
              "  on its −X side · 0 mm² over air · 1200 mm² on the bed · 100.0 tall\n"
              "It already stands the best way up");
}

TEST(ScriptMaking, HoleRowsActOnTheLastHole) {
    auto doc = test::syncDocument();
    ASSERT_FALSE(run(kBox, doc.get()).failure);
    doc->placeHolesOnFace(test::topFace(*doc), "M4", HoleStyle::clearance, {50, 30, 20});
    EXPECT_EQ(run("bridge off", doc.get()).failure.value_or(""), "bridge: the last hole is not counterbored");
    const Feature plain = doc->part().features.get().back();
    auto outcome = run("teardrop\nteardrop off", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    ASSERT_EQ(outcome.answers.size(), 2u);
    EXPECT_EQ(outcome.answers[0].rfind("teardrop: " + plain.displayName(), 0), 0u) << outcome.answers[0];
    EXPECT_EQ(outcome.answers[1].rfind("round: ", 0), 0u) << outcome.answers[1];

    doc->placeHolesOnFace(test::topFace(*doc), "M4", HoleStyle::counterbore, {20, 20, 20});
    // The first word is the switch, so 0.3 alone bridges on the printer's layer.
    EXPECT_EQ(run("bridge on -0.2", doc.get()).failure.value_or(""), "bridge: the layer has to be above 0 mm");
    EXPECT_EQ(doc->part().features.get().back().holeBridgeLayer, 0);
    outcome = run("bridge 0.3\nbridge on 0.3\nbridge off", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers,
              (std::vector<std::string>{"bridged on 0.20 layers", "bridged on 0.30 layers", "not bridged"}));
    EXPECT_EQ(doc->part().features.get().back().holeBridgeLayer, 0);
}

TEST(ScriptMaking, PrintsimSummarisesAndListsLayers) {
    auto doc = test::syncDocument();
    ASSERT_FALSE(run(kBox, doc.get()).failure);
    const auto outcome = run("printsim layers", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    // A box standing on its base hangs over nothing and has no thin walls.
    EXPECT_EQ(outcome.answers.back().rfind("100 layers · ", 0), 0u) << outcome.answers.back();
    EXPECT_EQ(outcome.answers.back().find('\n'), std::string::npos) << outcome.answers.back();
}

TEST(ScriptMaking, PocketKindWords) {
    EXPECT_EQ(pocketKindText(*parsePocketKind("NUT", "m2.5")), "M2.5 nut");
    EXPECT_EQ(pocketKindText(*parsePocketKind("magnet", "6X3")), "6 × 3 magnet");
    EXPECT_EQ(pocketKindText(*parsePocketKind("magnet", "x6.5xqx2x")), "6.5 × 2 magnet");
    EXPECT_FALSE(parsePocketKind("nut", "M7"));
    EXPECT_FALSE(parsePocketKind("magnet", "6x3x1"));
    EXPECT_FALSE(parsePocketKind("bolt", "M3"));
}

}  // namespace
}  // namespace morvo::ScriptRunner
