#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <regex>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "kernel/views/MKProjection.h"
#include "model/document/Document.h"
#include "model/part/NotAvailable.h"
#include "model/script/ScriptRunner.h"
#include "model/script/ScriptSolidCommands.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/text/NumberText.h"

namespace morvo::ScriptRunner {
namespace {

std::shared_ptr<Document> scriptDocument() { return test::syncDocument(); }

// A 40 × 30 × 10 block standing on the origin.
std::shared_ptr<Document> blockDocument() {
    auto doc = scriptDocument();
    auto outcome = run("part\nsketch xy\nrect 0 0 40 30\nextrude 10\n", doc.get());
    EXPECT_FALSE(outcome.failure) << *outcome.failure;
    return doc;
}

// A 36-sided prism of radius 10, height 5: its sides meet 10° from flat.
std::shared_ptr<Document> faceted36Document() {
    auto doc = scriptDocument();
    std::string polyline = "polyline";
    for (int i = 0; i <= 36; ++i) {
        const double angle = 2 * M_PI * (i % 36) / 36;
        polyline += " " + cformat("%.9f %.9f", 10 * std::cos(angle), 10 * std::sin(angle));
    }
    auto outcome = run("part\nsketch xy\n" + polyline + "\nextrude 5\n", doc.get());
    EXPECT_FALSE(outcome.failure) << *outcome.failure;
    return doc;
}

std::string failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Message& message) {
        return message.text;
    }
    return "(no failure)";
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(ScriptFaceWords, DirectionWordsPickTheFurthestFlatFaceAndOtherWordsMustBeFaceNames) {
    auto doc = blockDocument();
    const MKShape& shape = *doc->shape();
    auto faces = facesFromWords({"TOP", "Left"}, *doc, "shell");
    ASSERT_EQ(faces.size(), 2u);
    double x, y, z;
    ASSERT_TRUE(shape.centerOfFaceId(shape.faceIdForName(faces[0]), &x, &y, &z));
    EXPECT_NEAR(z, 10, 1e-9);
    ASSERT_TRUE(shape.centerOfFaceId(shape.faceIdForName(faces[1]), &x, &y, &z));
    EXPECT_NEAR(x, 0, 1e-9);
    // A face name as written is taken as it is.
    EXPECT_EQ(facesFromWords({faces[0]}, *doc, "shell"), std::vector<std::string>{faces[0]});
    EXPECT_TRUE(facesFromWords({}, *scriptDocument(), "shell").empty());

    EXPECT_EQ(failureOf([&] { facesFromWords({"tpo"}, *doc, "shell"); }),
              "shell: no face tpo — names from `faces`, or top bottom front back left right");
    EXPECT_EQ(failureOf([&] { facesFromWords({"top"}, *scriptDocument(), "taper"); }), "taper: no solid");

    // A solid of revolution has no flat face looking sideways.
    auto round = scriptDocument();
    ASSERT_FALSE(run("part\nsketch xy\ncircle 0 0 5\nextrude 3", round.get()).failure);
    EXPECT_EQ(failureOf([&] { facesFromWords({"Front"}, *round, "shell"); }), "shell: no flat face looks Front");
}

TEST(ScriptFaceWords, TwoEquallyHighFacesGiveTheFirstInIdOrder) {
    auto doc = scriptDocument();
    ASSERT_FALSE(run("part\nsketch xy\nrect 0 0 10 10\nrect 20 0 30 10\nextrude 4", doc.get()).failure);
    const MKShape& shape = *doc->shape();
    const auto names = shape.faceNamesById();
    std::string firstUp;
    for (std::size_t i = 0; i < names.size() && firstUp.empty(); ++i) {
        double x, y, z;
        if (shape.normalOfFaceId(static_cast<std::int64_t>(i + 1), &x, &y, &z) && z > 0.999) firstUp = names[i];
    }
    EXPECT_EQ(facesFromWords({"top"}, *doc, "shell"), std::vector<std::string>{firstUp});
}

TEST(ScriptEdgeWords, GroupsCombineAsAllOfAndSeamsAreNotSharp) {
    auto doc = blockDocument();
    EXPECT_TRUE(isEdgeGroupList({"TOP", "vertical"}));
    EXPECT_FALSE(isEdgeGroupList({"top", "F1^F2"}));
    EXPECT_FALSE(isEdgeGroupList({}));

    struct Case {
        Words groups;
        std::size_t count;
    } cases[] = {{{"top"}, 4}, {{"Bottom"}, 4}, {{"vertical"}, 4}, {{"sharp"}, 12}, {{"top", "sharp"}, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(edgesInGroups(c.groups, *doc, "fillet").size(), c.count) << c.groups[0];
    }
    EXPECT_EQ(failureOf([&] {
                  edgesInGroups({"top", "Vertical"}, *doc, "fillet");
              }),
              "fillet: no edge is top and Vertical");
    EXPECT_EQ(failureOf([&] { edgesInGroups({"top"}, *scriptDocument(), "chamfer"); }), "chamfer: no solid");

    // The 36 seams between the prism's sides are near flat; its 72 rim
    // edges are sharp.
    auto prism = faceted36Document();
    EXPECT_EQ(prism->shape()->edgeCount(), 108);
    EXPECT_EQ(edgesInGroups({"sharp"}, *prism, "fillet").size(), 72u);
}

TEST(ScriptEdgeWords, NamesAndIdsMustNameEdgesOfThisSolid) {
    auto doc = blockDocument();
    const MKShape& shape = *doc->shape();
    const std::string first = *shape.nameForEdgeId(1);
    const std::string last = *shape.nameForEdgeId(shape.edgeCount());
    EXPECT_EQ(edgesFromWords({"#1", last}, *doc, "fillet"), (std::vector<std::string>{first, last}));
    EXPECT_EQ(edgesFromWords({"#+12"}, *doc, "fillet"), std::vector<std::string>{last});

    struct Case {
        Words words;
        std::string failure;
    } cases[] = {
        {{}, "fillet needs at least one edge — `edges` lists them"},
        {{"#0"}, "fillet: #0 is not an edge id on this solid"},
        {{"#13"}, "fillet: #13 is not an edge id on this solid"},
        {{"#"}, "fillet: # is not an edge id on this solid"},
        {{"#1.5"}, "fillet: #1.5 is not an edge id on this solid"},
        {{"#99999999999999999999"}, "fillet: #99999999999999999999 is not an edge id on this solid"},
        {{"top", first}, "fillet: no edge is named top — `edges` lists them"},
    };
    for (const auto& c : cases) EXPECT_EQ(failureOf([&] { edgesFromWords(c.words, *doc, "fillet"); }), c.failure);
    EXPECT_EQ(failureOf([&] { edgesFromWords({"#1"}, *scriptDocument(), "chamfer"); }), "chamfer: no solid");
}

TEST(ScriptReadBack, MeasureFacesEdgesAndTreeReadTheBlockBack) {
    auto doc = scriptDocument();
    auto outcome = run("part\nsketch xy\nrect 0 0 40 30\nextrude 10\nmeasure\nedges\nfaces\ntree", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    ASSERT_EQ(outcome.answers.size(), 5u);
    EXPECT_EQ(outcome.answers[1].rfind("volume 12000.000 mm³ · 40.000 × 30.000 × 10.000 mm · 6 faces", 0), 0u)
        << outcome.answers[1];

    const auto edgeLines = linesOf(outcome.answers[2]);
    EXPECT_EQ(edgeLines.size(), 12u);
    const std::regex edgeLine(
        R"([^ ]+\^[^ ]+ · line · length (40|30|10)\.00 · centre -?\d+\.\d\d -?\d+\.\d\d -?\d+\.\d\d)");
    for (const auto& line : edgeLines) EXPECT_TRUE(std::regex_match(line, edgeLine)) << line;

    const auto faceLines = linesOf(outcome.answers[3]);
    EXPECT_EQ(faceLines.size(), 6u);
    EXPECT_NE(std::find_if(faceLines.begin(), faceLines.end(),
                           [](const std::string& line) {
                               return line.find(" · area 1200.0 · normal 0.00 0.00 1.00 · centre 20.00 15.00 10.00") !=
                                      std::string::npos;
                           }),
              faceLines.end())
        << outcome.answers[3];

    EXPECT_EQ(outcome.answers[4],
              "  1 Sketch sketch=1\n  2 Extrude 10 sketch=1\n"
              "  sketch 1: 4 lines · 0 arcs · 0 circles · 4 points · 0 construction · plane datum");
}

TEST(ScriptReadBack, MeasureNamesTheSlowestStepsAndEdgesFiltersByName) {
    auto doc = blockDocument();
    doc->rebuildState.lastStepSeconds.set({{1, 0.004}, {2, 0.25}, {7, 0.01}, {9, 0.002}});
    auto answer = solid::measure(doc.get(), {});
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->find(" · 6 faces · slowest: Extrude 10 250 ms, 7 10 ms, Sketch 4 ms"), std::string::npos)
        << *answer;

    const std::string name = *doc->shape()->nameForEdgeId(3);
    auto matched = solid::edges(doc.get(), {name, "ignored"});
    ASSERT_TRUE(matched);
    EXPECT_EQ(matched->rfind(name + " · line · ", 0), 0u);
    EXPECT_EQ(solid::edges(doc.get(), {"nothing-like-this"}), "no edges match nothing-like-this");

    auto empty = scriptDocument();
    EXPECT_EQ(failureOf([&] { solid::measure(empty.get(), {}); }), "measure: no solid");
    EXPECT_EQ(failureOf([&] { solid::faces(empty.get(), {}); }), "faces: no solid");
    EXPECT_EQ(failureOf([&] { solid::edges(empty.get(), {}); }), "edges: no solid");
}

TEST(ScriptReadBack, FacesListsOnlyFlatFacesAndEdgesTellsArcsFromLines) {
    auto doc = scriptDocument();
    ASSERT_FALSE(run("part\nsketch xy\ncircle 0 0 5\nextrude 3", doc.get()).failure);
    const auto faceLines = linesOf(*solid::faces(doc.get(), {}));
    EXPECT_EQ(faceLines.size(), 2u);  // the caps, not the side
    const auto edgeLines = linesOf(*solid::edges(doc.get(), {}));
    for (const auto& line : edgeLines) {
        const bool known = line.find(" · arc · ") != std::string::npos || line.find(" · line · ") != std::string::npos;
        EXPECT_TRUE(known) << line;
    }
    // Each rim is two half circles.
    EXPECT_EQ(std::count_if(edgeLines.begin(), edgeLines.end(),
                            [](const auto& line) { return line.find(" · arc · length 15.71") != std::string::npos; }),
              4);
}

TEST(ScriptReadBack, TreeAnswersEmptyForAnEmptyPartAndCountsConstruction) {
    auto doc = scriptDocument();
    auto outcome = run("part\ntree", doc.get());
    EXPECT_EQ(outcomeReport(outcome), "\nSCRIPT OK\n");

    ASSERT_FALSE(run("sketch xz 3\nline 0 0 5 0\ncircle 0 0 2", doc.get()).failure);
    auto& sketch = *doc->part().sketches.get()[0];
    sketch.lines.edit([](auto& lines) { lines[0].isConstruction = true; });
    doc->part().features.edit([](auto& features) { features[0].suppressed = true; });
    EXPECT_EQ(solid::tree(doc.get(), {}),
              "  1 Sketch sketch=1 suppressed\n"
              "  sketch 1: 1 lines · 0 arcs · 1 circles · 3 points · 1 construction · plane datum");
}

TEST(ScriptBodyFeatures, MirrorAndSplitAppendTheirFeatureAndAnswerLumpsAndVolume) {
    auto doc = blockDocument();
    auto outcome = run("mirror X 50 copy", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    const Feature mirrored = doc->part().features.get().back();
    EXPECT_EQ(mirrored.kind, Feature::Kind::mirrorBody);
    EXPECT_EQ(mirrored.moveAxis, 0);
    EXPECT_EQ(mirrored.value, 50);
    EXPECT_EQ(mirrored.op, MKBooleanOp::none);
    EXPECT_EQ(mirrored.id, 3);
    // The copy stands alone in place of the original.
    EXPECT_EQ(outcome.answers[0], "Mirror body across YZ +50, copy only · 1 lump(s) · volume 12000.0 mm³");
    double min[3], max[3];
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(doc->shape(), min, max));
    EXPECT_NEAR(min[0], 60, 1e-6);

    doc = blockDocument();
    outcome = run("mirror y nowhere", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers[0], "Mirror body across XZ · 1 lump(s) · volume 24000.0 mm³");
    EXPECT_EQ(doc->part().features.get().back().value, 0);
    EXPECT_EQ(doc->part().features.get().back().op, MKBooleanOp::join);

    for (const auto& [keep, stored, volume] :
         {std::tuple{"+", 1, 6000.0}, {"-", -1, 6000.0}, {"both", 0, 12000.0}, {"", 0, 12000.0}}) {
        doc = blockDocument();
        outcome = run(std::string("split x 20 ") + keep, doc.get());
        ASSERT_FALSE(outcome.failure) << *outcome.failure;
        const Feature& cut = doc->part().features.get().back();
        EXPECT_EQ(cut.kind, Feature::Kind::splitBody);
        EXPECT_EQ(cut.splitKeep, stored) << keep;
        EXPECT_EQ(outcome.answers[0].rfind(cut.displayName() + " · ", 0), 0u) << outcome.answers[0];
        EXPECT_NE(outcome.answers[0].find(cformat("volume %.1f mm³", volume)), std::string::npos) << outcome.answers[0];
    }

    auto empty = scriptDocument();
    EXPECT_EQ(run("mirror z", empty.get()).failure, "mirror: Nothing to mirror yet");
    EXPECT_EQ(run("split z 1", empty.get()).failure, "split: Nothing to split yet");
    EXPECT_TRUE(empty->part().features->empty());
}

// Sentences of commands refused while their words are read, before the
// document is touched.
TEST(ScriptSolidWords, BadWordsFailBeforeAnythingChanges) {
    struct Case {
        const char* line;
        const char* failure;
    } cases[] = {
        {"shell", "shell needs a thickness"},
        {"shell 0", "shell needs a thickness above zero"},
        {"shell inf", "inf is not a number"},
        {"shell 2 nowhere", "shell: no face nowhere — names from `faces`, or top bottom front back left right"},
        {"taper", "taper needs an angle"},
        {"taper 60 front", "taper: an angle between 0 and 60 degrees"},
        {"taper -60 front", "taper: an angle between 0 and 60 degrees"},
        {"taper nan front", "taper: an angle between 0 and 60 degrees"},
        {"taper 0 front", "taper: an angle between 0 and 60 degrees"},
        {"taper 5", "taper: name the faces to draft"},
        {"taper 5 front at", "taper: no face at — names from `faces`, or top bottom front back left right"},
        {"taper 5 at 3", "taper: name the faces to draft"},
        {"dome", "dome needs a height — negative for a dish"},
        {"dome 0", "dome needs a height above or below zero"},
        {"dome 2 somewhere", "dome: no face is named somewhere — `faces` lists them"},
        {"fillet", "fillet needs a radius"},
        {"fillet -1", "fillet needs a radius above zero"},
        {"fillet 2 top vertical", "fillet: no edge is top and vertical"},
        {"fillet 2 #0", "fillet: #0 is not an edge id on this solid"},
        {"chamfer", "chamfer needs a distance"},
        {"chamfer 0", "chamfer needs a distance above zero"},
        {"chamfer 1 nope", "chamfer: no edge is named nope — `edges` lists them"},
        {"mirror", "mirror needs x, y or z"},
        {"mirror w", "mirror needs x, y or z"},
        {"mirror x inf", "inf is not a number"},
        {"split x", "split needs x, y or z and an offset"},
        {"split x here", "split needs x, y or z and an offset"},
        {"rib", "rib needs a thickness"},
        {"rib thick", "rib needs a thickness"},
        {"channel", "channel needs a width and a depth, or cradle/snap and a cable's diameter"},
        {"channel bend 3", "channel needs 2 numbers, got 0"},
        {"channel 4 bend", "channel: bend needs a radius"},
        {"channel 4 deep", "channel: deep is not a number"},
        {"channel snap", "channel snap needs the cable's diameter"},
        {"channel cradle", "channel cradle needs the cable's diameter"},
        {"strength x", "x is not a number"},
        {"strength inf", "inf is not a number"},
        {"strength 50 sideways",
         "strength: sideways is not an axis (x y z), a direction (up side end) or a material (al6061, al7075, "
         "steel, ss304, brass, copper, ti64, abs, pla, petg, nylon, pom, pc)"},
    };
    for (const auto& c : cases) {
        auto doc = blockDocument();
        const auto features = doc->part().features.get();
        auto outcome = run(c.line, doc.get());
        EXPECT_EQ(outcome.failure, c.failure) << c.line;
        EXPECT_EQ(doc->part().features.get(), features) << c.line;
    }

    auto empty = scriptDocument();
    for (const auto& [line, failure] : {std::pair{"dome 2", "dome: no solid"},
                                        {"taper 5 front", "taper: no solid"},
                                        {"shell 2 top", "shell: no solid"},
                                        {"chamfer 1", "chamfer: the solid has no named edges"},
                                        {"printcheck", "printcheck: no solid"}}) {
        EXPECT_EQ(run(line, empty.get()).failure, failure) << line;
    }
}

TEST(ScriptBodies, ListHideShowAndNameTheBodiesOfTwoBlocks) {
    auto single = blockDocument();
    EXPECT_EQ(run("bodies", single.get()).answers.back(), "one body");
    EXPECT_EQ(run("bodies", scriptDocument().get()).answers.back(), "one body");

    auto doc = scriptDocument();
    ASSERT_FALSE(run("part\nsketch xy\nrect 0 0 20 20\nrect 40 0 60 20\nextrude 10\n", doc.get()).failure);
    EXPECT_EQ(run("bodies", doc.get()).answers.back(),
              "1 Body 1 · 4000.0 mm³ · 6 faces\n2 Body 2 · 4000.0 mm³ · 6 faces\n12 faces drawn");
    EXPECT_EQ(run("hidebody 2", doc.get()).answers.back(), "body 2 hidden · 6 faces drawn");
    EXPECT_EQ(run("bodies", doc.get()).answers.back(),
              "1 Body 1 · 4000.0 mm³ · 6 faces\n2 Body 2 · 4000.0 mm³ · 6 faces · hidden\n6 faces drawn");
    const auto steps = doc->history.undoStack->size();
    EXPECT_EQ(run("showbody", doc.get()).answers.back(), "12 faces drawn");
    EXPECT_EQ(run("showbody all", doc.get()).answers.back(), "12 faces drawn");
    EXPECT_EQ(doc->history.undoStack->size(), steps + 1) << "nothing hidden, no step";
    EXPECT_EQ(run("namebody 1 Lid  Top", doc.get()).answers.back(), "body 1 is Lid Top");
    EXPECT_EQ(run("namebody 1 Body 1", doc.get()).answers.back(), "body 1 is Body 1");

    for (const auto& [line, failure] : {std::pair{"hidebody", "hidebody: no body "},
                                        {"hidebody 0", "hidebody: no body 0"},
                                        {"hidebody -1", "hidebody: no body -1"},
                                        {"hidebody 1.5", "hidebody: no body 1.5"},
                                        {"hidebody 3", "hidebody: no body 3"},
                                        {"showbody x", "showbody: no body x"},
                                        {"namebody 1", "namebody: namebody n name"},
                                        {"namebody 9 Lid", "namebody: namebody n name"}}) {
        EXPECT_EQ(run(line, doc.get()).failure, failure) << line;
    }
}

TEST(ScriptBodies, ColourPaintsTheBodyOfANamedOrNearestFace) {
    auto doc = scriptDocument();
    ASSERT_FALSE(run("part\nsketch xy\nrect 0 0 20 20\nrect 40 0 60 20\nextrude 10\n", doc.get()).failure);
    const auto& names = doc->bodyStructure()->faceNames;
    const std::string face = names[static_cast<std::size_t>(doc->bodyStructure()->lumps[1].faceIds[0] - 1)];
    for (const char* word : {"red", "RED", "c8102e"}) {
        EXPECT_EQ(run(std::string("colour ") + word + " " + face, doc.get()).answers.back(),
                  face + "'s body #C8102E · 1 painted · 6 faces tinted")
            << word;
    }
    EXPECT_EQ(run("colour none " + face, doc.get()).answers.back(), face + "'s body unpainted · 0 painted · 0 faces tinted");

    // A point picks the named face whose centre is nearest: here on the first block.
    const auto answer = run("colour blue 10 10 10", doc.get()).answers.back();
    EXPECT_NE(answer.find("'s body #0057B8 · 1 painted · 6 faces tinted"), std::string::npos) << answer;
    EXPECT_EQ(doc->bodyRows()[0].colour, "#0057B8");

    for (const auto& [line, failure] : {std::pair{"colour", "colour: which colour?"},
                                        {"colour mauve top", "colour: mauve is not a colour"},
                                        {"colour red", "colour: name a face, or a point near one"},
                                        {"colour red 1 y 3", "colour: y is not a number"},
                                        {"colour red no|face", "colour: Pick a face on the body to colour"}}) {
        EXPECT_EQ(run(line, doc.get()).failure, failure) << line;
    }
    EXPECT_EQ(run("colour red top", scriptDocument().get()).failure, "colour: no solid");
}

TEST(ScriptPrintCheck, AnswersTheSummaryThenOneLineAFindingAndKeepsTheThresholds) {
    auto doc = scriptDocument();
    ASSERT_FALSE(run("part\nsketch xy\nrect 0 0 20 20\nextrude 10\n", doc.get()).failure);
    auto clean = run("printcheck 50 0.8", doc.get());
    ASSERT_FALSE(clean.failure) << *clean.failure;
    ASSERT_EQ(clean.answers.size(), 1u);
    EXPECT_EQ(clean.answers[0], "Print check \u2014 nothing overhangs past 50\u00b0 and no wall is under 0.8");
    EXPECT_EQ(doc->printing.printCheckOverhang.get(), 50);
    EXPECT_EQ(doc->printing.printCheckWall.get(), 0.8);
    EXPECT_TRUE(doc->printing.showsPrintCheck.get());

    // A word that is not a number keeps the stored value. Under a 25 mm
    // minimum every face is thin, the 10 mm between top and bottom the
    // thinnest; the bottom lies on the bed, so it is no overhang.
    auto thin = run("printcheck steep 25", doc.get());
    ASSERT_FALSE(thin.failure) << *thin.failure;
    EXPECT_EQ(doc->printing.printCheckOverhang.get(), 50);
    ASSERT_EQ(thin.answers.size(), 1u);
    const std::string& lines = thin.answers[0];
    EXPECT_TRUE(lines.starts_with("Print check \u2014 6 walls under 25 (thinnest 10.00) \u2014 orange")) << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 6) << lines;
    EXPECT_NE(lines.find(" wall 10.00\n"), std::string::npos) << lines;
}

MKProjectedEdge projected(std::int32_t kind, std::int32_t edgeClass) {
    MKProjectedEdge edge{};
    edge.kind = kind;
    edge.edgeClass = edgeClass;
    return edge;
}

TEST(ScriptProjection, EachProjectedEdgeBecomesOneLine) {
    std::vector<MKProjectedEdge> edges;
    auto line = projected(MKProjectedEdge::line, MKProjectedEdge::sharp);
    line.x1 = 1, line.y1 = 2, line.x2 = 3.456, line.y2 = -4, line.sourceEdgeId = 5, line.facing = 0.5;
    edges.push_back(line);
    auto arc = projected(MKProjectedEdge::circle, MKProjectedEdge::smooth);
    arc.hidden = 1, arc.cx = 10, arc.cy = 20, arc.r = 5, arc.a0 = 0, arc.a1 = M_PI / 2, arc.sourceEdgeId = 6;
    edges.push_back(arc);
    auto ellipse = projected(MKProjectedEdge::ellipse, MKProjectedEdge::outline);
    ellipse.full = 1, ellipse.r = 4, ellipse.minor = 2, ellipse.a1 = 2 * M_PI, ellipse.facing = 1;
    edges.push_back(ellipse);
    auto iso = projected(MKProjectedEdge::polyline, 3);
    iso.x2 = 1, iso.sourceEdgeId = 7;
    edges.push_back(iso);

    MKTypedProjection projection;
    projection.edges.resize(edges.size() * sizeof(MKProjectedEdge));
    std::memcpy(projection.edges.data(), edges.data(), projection.edges.size());
    projection.edgeNames = {{5, "A^B"}, {6, "B^C"}};

    EXPECT_EQ(projectionEdgeLines(projection),
              "line sharp visible (1.00,2.00)→(3.46,-4.00) A^B facing 0.50\n"
              "arc smooth hidden c(10.00,20.00) r5.00  0°→90° B^C facing 0.00\n"
              "ellipse outline visible full c(0.00,0.00) r4.00 minor 2.00 0°→360° outline facing 1.00\n"
              "polyline iso visible (0.00,0.00)→(1.00,0.00) ? facing 0.00");
    EXPECT_EQ(projectionEdgeLines(MKTypedProjection{}), "");
}

TEST(ScriptProjection, TheDirectionWordPicksThePlaneAndTheSolidIsProjectedOntoIt) {
    auto doc = blockDocument();
    std::vector<std::string> asked;
    ViewPlaneOf planes = [&](std::string_view direction) -> std::optional<MKPlane> {
        asked.emplace_back(direction);
        MKPlane plane;  // seen from above
        return plane;
    };
    auto answer = projectionEdges(doc.get(), {"top"}, planes);
    ASSERT_TRUE(answer);
    const auto lines = linesOf(*answer);
    EXPECT_GE(lines.size(), 4u);
    for (const auto& l : lines) EXPECT_TRUE(l.starts_with("line ")) << l;
    for (const char* word : {"TOP", "iso", "sideways"}) projectionEdges(doc.get(), {word}, planes);
    projectionEdges(doc.get(), {}, planes);
    EXPECT_EQ(asked, (std::vector<std::string>{"top", "isometric", "isometric", "isometric", "isometric"}));

    EXPECT_EQ(failureOf([&] { projectionEdges(scriptDocument().get(), {}, planes); }), "edges needs a solid");
    EXPECT_EQ(failureOf([&] { projectionEdges(doc.get(), {"top"}, ViewPlaneOf{}); }), notAvailableColon("edges"));
    // With no plane handed in, the sheets' named view planes are used.
    auto seenFromAbove = solid::projectionEdges(doc.get(), {"top"});
    ASSERT_TRUE(seenFromAbove);
    EXPECT_EQ(linesOf(*seenFromAbove).size(), lines.size());
    // No script line reaches the projection: "edges" is the solid's edge list.
    EXPECT_EQ(commandNamed("edges")->handler, &solid::edges);
}

}  // namespace
}  // namespace morvo::ScriptRunner

