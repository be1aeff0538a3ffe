// The demo's modal scenes: the pre-release notice as a sheet and an alert
// answered by keys, run as a user runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "ui/window/tests/DemoRun.h"

namespace fs = std::filesystem;
using morvo::demotest::run;
using morvo::demotest::entry;
using morvo::demotest::at;
using morvo::demotest::Scratch;

TEST(ModalDemo, TheBetaSheetIsDueUntilAcknowledged) {
    Scratch s;
    std::string layout = s.file("l.json"), out = s.file("out.txt");
    // Dark: 420 wide, the heading first, no illustration.
    ASSERT_EQ(run("beta-sheet --dark --layout '" + layout + "'"), 0);
    auto sheet = entry(layout, "betaSheet");
    ASSERT_FALSE(sheet.is_null());
    EXPECT_DOUBLE_EQ(at(sheet, 2), 420);
    EXPECT_DOUBLE_EQ(at(entry(layout, "heading"), 1), at(sheet, 1) + 24);
    EXPECT_TRUE(entry(layout, "illustration").is_null());
    // Light: the 170-high panel comes first.
    ASSERT_EQ(run("beta-sheet --layout '" + layout + "'"), 0);
    auto art = entry(layout, "illustration");
    ASSERT_FALSE(art.is_null());
    EXPECT_DOUBLE_EQ(at(art, 3), 170);
    EXPECT_LT(at(art, 1), at(entry(layout, "heading"), 1));

    // An unreadable stored value: due; Return acknowledges it.
    std::string events = s.file("e", "key Return\n");
    ASSERT_EQ(run("beta-sheet --trace --defaults '{\"morvoBetaAcknowledged\":\"nonsense\"}' --events '" + events +
                      "' --layout '" + layout + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "notice due\nonDismiss\ndefault morvoBetaAcknowledged 1\n");
    EXPECT_TRUE(entry(layout, "betaSheet").is_null());
    ASSERT_EQ(run("beta-sheet --trace --defaults '{\"morvoBetaAcknowledged\":2}' --layout '" + layout + "'", out), 0);
    EXPECT_EQ(morvo::readFile(out), "notice not due\n");
    EXPECT_TRUE(entry(layout, "betaSheet").is_null());
}

TEST(ModalDemo, AlertButtonsAnswerTheirKeys) {
    Scratch s;
    const std::string alert =
        "alert --title 'What should happen to Plate?' --button 'Save…:default' --button 'Keep as Draft' "
        "--button 'Discard:key=ctrl+d' --button 'Cancel:cancel'";
    const struct {
        const char* events;
        const char* printed;
    } cases[] = {
        {"key D+ctrl\n", "ANSWER Discard\n"},
        {"key Escape\n", "ANSWER Cancel\n"},
        {"key Return\n", "ANSWER Save…\n"},
        {"click Keep as Draft\n", "ANSWER Keep as Draft\n"},
        // The events run out under the alert: it is cancelled.
        {"wait 1\n", "ANSWER Cancel\n"},
    };
    std::string out = s.file("out.txt");
    for (const auto& c : cases) {
        ASSERT_EQ(run(alert + " --events '" + s.file("e", c.events) + "'", out), 0) << c.events;
        EXPECT_EQ(morvo::readFile(out), c.printed) << c.events;
    }
    // A field, and the layout taken while the alert shows.
    std::string layout = s.file("l.json");
    ASSERT_EQ(run("alert --title Rename --field Name --button Rename:default --button Cancel:cancel --events '" +
                      s.file("f", "type Bracket\n") + "' --layout '" + layout + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "ANSWER Cancel\nFIELD Bracket\n");
    EXPECT_FALSE(entry(layout, "alert").is_null());
    ASSERT_EQ(run("alert --title Rename --field Name --button Rename:default --events '" +
                      s.file("g", "type Bracket\nkey Return\n") + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "ANSWER Rename\nFIELD Bracket\n");
    // No buttons: one "OK"; a responder answers at once and says what it was asked.
    ASSERT_EQ(run("alert --title Done --events '" + s.file("h", "key Return\n") + "'", out), 0);
    EXPECT_EQ(morvo::readFile(out), "ANSWER OK\n");
    ASSERT_EQ(run(alert + " --trace --responder 'answer=Keep as Draft'", out), 0);
    EXPECT_EQ(morvo::readFile(out), "asked alert What should happen to Plate?\nANSWER Keep as Draft\n");
    ASSERT_EQ(run(alert + " --responder cancel", out), 0);
    EXPECT_EQ(morvo::readFile(out), "ANSWER Cancel\n");
    EXPECT_EQ(run(alert + " --responder bogus"), 1);
    EXPECT_EQ(run("alert --title T --button 'Go:key=hyper+q'"), 1);
    EXPECT_EQ(run("alert --button Go"), 1);
}

TEST(ModalDemo, TheTitleBarCarriesTheBadgeAfterTheBrandButton) {
    Scratch s;
    std::string layout = s.file("l.json");
    ASSERT_EQ(run("titlebar --layout '" + layout + "'"), 0);
    auto badge = entry(layout, "betaBadge"), brand = entry(layout, "Morvo");
    ASSERT_FALSE(badge.is_null());
    ASSERT_FALSE(brand.is_null());
    EXPECT_GT(at(badge, 2), 0);
    EXPECT_NEAR(at(badge, 0), at(brand, 0) + at(brand, 2) + 2, 1e-9);
    EXPECT_EQ(badge["help"], "Morvo is pre-release. Keep your own backups, and expect files and features to change.");
}
