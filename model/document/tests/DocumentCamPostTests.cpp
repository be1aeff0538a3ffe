#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include "model/cam/GCode.h"
#include "model/document/tests/CamTestSupport.h"
#include "model/part/PartModel.h"
#include "platform/files/Files.h"

namespace morvo {
namespace {
namespace fs = std::filesystem;
using namespace test;

class DocumentPostTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("document-post-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Saved as a package, the document remembers what it writes.
        ASSERT_TRUE(doc->save(folder / "Job.morvodoc").starts_with("Saved"));
    }
    // "<file> <post>" of each remembered program.
    std::vector<std::string> remembered() const {
        std::vector<std::string> programs;
        for (const auto& record : doc->rememberedExports()) {
            EXPECT_EQ(record.kind, RememberedExport::Kind::gcode);
            programs.push_back(fs::path(record.path).filename().string() + " " + record.post.value_or("?"));
        }
        return programs;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Built-in tool 3 cutting once along the block's top.
    static Toolpath cut() {
        Toolpath path;
        path.toolId = 3;
        path.toolDiameter = 6;
        path.start = {0, 0, 12};
        Toolpath::Move move;
        move.kind = Toolpath::Move::Kind::feed;
        move.to = {50, 0, 9};
        move.feed = 500;
        path.moves.push_back(move);
        return path;
    }

    std::shared_ptr<Document> doc = camBlock();
    fs::path folder;
};

TEST_F(DocumentPostTest, RefusesWithoutSetupOrOperationsAndWritesNothing) {
    const fs::path file = folder / "part.nc";
    const Post& grbl = Post::builtIns()[0];
    EXPECT_EQ(doc->writeProgram(file, grbl, true), "Set up the stock first");
    setUpMargin(*doc, {0, 0, 1});
    EXPECT_EQ(doc->writeProgram(file, grbl, true), "Add an operation first — there is nothing to post");
    EXPECT_FALSE(doc->postProgram(grbl));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(doc->machining.postedGCode.get());
    EXPECT_TRUE(remembered().empty());
}

TEST_F(DocumentPostTest, WritesTheProgramAndCountsItsLines) {
    setUpMargin(*doc, {0, 0, 1});
    doc->machining.toolpaths.set({{2, cut()}});
    const fs::path file = folder / "part.nc";
    const std::string answer = doc->writeProgram(file, Post::builtIns()[0], true);
    const std::string text = readFile(file, 1 << 20);
    std::size_t feeds = std::count(text.begin(), text.end(), '\n');
    EXPECT_EQ(answer, "Wrote part.nc — " + std::to_string(feeds) + " lines for GRBL");
    EXPECT_NE(text.find("T3 M6\n(tool: "), std::string::npos) << text;
    EXPECT_NE(text.find("G1 X50 Y0 Z-2 F500"), std::string::npos) << text;  // zero at the stock top, Z 11
    EXPECT_TRUE(doc->machining.postedGCode.get());
    EXPECT_EQ(remembered(), std::vector<std::string>{"part.nc grbl"});

    // A five-line program.
    Post small = Post::builtIns()[0];
    small.header = "G21";
    small.toolChange = "M6";
    small.footer = "M30";
    Toolpath still = cut();
    still.start = {0, 0, 20};  // above the safe height: no second Z rapid
    still.moves.clear();
    doc->machining.toolpaths.set({{2, still}});
    EXPECT_EQ(doc->writeProgram(folder / "small.nc", small, false), "Wrote small.nc — 5 lines for GRBL")
        << readFile(folder / "small.nc", 1 << 20);
    EXPECT_EQ(remembered().size(), 1u);
}

TEST_F(DocumentPostTest, RefusalsComeBeforeWritingAndRememberNothing) {
    setUpMargin(*doc, {0, 0, 1});
    const fs::path file = folder / "part.nc";
    writeFileAtomically(file, "someone else's program\n");  // just modified, yet not ours

    Toolpath tapped;
    tapped.toolDiameter = 5;
    DrillCut hole;
    hole.centre = {10, 10, 10};
    hole.diameter = 5;
    hole.depth = 5;
    hole.cycle = DrillCut::Cycle::tap(0.8);
    tapped.drillCuts.push_back(hole);
    doc->machining.toolpaths.set({{2, tapped}});
    EXPECT_EQ(doc->writeProgram(file, Post::builtIns()[0], true),
              "GRBL has no tapping cycle — tap by hand, or post through one that has (G84)");
    EXPECT_TRUE(doc->postProgram(Post::builtIns()[1]));

    Toolpath broken = cut();
    broken.moves[0].to.z = std::nan("");
    doc->machining.toolpaths.set({{2, broken}});
    EXPECT_EQ(doc->writeProgram(file, Post::builtIns()[1], true), GCode::kNotANumberSentence);

    doc->machining.toolpaths.set({{2, cut()}});
    doc->messages.buildFailure.set("Extrude 2 failed");
    EXPECT_EQ(doc->writeProgram(file, Post::builtIns()[0], true),
              "The model didn't fully rebuild (Extrude 2 failed) — fix that first; the toolpaths are for a different "
              "part");
    EXPECT_EQ(readFile(file, 1 << 20), "someone else's program\n");
    EXPECT_TRUE(remembered().empty());

    doc->messages.buildFailure.set(std::nullopt);
    EXPECT_EQ(doc->writeProgram(folder / "missing" / "part.nc", Post::builtIns()[0], true).rfind(
                  "Could not write the program: ", 0),
              0u);
    EXPECT_TRUE(remembered().empty());
}

TEST_F(DocumentPostTest, ManualOperationsTakeTheirPlaceUnlessSuppressed) {
    setUpMargin(*doc, {0, 0, 1});
    ASSERT_TRUE(doc->addManualOperation("stop", "", 0));
    ASSERT_TRUE(doc->addManualOperation("comment", "flip\nthe part", 0));
    doc->part().features.edit([](std::vector<Feature>& list) {
        for (auto& f : list)
            if (f.kind == Feature::Kind::camManual && f.cam && f.cam->manualKind == "stop") f.suppressed = true;
    });
    const int last = doc->part().features->back().id;
    doc->machining.toolpaths.set({{last + 100, cut()}});  // a toolpath with no feature gives no item
    const auto items = doc->programItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(GCode::manualLine(std::get<CAMParameters>(items[0]), Post::builtIns()[0]), "(flip the part)");
}

}  // namespace
}  // namespace morvo