namespace morvo::ScriptRunner {
namespace {

std::string answerOf(Document& doc, const std::string& line) {
    auto outcome = run(line, &doc);
    return outcome.failure ? "FAILED: " + *outcome.failure : outcome.answers.at(0);
}

TEST(ScriptDressUps, ShellTaperAndDomeAnswerWhatTheyBuilt) {
    auto doc = blockDocument();
    const std::string closed = answerOf(*doc, "shell 2");
    EXPECT_EQ(closed.rfind("shelled 2 · none open · volume ", 0), 0u) << closed;
    EXPECT_EQ(doc->part().features.get().back().kind, Feature::Kind::shell);
    EXPECT_TRUE(doc->part().features.get().back().faceNames.empty());

    doc = blockDocument();
    EXPECT_EQ(answerOf(*doc, "shell 2 Top"), "shelled 2 · 1 face open · volume 4512.0 mm³ · 11 faces");

    doc = blockDocument();
    const std::string tapered = answerOf(*doc, "taper -5 front left at 10");
    EXPECT_EQ(tapered.rfind("tapered 2 faces -5° · volume ", 0), 0u) << tapered;
    EXPECT_EQ(doc->part().features.get().back().draftNeutralZ, 10);

    doc = blockDocument();
    const std::string top = facesFromWords({"top"}, *doc, "dome")[0];
    const std::string domed = answerOf(*doc, "dome 3");
    EXPECT_EQ(domed.rfind("domed on " + top + " · +", 0), 0u) << domed;
    // A radius word before or after the face word is the same command.
    for (const std::string& line : {"dome -2 4 " + top, "dome -2 " + top + " 4"}) {
        doc = blockDocument();
        const std::string dished = answerOf(*doc, line);
        EXPECT_EQ(dished.rfind("dished on " + top + " · -", 0), 0u) << dished;
        EXPECT_EQ(doc->part().features.get().back().domeRadius, 4);
    }
}

TEST(ScriptDressUps, FilletAndChamferPickTheirEdgesAndSayHowMany) {
    auto doc = blockDocument();
    const std::regex all(R"(filleted all r1 · 26 faces · \d+ ms)");
    const std::string filleted = answerOf(*doc, "fillet 1");
    EXPECT_TRUE(std::regex_match(filleted, all)) << filleted;
    EXPECT_TRUE(doc->part().features.get().back().edgeNames.empty());

    doc = blockDocument();
    const std::string topEdges = answerOf(*doc, "fillet 1.5 TOP");
    EXPECT_EQ(topEdges.rfind("filleted 4 edges r1.5 · 10 faces · ", 0), 0u) << topEdges;
    doc = blockDocument();
    const std::string one = answerOf(*doc, "fillet 1 #1");
    EXPECT_EQ(one.rfind("filleted 1 edge r1 · 7 faces · ", 0), 0u) << one;

    // The prism's side seams are left out and counted.
    doc = faceted36Document();
    const std::string sharp = answerOf(*doc, "fillet 0.5");
    EXPECT_NE(sharp.find("filleted every sharp edge (72) r0.5 · "), std::string::npos) << sharp;
    EXPECT_TRUE(sharp.ends_with(" · 36 seams between a curve's segments left as they are")) << sharp;

    doc = blockDocument();
    EXPECT_EQ(answerOf(*doc, "chamfer 1 top"), "chamfered: 10 faces");
    EXPECT_EQ(doc->part().features.get().back().edgeNames.size(), 4u);
    doc = blockDocument();
    EXPECT_EQ(answerOf(*doc, "chamfer 1"), "chamfered: 26 faces");
    EXPECT_EQ(doc->part().features.get().back().edgeNames.size(), 12u);
}

TEST(ScriptSketchRows, PresspullExtrudesTheSketchAndLoftCountsItsSections) {
    auto doc = scriptDocument();
    auto outcome = run("part\nsketch xy\nrect 0 0 10 10\npresspull", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    // The end cap's height is the value left in hand.
    EXPECT_EQ(outcome.answers,
              std::vector<std::string>{"pressed · 1 extrude · mode modeling · 1000.0 mm³ · grip Height 10"});

    EXPECT_EQ(run("loft sideways", doc.get()).failure, "loft: sideways is not smooth, ruled, cut or join");
    outcome = run("part\nsketch xy\nrect 0 0 10 10\nloft smooth", doc.get());
    EXPECT_EQ(outcome.failure, "loft needs two or more sketches no feature has used — got 1");
    outcome = run("sketch xy 10\ncircle 5 5 3\nloft", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_TRUE(outcome.answers.back().starts_with("lofted 2 sections: ")) << outcome.answers.back();
}

TEST(ScriptSketchRows, LoftRibAndChannelAddTheirFeatures) {
    auto doc = scriptDocument();
    auto outcome = run("part\nsketch xy\nrect 0 0 20 20\nsketch xy 30\nrect 0 0 10 10\nloft", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    ASSERT_FALSE(outcome.answers.empty());
    EXPECT_TRUE(outcome.answers.back().starts_with("lofted 2 sections: ")) << outcome.answers.back();
    const Feature& loft = doc->part().features.get().back();
    EXPECT_EQ(loft.kind, Feature::Kind::loft);
    EXPECT_EQ(loft.sketchId, 1);
    EXPECT_EQ(loft.secondSketchId, 2);

    // A rib along an open line across the top of a block; a channel along
    // another.
    doc = scriptDocument();
    outcome = run("part\nsketch xy\nrect 0 0 40 40\nextrude 10\nsketch xy\nrect 0 0 5 40\nextrude 30\nsketch xz -20\nline 5 25 30 10\nrib 2", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(doc->part().features.get().back().kind, Feature::Kind::rib);
    EXPECT_NE(outcome.answers.back().find(" · build "), std::string::npos) << outcome.answers.back();
    // The row hands the channel to the document, whatever the replay then
    // makes of its section.
    outcome = run("sketch xy 10\nline 15 20 35 20\nchannel 4 2", doc.get());
    EXPECT_NE(outcome.failure, notAvailableColon("channel"));
    const Feature& channel = doc->part().features.get().back();
    EXPECT_EQ(channel.kind, Feature::Kind::channel);
    EXPECT_EQ(channel.channelProfile, ChannelProfile::groove);
    EXPECT_EQ(channel.channelWidth, 4);
    EXPECT_EQ(channel.value, 2);
}

}  // namespace
}  // namespace morvo::ScriptRunner

namespace morvo::ScriptRunner {
namespace {

TEST(ScriptStrength, ReadsTheBarAsABeamAndAnswersTheSummaryThenTheNotes) {
    auto doc = scriptDocument();
    ASSERT_FALSE(run("part\nsketch xy\nrect 0 0 100 10\nextrude 20\n", doc.get()).failure);
    auto up = run("strength 50 x up pla", doc.get());
    ASSERT_FALSE(up.failure) << *up.failure;
    ASSERT_EQ(up.answers.size(), 1u);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start <= up.answers[0].size(); start = end + 1) {
        end = up.answers[0].find('\n', start);
        if (end == std::string::npos) end = up.answers[0].size();
        lines.push_back(up.answers[0].substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "loaded up or down by 50 N · worst at 0.50 · 200.0 mm² · Z 667 mm³ · σ 7.5 MPa · PLA yields at 50 · "
              "safety ×6.70");
    EXPECT_TRUE(lines[1].starts_with("  · Stress concentrations are not in this"));
    EXPECT_TRUE(lines[2].starts_with("  · Read as SOLID."));
    EXPECT_TRUE(lines[3].starts_with("  · PLA is quoted here along the layers."));

    // Sideways the 10 mm way the stress doubles; along the axis it is F ÷ A.
    auto side = run("strength 50 x side", doc.get());
    ASSERT_FALSE(side.failure);
    EXPECT_NE(side.answers[0].find("loaded sideways by 50 N · worst at 0.50 · 200.0 mm² · Z 333 mm³ · σ 14.9 MPa"),
              std::string::npos)
        << side.answers[0];
    auto end = run("strength 50 x end", doc.get());
    ASSERT_FALSE(end.failure);
    EXPECT_NE(end.answers[0].find("loaded end on by 50 N · "), std::string::npos);
    EXPECT_NE(end.answers[0].find("safety ×200.00"), std::string::npos) << end.answers[0];

    // Read as printed the same bar is under more stress; the note says how it was read.
    auto printed = run("strength 50 x up printed=0.3", doc.get());
    ASSERT_FALSE(printed.failure);
    EXPECT_NE(printed.answers[0].find("Read as printed: a 0.84 skin round 30% infill"), std::string::npos);
    EXPECT_EQ(printed.answers[0].find("Read as SOLID"), std::string::npos);

    auto empty = scriptDocument();
    ASSERT_FALSE(run("part", empty.get()).failure);
    EXPECT_EQ(run("strength", empty.get()).failure.value_or(""), "There is no solid to load");
}

}  // namespace
}  // namespace morvo::ScriptRunner

namespace morvo::ScriptRunner {
namespace {

std::vector<std::string> answerLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(DrawingCommand, LaysTheSetOutOnceAndListsTheViews) {
    auto doc = scriptDocument();
    auto outcome = run("part\nsketch xy\nrect 0 0 30 20\nextrude 10\ndrawing\ndrawing", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    ASSERT_GE(outcome.answers.size(), 2u);
    const std::vector<std::string> drawn(outcome.answers.end() - 2, outcome.answers.end());
    for (const std::string& answer : drawn) {
        const auto lines = answerLines(answer);
        ASSERT_EQ(lines.size(), 5u) << answer;
        EXPECT_EQ(lines[0], "sheet ANSI B \u00B7 4 views");
        for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_EQ(lines[k].rfind("  view ", 0), 0u) << lines[k];
        EXPECT_NE(lines[1].find("front"), std::string::npos) << lines[1];
        EXPECT_NE(lines[1].find(" centre ("), std::string::npos) << lines[1];
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_TRUE(doc->hasStandardViewSet());
}

TEST(DrawingCommand, RefusesWithoutASolidAndLeavesAutoForLater) {
    struct Case {
        const char* script;
        std::string failure;
    } cases[] = {
        {"part\ndrawing", "drawing: no solid to draw"},
        {"part\ndrawing auto", "drawing: no solid to draw"},
        {"part\nsketch xy\nrect 0 0 30 20\nextrude 10\ndrawing auto", notAvailableColon("drawing auto")},
    };
    for (const Case& c : cases) {
        auto doc = scriptDocument();
        auto outcome = run(c.script, doc.get());
        EXPECT_EQ(outcome.failure.value_or("(none)"), c.failure) << c.script;
        EXPECT_FALSE(doc->hasSheetViews()) << c.script;
    }
}

}  // namespace
}  // namespace morvo::ScriptRunner
