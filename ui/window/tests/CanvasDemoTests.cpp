// The demo's canvas scenes: the axis indicator, the view cube, a timeline drawing and taps,
// run as a user runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "ui/window/tests/DemoRun.h"

namespace fs = std::filesystem;
using morvo::demotest::run;
using morvo::demotest::entry;
using morvo::demotest::at;
using morvo::demotest::Scratch;

namespace {
std::string textOf(const std::string& layoutFile, const std::string& id) {
    for (const auto& e : morvo::readJson(morvo::readFile(layoutFile)))
        if (e["id"] == id) return e["text"].get<std::string>();
    return "(none)";
}
}  // namespace

TEST(CanvasDemo, TheAxisSceneLaysOutItsLettersAndTracesSnapsAndOrbits) {
    Scratch s;
    std::string layout = s.file("l.json");
    ASSERT_EQ(run("axis --azimuth -0.7853981634 --elevation 0.4487989505 --layout '" + layout + "'"), 0);
    std::vector<std::string> order;
    for (const auto& e : morvo::readJson(morvo::readFile(layout))) {
        std::string id = e["id"].get<std::string>();
        if (id.rfind("axis-", 0) != 0) continue;
        order.push_back(id.substr(5));
        const auto& f = e["frame"];
        double cx = f[0].get<double>() + f[2].get<double>() / 2, cy = f[1].get<double>() + f[3].get<double>() / 2;
        double wantX = id == "axis-Z" ? 33.00 : 47.14, wantY = id == "axis-X" ? 39.14 : id == "axis-Y" ? 26.86 : 14.98;
        EXPECT_NEAR(cx, wantX, 0.05) << id;
        EXPECT_NEAR(cy, wantY, 0.05) << id;
        if (id == "axis-X") EXPECT_EQ(e["help"], "Look down X \u2014 the Right view");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Y", "Z", "X"}));

    std::string out = s.file("out.txt");
    ASSERT_EQ(run("axis --trace --events '" + s.file("e1", "drag 20 20 10,2 20,4 20,6\n") + "' --layout '" + layout +
                      "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out).substr(0, 33), "orbit 10 2\norbit 10 2\norbit 0 2\nc");
    ASSERT_EQ(run("axis --trace --events '" + s.file("e2", "drag 47.14 39.14 3,0\n") + "' --layout '" + layout + "'",
                  out),
              0);
    // Snapped to the right view: azimuth 0.
    EXPECT_EQ(morvo::readFile(out).substr(0, 16), "snap X\ncamera 0 ");
    EXPECT_EQ(run("axis --events '" + s.file("e3", "drag 20 20\n") + "' --layout '" + layout + "'"), 1);
}

TEST(CanvasDemo, TheViewCubeShowsTheFacesTurnedToTheViewerAndReportsClicks) {
    Scratch s;
    std::string layout = s.file("c.json"), out = s.file("out.txt");
    ASSERT_EQ(run("cube --azimuth -0.7853981634 --elevation 0.4487989505 --layout '" + layout + "'"), 0);
    std::vector<std::string> faces;
    for (const auto& e : morvo::readJson(morvo::readFile(layout))) {
        std::string id = e["id"].get<std::string>();
        if (id.rfind("cube-", 0) == 0) faces.push_back(id.substr(5));
    }
    EXPECT_EQ(faces, (std::vector<std::string>{"top", "right", "front"}));
    ASSERT_EQ(run("cube --trace --events '" + s.file("e", "click Home view\n") + "' --layout '" + layout + "'", out), 0);
    EXPECT_EQ(morvo::readFile(out).substr(0, 15), "view Isometric\n");
}

TEST(CanvasDemo, TheTimelineDrawingUpdatesAtItsIntervalUnlessMotionIsStilled) {
    Scratch s;
    std::string layout = s.file("t.json"), events = s.file("e", "advance 1\n");
    struct Case {
        const char* extra;
        bool moves;
    } cases[] = {{"", true}, {"--reduce-motion", false}, {"-UIProof", false}, {"-UIProofX", true}};
    for (const Case& c : cases) {
        ASSERT_EQ(run(std::string("timeline-view --interval 0.0333 --date 2026-12-18T10:00:00Z --events '") + events +
                      "' --layout '" + layout + "' " + c.extra),
                  0)
            << c.extra;
        int updates = std::stoi(textOf(layout, "updates"));
        if (c.moves) {
            EXPECT_GE(updates, 29) << c.extra;
            EXPECT_LE(updates, 31) << c.extra;
        } else {
            EXPECT_EQ(updates, 0) << c.extra;
        }
        EXPECT_EQ(textOf(layout, "date"), "2026-12-18T10:00:00Z");
    }
    EXPECT_EQ(run("timeline-view --date yesterday --layout '" + layout + "'"), 1);
}

TEST(CanvasDemo, TheTapsSceneTellsASingleTapFromADoubleOne) {
    Scratch s;
    std::string layout = s.file("l.json"), out = s.file("out.txt");
    ASSERT_EQ(run("taps --trace --events '" + s.file("e", "click pad\nwait 1\ndoubleclick pad\n") + "' --layout '" +
                      layout + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "single tap\ndouble tap\n");
    EXPECT_EQ(textOf(layout, "singles"), "1");
    EXPECT_EQ(textOf(layout, "doubles"), "1");
}
