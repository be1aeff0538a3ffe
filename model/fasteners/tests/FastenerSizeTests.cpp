#include "model/fasteners/FastenerSize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvo;

namespace {

const FastenerSize& shipped(const char* name) {
    for (const auto& s : FastenerSize::shipped())
        if (s.name == name) return s;
    throw std::runtime_error(name);
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A sound size to vary, one rule at a time.
FastenerSize sound() { return {"Mine", 3, 3.6, 3.4, 2.5, 0.5, 6.8, 3.4, 6.4, {}, {}, {}}; }

}  // namespace

TEST(HoleStyle, RawStringsTitlesAndOrder) {
    const char* raw[] = {"clearance", "closeFit", "tapped", "counterbore", "countersink", "heatSet"};
    const char* titles[] = {"Clearance", "Close Fit", "Tap Drill", "Counterbore", "Countersink", "Heat-Set Insert"};
    for (size_t i = 0; i < allHoleStyles().size(); ++i) {
        HoleStyle style = allHoleStyles()[i];
        EXPECT_EQ(static_cast<size_t>(style), i);
        EXPECT_EQ(storedName(style), raw[i]);
        EXPECT_EQ(holeStyleTitle(style), titles[i]);
        EXPECT_EQ(holeStyleNamed(raw[i]), style);
    }
    EXPECT_FALSE(holeStyleNamed("Clearance"));
    EXPECT_FALSE(holeStyleNamed(""));
}

TEST(FastenerSize, ShipsEightMetricThenEightInchSizes) {
    const auto& all = FastenerSize::shipped();
    ASSERT_EQ(all.size(), 16u);
    const char* names[] = {"M2",    "M2.5",  "M3",    "M4",     "M5",     "M6",     "M8",      "M10",
                           "#4-40", "#6-32", "#8-32", "#10-24", "#10-32", "1/4-20", "5/16-18", "3/8-16"};
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].name, names[i]);
    EXPECT_EQ(FastenerSize::metric().size(), 8u);
    EXPECT_EQ(FastenerSize::inch().front().name, "#4-40");

    EXPECT_EQ(shipped("M3"), (FastenerSize{"M3", 3, 3.4, 3.2, 2.5, 0.5, 6.5, 3.4, 6, {}, {}, {}}));
    EXPECT_EQ(shipped("M10").cskAngle(), 90);

    // Inch lengths are the table's inches times 25.4 in double arithmetic.
    const auto& n4 = shipped("#4-40");
    EXPECT_EQ(n4.thread, 0.112 * 25.4);
    EXPECT_NEAR(n4.thread, 2.8448, 1e-12);
    EXPECT_EQ(n4.pitch, 25.4 / 40);
    EXPECT_EQ(n4.cboreDepth, 0.1276 * 25.4);
    EXPECT_EQ(n4.cskAngleStored, 82.0);
    EXPECT_FALSE(n4.insertDiameterStored);
    EXPECT_EQ(shipped("3/8-16").cskDiameter, 0.762 * 25.4);

    // #10-24 and #10-32 differ only in tap drill and pitch.
    FastenerSize coarse = shipped("#10-24"), fine = shipped("#10-32");
    EXPECT_NE(coarse.tapDrill, fine.tapDrill);
    EXPECT_EQ(fine.pitch, 25.4 / 32);
    coarse.name = fine.name;
    coarse.tapDrill = fine.tapDrill;
    coarse.pitch = fine.pitch;
    EXPECT_EQ(coarse, fine);

    // Every shipped size passes the rules a user's size must pass.
    for (const auto& s : all) EXPECT_EQ(s.validationProblem({}), std::nullopt) << s.name;

    EXPECT_EQ(FastenerSize::shippedSize("M3"), shipped("M3"));
    EXPECT_FALSE(FastenerSize::shippedSize("m3"));
    EXPECT_TRUE(FastenerSize::isShippedName("1/4-20"));
    EXPECT_FALSE(FastenerSize::isShippedName("M3 "));
}

