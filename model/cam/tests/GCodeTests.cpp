#include "model/cam/GCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "model/cam/HoleToolpaths.h"
#include "platform/files/Files.h"

namespace morvo {
namespace {
namespace fs = std::filesystem;
using Kind = Toolpath::Move::Kind;

const Post& grbl() { return Post::builtIns()[0]; }
const Post& linuxcnc() { return Post::builtIns()[1]; }
Post inchPost() {
    Post post = linuxcnc();
    post.id = "inch";
    post.name = "Inch";
    post.inches = true;
    return post;
}

// 100 × 60 × 20 stock, top at Z 20, zero at the top front left (0, 0, 20).
CAMStock stock() { return CAMStock{{0, 0, 0}, {100, 60, 20}, CAMOrigin::topFrontLeft}; }

CAMTool endmill(int id, std::string name = "6 mm endmill") {
    CAMTool t;
    t.id = id;
    t.name = std::move(name);
    t.diameter = 6;
    t.length = 20;
    t.rpm = 12000;
    t.feed = 800;
    t.plunge = 200;
    return t;
}

GCode::ToolLookup tools(std::vector<CAMTool> known) {
    return [known](int id) -> std::optional<CAMTool> {
        for (const auto& t : known)
            if (t.id == id) return t;
        return std::nullopt;
    };
}

Toolpath::Move move(Kind kind, MKVec3 to, std::optional<double> feed = std::nullopt,
                    std::optional<MKVec3> centre = std::nullopt) {
    Toolpath::Move m;
    m.kind = kind;
    m.to = to;
    m.feed = feed;
    m.centre = centre;
    return m;
}

Toolpath contour(int toolId = 7) {
    Toolpath p;
    p.toolId = toolId;
    p.toolDiameter = 6;
    p.start = {10, 10, 17};
    p.moves = {move(Kind::feed, {10, 10, 15}, 200), move(Kind::feed, {30, 10, 15}, 800),
               move(Kind::arcCCW, {40, 20, 15}, 800, MKVec3{30, 20, 15}), move(Kind::feed, {40, 40, 15}, 800),
               move(Kind::rapid, {40, 40, 25})};
    return p;
}

Toolpath drilling() {
    DrillHole a, b;
    a.centre = {20, 20, 20};
    b.centre = {60, 30, 20};
    for (DrillHole* h : {&a, &b}) {
        h->diameter = 5;
        h->depth = 8;
        h->retract = 3;
    }
    Toolpath p = drillToolpath({a, b}, std::nullopt, false, 3, 2, false, 150, 0);
    p.toolDiameter = 5;
    return p;
}

Toolpath bore() {
    DrillHole hole;
    hole.centre = {50, 30, 20};
    hole.diameter = 14;
    hole.depth = 6;
    hole.retract = 3;
    return boreToolpath({hole}, 7, 3, 3, 0.4, 2, 600, 200);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (auto at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return out;
}

int count(const std::vector<std::string>& all, const std::string& prefix) {
    int n = 0;
    for (const auto& l : all) n += l.starts_with(prefix);
    return n;
}

// Every program a test posts also passes the independent checker.
void expectSane(const std::string& text) {
    const fs::path file = fs::temp_directory_path() / ("gcode-check-" + std::to_string(::getpid()) + ".nc");
    writeFileAtomically(file, text);
    const std::string command = "python3 tests/check_gcode.py '" + file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << text;
    fs::remove(file);
}

std::string post(const std::vector<GCode::Item>& items, const Post& p,
                 const GCode::ToolLookup& lookup = tools({endmill(7)}), const std::string& name = "part") {
    std::string text = GCode::program(items, stock(), p, lookup, name, 1772373909, std::nullopt, 24000.0);
    expectSane(text);
    return text;
}

TEST(GCodeWriter, ManualStopAloneGivesHeaderStopAndFooter) {
    CAMParameters stop;
    stop.manualKind = "stop";
    EXPECT_EQ(post({stop}, grbl()),
              "G21 G90 G17 G94 G40 G49 G80\n(Morvo.Co — part — 2026-03-01T14:05:09Z)\nM0\nM5\nM30\n");
    CAMParameters comment;
    comment.note = "check (vise)\nthen\rgo";
    EXPECT_EQ(GCode::manualLine(comment, grbl()), "(check vise then go)");
    CAMParameters dwell;
    dwell.manualKind = "dwell";
    dwell.dwell = 1.5;
    EXPECT_EQ(GCode::manualLine(dwell, grbl()), "G4 P1.5");
    CAMParameters raw;
    raw.manualKind = "raw";
    raw.note = "M8 (coolant)";
    EXPECT_EQ(GCode::manualLine(raw, grbl()), "M8 (coolant)");
}

TEST(GCodeWriter, ApproachGoesToTheSafeHeightThenDown) {
    Toolpath below = contour();
    const auto text = lines(post({below}, grbl()));
    // Tool change: M5, T7 M6, (tool: …), S… M3, then the approach.
    ASSERT_GT(text.size(), 10u);
    EXPECT_EQ(text[3], "T7 M6");
    EXPECT_EQ(text[4], "(tool: 6 mm endmill)");
    EXPECT_TRUE(text[5].starts_with("S")) << text[5];
    EXPECT_EQ(text[6], "G0 Z2");
    EXPECT_EQ(text[7], "G0 X10 Y10");
    EXPECT_EQ(text[8], "G0 Z-3");
    EXPECT_EQ(text[9], "G1 X10 Y10 Z-5 F200");
    EXPECT_EQ(text[11], "G3 X40 Y20 Z-5 I0 J10 F800");

    Toolpath above = contour();
    above.start = {10, 10, 30};
    const auto high = lines(post({above}, grbl()));
    EXPECT_EQ(high[6], "G0 Z10");
    EXPECT_EQ(high[7], "G0 X10 Y10");
    EXPECT_TRUE(high[8].starts_with("G1 ")) << high[8];
}

TEST(GCodeWriter, InchesScaleLengthsAndFeedsAndSwitchTheHeader) {
    Post inch = grbl();
    inch.inches = true;
    Toolpath p;
    p.toolId = 7;
    p.start = {25.4, 0, 20};
    p.moves = {move(Kind::feed, {50.8, 25.4, 20}, 254)};
    const auto text = lines(post({p}, inch));
    EXPECT_EQ(text[0], "G20 G90 G17 G94 G40 G49 G80");
    EXPECT_EQ(text.back(), "M30");
    EXPECT_NE(std::find(text.begin(), text.end(), "G1 X2 Y1 Z0 F10"), text.end());

    EXPECT_EQ(GCode::withUnits("(hello)", true), "G20\n(hello)");
    EXPECT_EQ(GCode::withUnits("G90 G21\n(x)", false), "G90 G21\n(x)");
}

TEST(GCodeWriter, ApproachKeepsWordsWithoutAnAxis) {
    Post pen = grbl();
    pen.rapid = "G0 X{x} Y{y} Z{z} F{prop:travel}";
    pen.properties = std::map<std::string, std::string>{{"travel", "3000"}};
    const auto text = lines(post({contour()}, pen));
    EXPECT_EQ(text[6], "G0 Z2 F3000");
    EXPECT_EQ(text[7], "G0 X10 Y10 F3000");
}

TEST(GCodeWriter, SlopedArcBecomesFeedsOfAtMostTenDegrees) {
    Toolpath p;
    p.toolId = 7;
    p.start = {10, 0, 20};
    p.moves = {move(Kind::arcCCW, {0, 10, 19}, 500, MKVec3{0, 0, 20})};
    const auto text = lines(post({p}, grbl()));
    EXPECT_EQ(count(text, "G3"), 0);
    EXPECT_EQ(count(text, "G1 "), 9);  // a quarter turn in 10° steps
    EXPECT_NE(std::find(text.begin(), text.end(), "G1 X0 Y10 Z-1 F500"), text.end());
}

TEST(GCodeWriter, DrillingIsCannedThroughLinuxCncAndPlainThroughGrbl) {
    const auto canned = lines(post({drilling()}, linuxcnc(), tools({})));
    EXPECT_EQ(count(canned, "G98 G81 "), 2);
    EXPECT_EQ(count(canned, "G80"), 1);
    EXPECT_NE(std::find(canned.begin(), canned.end(), "G98 G81 X20 Y20 Z-8 R3 F150"), canned.end());
    // The tool is not in the library: the operator loads a drill of its size.
    EXPECT_NE(std::find(canned.begin(), canned.end(), "(load drill ⌀5.00 — not in the tool library)"), canned.end());

    const auto plain = lines(post({drilling()}, grbl(), tools({})));
    EXPECT_EQ(count(plain, "G98"), 0);
    EXPECT_GE(count(plain, "G1 "), 2);
}

TEST(GCodeWriter, DrillChangeInsideAnOperationEndsTheCycleAndLoadsTheDrill) {
    Toolpath p = drilling();
    p.drillCuts[1].diameter = 8;
    const auto text = lines(post({p}, linuxcnc(), tools({})));
    const auto load = std::find(text.begin(), text.end(), "(load drill ⌀8.00 — not in the tool library)");
    ASSERT_NE(load, text.end());
    EXPECT_EQ(*(load - 2), "G80");
    EXPECT_EQ(*(load + 2), "S3820 M3");
    EXPECT_EQ(*(load + 3), "G0 Z3");  // the retract plane lies above the safe height
    EXPECT_EQ(*(load + 4), "G0 X60 Y30");
    EXPECT_EQ(*(load + 5), "G98 G81 X60 Y30 Z-8 R3 F150");
}

TEST(GCodeWriter, OutsideNamesStayInsideTheirComments) {
    for (const std::string name : {"end)M3(x", "line\nG1 Z-40"}) {
        const auto text = post({contour()}, grbl(), tools({endmill(7, name)}), "a)G1Z-40(b");
        for (const auto& l : lines(text))
            if (l.find("tool:") != std::string::npos || l.find("Morvo.Co") != std::string::npos)
                EXPECT_TRUE(l.starts_with("(") && l.ends_with(")") && l.find(')') == l.size() - 1) << l;
    }
}

TEST(GCodeChecks, RefusalsInOrder) {
    const auto known = tools({endmill(7)});
    Toolpath tapped = drilling();
    tapped.drillCuts[0].cycle = DrillCut::Cycle::tap(0.8);
    EXPECT_EQ(GCode::threeAxisCheck({tapped}, grbl(), known),
              "GRBL has no tapping cycle — tap by hand, or post through one that has (G84)");
    EXPECT_EQ(GCode::threeAxisCheck({tapped}, linuxcnc(), known), std::nullopt);

    Toolpath leaning = contour();
    leaning.frame = MKPlane{0, 0, 0, std::sin(5 * M_PI / 180), 0, std::cos(5 * M_PI / 180), 1, 0, 0};
    EXPECT_EQ(GCode::threeAxisCheck({leaning}, grbl(), known),
              "An operation is on a face that doesn't face up — a 3-axis program can't cut it");

    Toolpath slanted = drilling();
    slanted.drillCuts[0].down = {0.1, 0, -1};
    EXPECT_EQ(GCode::threeAxisCheck({slanted}, linuxcnc(), known),
              "A hole isn't drilled straight down — a 3-axis program can't drill it");
    slanted.drillCuts[0].down = {std::sqrt(1 - 0.9999995 * 0.9999995), 0, -0.9999995};
    EXPECT_EQ(GCode::threeAxisCheck({slanted}, linuxcnc(), known), std::nullopt);

    Toolpath toolless = contour(42);
    toolless.toolDiameter.reset();
    EXPECT_EQ(GCode::threeAxisCheck({toolless}, grbl(), known),
              "An operation has no tool — pick one from the tool library");

    Toolpath broken = contour();
    broken.moves[1].to.x = std::nan("");
    EXPECT_EQ(GCode::finiteCheck({broken}), GCode::kNotANumberSentence);
    EXPECT_EQ(GCode::finiteCheck({contour(), drilling()}), std::nullopt);
}

TEST(GCodeReader, ReadsUnitsModesCommentsAndCycles) {
    const CAMStock origin{{-50, -50, -10}, {50, 50, 0}, CAMOrigin::topCentre};
    auto one = GCode::read("G20\nG1 X1 Y2 Z-0.5 F10\n", origin);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(one[0].moves.size(), 1u);
    EXPECT_NEAR(one[0].moves[0].to.x, 25.4, 1e-9);
    EXPECT_NEAR(one[0].moves[0].to.y, 50.8, 1e-9);
    EXPECT_NEAR(one[0].moves[0].to.z, -12.7, 1e-9);
    EXPECT_NEAR(*one[0].moves[0].feed, 254, 1e-9);

    auto noted = GCode::read("G1 X5 (note) Y5 ; rest\ng1 x9\nG1 Xnan Y1e3 X0x10\nGinf X7\n", origin);
    ASSERT_EQ(noted[0].moves.size(), 2u);
    EXPECT_EQ(noted[0].moves[0].to, (MKVec3{5, 5, 0}));
    EXPECT_EQ(noted[0].moves[1].to, (MKVec3{7, 5, 0}));

    auto zs = [](const Toolpath& p) {
        std::vector<double> out;
        for (const auto& m : p.moves) out.push_back(m.to.z);
        return out;
    };
    auto peck = GCode::read("G0 X0 Y0 Z10\nG1 X0 F1\nG98 G83 X10 Y0 Z-6 R2 Q2.5 F100\n", origin);
    EXPECT_EQ(zs(peck[0]), (std::vector<double>{10, 10, 2, -0.5, 2, -3, 2, -5.5, 2, -6, 2, 10}));
    auto chip = GCode::read("G0 X0 Y0 Z10\nG1 X0 F1\nG98 G73 X10 Y0 Z-6 R2 Q2.5 F100\n", origin);
    EXPECT_EQ(zs(chip[0]), (std::vector<double>{10, 10, 2, -0.5, 0, -3, -2.5, -5.5, -5, -6, 2, 10}));
}

TEST(GCodeReader, RoundTripGivesTheSameMovesThroughEveryPost) {
    for (const Post& p : {grbl(), linuxcnc(), inchPost()}) {
        const auto known = tools({endmill(7), endmill(3, "5 mm drill")});
        const std::string text = post({contour(), drilling(), bore()}, p, known);
        const auto read = GCode::read(text, stock());
        ASSERT_EQ(read.size(), 3u) << p.name;
        EXPECT_EQ(read[0].toolId, 7);
        EXPECT_EQ(read[1].toolId, 3);
        EXPECT_EQ(read[2].operationId, 2);
        const double tolerance = (p.inches ? 25.4 : 1) * std::pow(10, -p.decimals) + 1e-9;
        auto near = [&](const MKVec3& a, const MKVec3& b) {
            return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
                   std::abs(a.z - b.z) <= tolerance;
        };
        // The contour: every move comes back where it was written.
        const Toolpath original = contour();
        EXPECT_TRUE(near(read[0].start, original.start)) << p.name;  // the approach rapids place the start
        ASSERT_EQ(read[0].moves.size(), original.moves.size()) << p.name;
        for (std::size_t i = 0; i < original.moves.size(); ++i)
            EXPECT_TRUE(near(read[0].moves[i].to, original.moves[i].to)) << p.name << " move " << i;
        // The bore's arcs and helices end where the writer left them.
        EXPECT_TRUE(near(read[2].moves.back().to, bore().moves.back().to)) << p.name;
        // The drilling reaches every hole bottom.
        for (const auto& cut : drilling().drillCuts) {
            const MKVec3 bottom{cut.centre.x, cut.centre.y, cut.centre.z - cut.depth};
            bool reached = false;
            for (const auto& m : read[1].moves) reached = reached || near(m.to, bottom);
            EXPECT_TRUE(reached) << p.name;
        }
    }
}

}  // namespace
}  // namespace morvo
