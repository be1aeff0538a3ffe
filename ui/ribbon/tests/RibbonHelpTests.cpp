#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "model/sketch/SketchTool.h"
#include "ui/ribbon/RibbonHelp.h"

using namespace morvo;

TEST(RibbonHelp, TooltipAndFullTextOfKnownAndUnknownTitles) {
    const std::string extrude = "Extrude — pull the sketch into a solid, or push/pull a face · E";
    const std::string receptacle = "Receptacle — a duplex receptacle on a wall — 180 VA on its circuit · a wall to click";
    const std::string shaft = "Shaft — a stepped shaft from a list of diameters and lengths";
    struct Case {
        std::string title, tooltip, fullText;
    } cases[] = {
        {"Extrude", extrude,
         extrude + "\nNeeds: a sketch with a closed outline, or a selected flat face." +
             "\nThen: the sheet asks the height and Join or Cut; Return builds it, and the number stays editable in "
             "the tree."},
        // A glossary row without details: the full text is the tooltip.
        {"Receptacle", receptacle, receptacle},
        {"Samples", "Samples — open an example part", "Samples — open an example part"},
        // Details without needs: only the Then line.
        {"Shaft", shaft, shaft + "\nThen: the sheet takes a list of diameters and lengths; each step is a segment."},
        // No row, a case that differs only in letter case, the empty title.
        {"Frobnicate", "Frobnicate", "Frobnicate"},
        {"extrude", "extrude", "extrude"},
        {"EXTRUDE", "EXTRUDE", "EXTRUDE"},
        {"Extrude ", "Extrude ", "Extrude "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RibbonHelp::tooltip(c.title), c.tooltip) << c.title;
        EXPECT_EQ(RibbonHelp::fullText(c.title), c.fullText) << c.title;
    }
}

TEST(RibbonHelp, KeyGlyphsReadAsThisPlatformsKeyNames) {
    EXPECT_EQ(RibbonHelp::glossary().at("Snap").does.find("⌥") != std::string::npos, true);
    EXPECT_EQ(RibbonHelp::tooltip("Snap"),
              "Snap — what the cursor catches — grid, polar, each object snap; hold Alt for the opposite");
    EXPECT_EQ(RibbonHelp::fullText("Fillet"),
              "Fillet — round the selected edges\nNeeds: edges selected on the model — click one, Shift-click for "
              "more.\nThen: the sheet asks the radius; a radius larger than the neighbouring faces allow is refused.");
    for (const std::string& title : RibbonHelp::glossaryTitles())
        for (const char* glyph : {"⌘", "⌥", "⇧", "⌃"})
            EXPECT_EQ(RibbonHelp::fullText(title).find(glyph), std::string::npos) << title;
}

TEST(RibbonHelp, TheTablesHoldTheirRowsOnceAndInShape) {
    const auto& glossary = RibbonHelp::glossary();
    const auto& details = RibbonHelp::details();
    ASSERT_EQ(RibbonHelp::glossaryTitles().size(), 210u);
    ASSERT_EQ(RibbonHelp::detailTitles().size(), 74u);
    // Titles are unique within each table.
    EXPECT_EQ(glossary.size(), 210u);
    EXPECT_EQ(details.size(), 74u);
    EXPECT_EQ(RibbonHelp::glossaryTitles().front(), "Extrude");
    EXPECT_EQ(RibbonHelp::detailTitles().front(), "New");

    int withoutExtra = 0, keyLetters = 0;
    for (const auto& [title, entry] : glossary) {
        EXPECT_FALSE(entry.does.empty()) << title;
        EXPECT_NE(entry.does.back(), '.') << title;
        EXPECT_EQ(entry.does.find('\n'), std::string::npos) << title;
        if (!entry.extra)
            ++withoutExtra;
        else if (entry.extra->size() == 1 && std::isupper(static_cast<unsigned char>((*entry.extra)[0])))
            ++keyLetters;
    }
    EXPECT_EQ(withoutExtra, 187);
    EXPECT_EQ(keyLetters, 17);

    int withoutNeeds = 0;
    for (const auto& [title, flow] : details) {
        // Every detailed title is a control the glossary knows.
        EXPECT_TRUE(glossary.count(title)) << title;
        ASSERT_TRUE(flow.then) << title;
        if (!flow.needs) ++withoutNeeds;
        for (const auto& text : {flow.needs, flow.then}) {
            if (!text) continue;
            EXPECT_FALSE(text->empty()) << title;
            EXPECT_NE(text->back(), '.') << title;
            EXPECT_EQ(text->find('\n'), std::string::npos) << title;
        }
    }
    EXPECT_EQ(withoutNeeds, 22);
}

TEST(RibbonHelp, EverySketchToolEndsInItsKey) {
    for (SketchTool tool : SketchTool::allCases()) {
        std::string title(tool.rawValue()), key(tool.key());
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
        key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        std::string tip = RibbonHelp::tooltip(title);
        ASSERT_GE(tip.size(), key.size() + 4) << title;
        EXPECT_EQ(tip.substr(tip.size() - key.size() - 4), " · " + key) << title;
    }
}