TEST(FastenerSize, HoleGeometryPerStyle) {
    struct Case {
        const char* size;
        HoleStyle style;
        HoleGeometry expected;
    };
    const Case cases[] = {
        {"M3", HoleStyle::clearance, {3.4, 0, 0, 0, 90}},
        {"M3", HoleStyle::closeFit, {3.2, 0, 0, 0, 90}},
        {"M3", HoleStyle::tapped, {2.5, 0, 0, 0, 90}},
        {"M3", HoleStyle::counterbore, {3.4, 6.5, 3.4, 0, 90}},
        {"M3", HoleStyle::countersink, {3.4, 0, 0, 6, 90}},
        {"M3", HoleStyle::heatSet, {4, 0, 0, 4 + 0.6, 90}},
        {"M10", HoleStyle::heatSet, {8.5, 0, 0, 0, 90}},
        // 6.35 mm is 0.35 from the 6 mm row: no insert, the tap drill plain.
        {"1/4-20", HoleStyle::heatSet, {0.201 * 25.4, 0, 0, 0, 90}},
        {"#8-32", HoleStyle::countersink, {0.177 * 25.4, 0, 0, 0.332 * 25.4, 82}},
        {"#8-32", HoleStyle::clearance, {0.177 * 25.4, 0, 0, 0, 82}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shipped(c.size).holeGeometry(c.style), c.expected) << c.size << " " << storedName(c.style);

    // A stored insert gives the bore and its lead-in, always at 90°.
    FastenerSize own = sound();
    own.cskAngleStored = 100;
    own.insertDiameterStored = 4.2;
    own.insertLengthStored = 6;
    EXPECT_EQ(own.holeGeometry(HoleStyle::heatSet), (HoleGeometry{4.2, 0, 0, 4.2 + 0.6, 90}));
    EXPECT_EQ(own.holeGeometry(HoleStyle::countersink).cskAngle, 100);
}

TEST(FastenerSize, InsertComesFromStoredNumbersElseTheTable) {
    auto withThread = [](double thread) {
        FastenerSize s = sound();
        s.thread = thread;
        return s;
    };
    EXPECT_EQ(withThread(8.04).insertDimensions(), (InsertDimensions{10, 12.7}));
    EXPECT_EQ(withThread(7.96).insertDimensions(), (InsertDimensions{10, 12.7}));
    EXPECT_EQ(withThread(8.05).insertDimensions(), std::nullopt);
    EXPECT_EQ(shipped("M2.5").insertDimensions(), (InsertDimensions{3.5, 5.7}));
    EXPECT_EQ(shipped("M10").insertDimensions(), std::nullopt);

    FastenerSize half = sound();  // a diameter without a length falls back to the table
    half.insertDiameterStored = 5;
    EXPECT_EQ(half.insertDimensions(), (InsertDimensions{4, 5.7}));
    FastenerSize zeros = sound();
    zeros.insertDiameterStored = 0;
    zeros.insertLengthStored = 0;
    EXPECT_EQ(zeros.insertDimensions(), (InsertDimensions{4, 5.7}));
    FastenerSize stored = withThread(12);
    stored.insertDiameterStored = 14;
    stored.insertLengthStored = 20;
    EXPECT_EQ(stored.insertDimensions(), (InsertDimensions{14, 20}));
}

TEST(FastenerSize, SummaryNamesTheStyleAndTheBores) {
    const auto& m3 = shipped("M3");
    EXPECT_EQ(m3.holeSummary(HoleStyle::tapped), "Tap Drill · ⌀2.5");
    EXPECT_EQ(m3.holeSummary(HoleStyle::counterbore), "Counterbore · ⌀3.4 ▸ ⌀6.5");
    EXPECT_EQ(m3.holeSummary(HoleStyle::countersink), "Countersink · ⌀3.4 ▸ ⌀6");
    EXPECT_EQ(m3.holeSummary(HoleStyle::heatSet), "Heat-Set Insert · ⌀4 ▸ ⌀4.6");
    EXPECT_EQ(shipped("#4-40").holeSummary(HoleStyle::clearance), "Clearance · ⌀3.264");
}

TEST(FastenerSize, ValidationGivesTheFirstFailingRule) {
    struct Case {
        const char* what;
        void (*change)(FastenerSize&);
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"sound", [](FastenerSize&) {}, std::nullopt},
        {"spaces around the name", [](FastenerSize& s) { s.name = "  Mine \n"; }, std::nullopt},
        {"spaces only", [](FastenerSize& s) { s.name = " \t\n "; }, "A size needs a name"},
        {"bar before bad pitch",
         [](FastenerSize& s) {
             s.name = "a|b";
             s.pitch = -1;
         },
         "A name cannot contain |"},
        {"taken name, trimmed", [](FastenerSize& s) { s.name = " M3 "; }, "“M3” is already a size"},
        {"zero thread", [](FastenerSize& s) { s.thread = 0; }, "Thread and pitch must be positive"},
        {"negative pitch", [](FastenerSize& s) { s.pitch = -0.5; }, "Thread and pitch must be positive"},
        {"NaN thread", [](FastenerSize& s) { s.thread = kNan; }, "Thread and pitch must be positive"},
        {"tap equal to thread", [](FastenerSize& s) { s.tapDrill = 3; },
         "The tap drill must be smaller than the thread"},
        {"zero tap", [](FastenerSize& s) { s.tapDrill = 0; }, "The tap drill must be smaller than the thread"},
        {"close below thread", [](FastenerSize& s) { s.clearanceClose = 2.9; },
         "Clearance must be at least the thread, normal at least close"},
        {"normal below close", [](FastenerSize& s) { s.clearanceNormal = 3.3; },
         "Clearance must be at least the thread, normal at least close"},
        {"close equal to thread", [](FastenerSize& s) { s.clearanceClose = 3; }, std::nullopt},
        {"counterbore equal to clearance", [](FastenerSize& s) { s.cboreDiameter = 3.6; },
         "A counterbore must be wider than the clearance hole"},
        {"countersink equal to clearance", [](FastenerSize& s) { s.cskDiameter = 3.6; },
         "A countersink must be wider than the clearance hole"},
        {"counterbore without depth", [](FastenerSize& s) { s.cboreDiameter = 7, s.cboreDepth = 0; },
         "A counterbore needs both a diameter and a depth"},
        {"depth without counterbore", [](FastenerSize& s) { s.cboreDiameter = 0; },
         "A counterbore needs both a diameter and a depth"},
        {"no counterbore, no countersink", [](FastenerSize& s) { s.cboreDiameter = s.cboreDepth = s.cskDiameter = 0; },
         std::nullopt},
        {"odd angle and insert pass", [](FastenerSize& s) { s.cskAngleStored = 200, s.insertLengthStored = -1; },
         std::nullopt},
        // Numbers no file can hold are refused once every other rule passed.
        {"NaN clearance, counterbore kept", [](FastenerSize& s) { s.clearanceNormal = kNan; },
         "A counterbore must be wider than the clearance hole"},
        {"NaN clearance, plain",
         [](FastenerSize& s) {
             s.clearanceNormal = kNan;
             s.cboreDiameter = s.cboreDepth = s.cskDiameter = 0;
         },
         "A size's numbers must be finite numbers"},
        {"NaN countersink", [](FastenerSize& s) { s.cskDiameter = kNan; }, "A size's numbers must be finite numbers"},
        {"infinite counterbore depth", [](FastenerSize& s) { s.cboreDepth = kInf; },
         "A size's numbers must be finite numbers"},
        {"NaN insert length", [](FastenerSize& s) { s.insertLengthStored = kNan; },
         "A size's numbers must be finite numbers"},
        {"infinite angle", [](FastenerSize& s) { s.cskAngleStored = -kInf; },
         "A size's numbers must be finite numbers"},
    };
    for (const auto& c : cases) {
        FastenerSize s = sound();
        c.change(s);
        EXPECT_EQ(s.validationProblem({"M2", "M3"}), c.expected) << c.what;
    }
}

TEST(FastenerSize, NamesAreTrimmedOfAnyWhiteSpace) {
    EXPECT_EQ(trimmedSizeName("  M3 printed \n"), "M3 printed");
    EXPECT_EQ(trimmedSizeName("\xC2\xA0M3\xE2\x80\xA8\xE3\x80\x80"), "M3");  // no-break, line separator, ideographic
    EXPECT_EQ(trimmedSizeName("\r\n\t"), "");
    EXPECT_EQ(trimmedSizeName("Ø 3 ⌀"), "Ø 3 ⌀");
    EXPECT_EQ(trimmedSizeName("\xC2"), "\xC2");  // a broken byte is kept, not taken for a space
}

TEST(FastenerSize, JsonFormWritesOptionalKeysOnlyWhenPresent) {
    FastenerSize plain = sound();
    Json object = toJson(plain);
    EXPECT_EQ(object.size(), 9u);
    EXPECT_FALSE(object.contains("cskAngleStored"));

    FastenerSize full = plain;
    full.cskAngleStored = 82;
    full.insertDiameterStored = 4.2;
    full.insertLengthStored = 6;
    Json list = fastenerSizesJson({plain, full, shipped("#6-32")});
    EXPECT_EQ(list[1].size(), 12u);
    auto back = fastenerSizesFromJson(readJson(writeJson(list)));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0], plain);
    EXPECT_EQ(back[1], full);
    EXPECT_EQ(back[2], shipped("#6-32"));  // every inch number survives the text form
    EXPECT_TRUE(fastenerSizesFromJson(Json::array()).empty());
}

TEST(FastenerSize, OneBadEntryFailsTheWholeList) {
    Json good = toJson(sound());
    auto without = [&](const char* key) {
        Json o = good;
        o.erase(key);
        return o;
    };
    auto with = [&](const char* key, Json value) {
        Json o = good;
        o[key] = std::move(value);
        return o;
    };
    const Json bad[] = {
        without("name"),     without("cskDiameter"), with("thread", "3"),
        with("pitch", true), with("name", 3),        with("insertLengthStored", nullptr),
        Json("M3"),
    };
    for (const auto& entry : bad) {
        Json list = Json::array({good, entry});
        EXPECT_THROW(fastenerSizesFromJson(list), JsonError) << entry.dump();
    }
    EXPECT_THROW(fastenerSizesFromJson(good), JsonError);          // an object, not a list
    EXPECT_EQ(fastenerSizeFromJson(with("thread", 3)).thread, 3);  // whole numbers read as numbers
}

TEST(FastenerSize, HoleRingPiecesLieOnTheCircle) {
    std::vector<std::array<float, 3>> lines = {{9, 9, 9}};
    MKVec3 centre{10, 20, 5}, u{0, 1, 0}, v{0, 0, 1};
    appendHoleRing(48, lines, 6, centre, u, v);
    ASSERT_EQ(lines.size(), 1u + 96u);
    EXPECT_EQ(lines[0], (std::array<float, 3>{9, 9, 9}));
    EXPECT_EQ(lines[1], (std::array<float, 3>{10, 23, 5}));  // θ = 0 is centre + r·u
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_FLOAT_EQ(lines[i][0], 10);
        EXPECT_NEAR(std::hypot(lines[i][1] - 20.0, lines[i][2] - 5.0), 3, 1e-5);
    }
    for (size_t i = 2; i + 1 < lines.size(); i += 2) EXPECT_EQ(lines[i], lines[i + 1]);  // pieces join up
    EXPECT_NEAR(lines.back()[1], 23, 1e-5);                                              // and close the ring
    EXPECT_NEAR(lines[1 + 24][2], 5 + 3 * std::sin(2 * M_PI * 12 / 48), 1e-5);

    appendHoleRing(48, lines, 0, centre, u, v);
    appendHoleRing(48, lines, -2, centre, u, v);
    EXPECT_EQ(lines.size(), 97u);
}

TEST(FastenerSize, EqualSizesHashAlike) {
    FastenerSize a = sound(), b = sound();
    EXPECT_EQ(std::hash<FastenerSize>{}(a), std::hash<FastenerSize>{}(b));
    b.insertLengthStored = 0;
    EXPECT_NE(a, b);  // absent and 0 differ
}
