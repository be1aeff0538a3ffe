#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "model/part/NotAvailable.h"
#include "model/script/ScriptRunner.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/Files.h"
#include "platform/tests/Scratch.h"

namespace morvo::ScriptRunner {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    out.push_back(text.substr(start));
    return out;
}

TEST(ScriptTable, HoldsTheSeventyFiveRowsInOrder) {
    const char* names[] = {
        "part",       "plan",       "sketch",   "line",      "polyline",   "rect",      "circle",   "presspull",
        "extrude",    "revolve",    "loft",     "wall",      "door",       "window",    "open",     "survey",
        "terrain",    "load",       "issues",   "save",      "draft",      "plot",      "export",   "shell",
        "taper",      "setup",      "surface",  "measure",   "faces",      "channel",   "strength", "splitbed",
        "bodies",     "hidebody",   "showbody", "namebody",  "colour",     "hinge",     "pocket",   "colourchange",
        "pauses",     "thread",     "snapfit",  "fitcoupon", "slicer",     "mouseears", "bridge",   "teardrop",
        "orient",     "bedchamfer", "printsim", "dome",      "edges",      "fillet",    "chamfer",  "drawing",
        "deleteview", "cam",        "simulate", "recents",   "text",       "lattice",   "edges",    "render",
        "printcheck", "artwork",    "gear",     "enclosure", "gridfinity", "rib",       "mirror",   "split",
        "sample",     "tree",       "help"};
    ASSERT_EQ(std::size(names), kCommandCount);
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        EXPECT_STREQ(commands()[i].name, names[i]) << "row " << i + 1;
        // Each usage line starts with its command word and stays one line.
        EXPECT_EQ(std::string(commands()[i].usage).rfind(std::string(names[i]) + " ", 0), 0u) << names[i];
        EXPECT_EQ(std::string(commands()[i].usage).find('\n'), std::string::npos);
    }
    EXPECT_STREQ(commands()[74].usage, "help — this list");
    EXPECT_STREQ(commands()[8].usage,
                 "extrude depth [cut|join] [through] — the sketch into a solid, along its normal; a cut reaches "
                 "into the body with a negative depth");
}

TEST(ScriptTable, HelpListsEveryRowAndEdgesReachesRow53) {
    auto outcome = run("help", nullptr);
    ASSERT_FALSE(outcome.failure);
    ASSERT_EQ(outcome.answers.size(), 1u);
    EXPECT_EQ(outcome.answers[0], helpText());
    auto lines = split(helpText());
    ASSERT_EQ(lines.size(), 75u);
    EXPECT_EQ(lines.back(), "help — this list");
    int edges = 0;
    for (const auto& line : lines) edges += line.rfind("edges ", 0) == 0;
    EXPECT_EQ(edges, 2);
    EXPECT_EQ(commandNamed("edges"), &commands()[52]);
    EXPECT_EQ(run("help me please", nullptr).answers, std::vector<std::string>{helpText()});
}

TEST(ScriptRun, SkipsBlankAndCommentLines) {
    for (const char* text : {"", "\n\n", "# a comment\n   # indented\n\t\n", "\xC2\xA0#x"}) {
        auto outcome = run(text, nullptr);
        EXPECT_FALSE(outcome.failure) << text;
        EXPECT_EQ(outcome.failedLine, 0);
        EXPECT_TRUE(outcome.answers.empty());
    }
}

TEST(ScriptRun, StopsAtTheFirstFailureWithItsLineNumber) {
    struct Case {
        const char* text;
        int line;
        std::string failure;
    } cases[] = {
        {"Help", 1, "Help is not a command — help lists them"},
        {"HELP", 1, "HELP is not a command — help lists them"},
        {"line\t0 0 1 2", 1, "line\t0 is not a command — help lists them"},
        {"line 0 0 1", 1, "line needs 4 numbers, got 3"},
        {"help\r\nnope", 3, "nope is not a command — help lists them"},
        {"# c\n\n  line 0 x 1 2 # more", 3, "line: x is not a number"},
        {"help\nwall 0 0 1 1\nhelp", 2, notAvailableColon("wall")},
        {"edges", 1, notAvailableColon("edges")},
        {"x#y", 1, "x#y is not a command — help lists them"},
    };
    for (const auto& c : cases) {
        auto outcome = run(c.text, nullptr);
        EXPECT_EQ(outcome.failedLine, c.line) << c.text;
        EXPECT_EQ(outcome.failure.value_or("(none)"), c.failure) << c.text;
    }
    // Answers of the lines before the failure are kept; nothing after it runs.
    auto outcome = run("help\nhelp\nbad\nhelp", nullptr);
    EXPECT_EQ(outcome.answers.size(), 2u);
    EXPECT_EQ(outcomeReport(outcome),
              helpText() + "\n" + helpText() + "\nSCRIPT FAILED: line 3: bad is not a command — help lists them\n");
}

TEST(ScriptRun, EveryRowWithoutItsFamilySaysSo) {
    std::set<std::string> built{"part",   "plan",      "sketch",  "line",    "polyline", "rect",
                                "circle", "presspull", "extrude", "revolve", "loft",     "help",   "strength"};
    // Rows that read their words before they find what they need missing.
    built.insert({"mirror", "split"});
    // The file commands read their words before they need a document.
    built.insert({"open", "load", "save", "draft", "export", "recents", "render", "sample"});
    // The machining and printing rows whose words "1 2 3" are already wrong.
    built.insert({"setup", "surface", "pocket", "colourchange", "printsim"});
    for (const Command& row : commands()) {
        if (built.count(row.name)) continue;
        auto outcome = run(std::string(row.name) + " 1 2 3", nullptr);
        EXPECT_EQ(outcome.failure.value_or(""), notAvailableColon(row.name));
        EXPECT_TRUE(outcome.answers.empty());
    }
}

TEST(ScriptReport, PrintsAnswersThenTheVerdict) {
    Outcome ok{{"extruded: 6 faces", "", "two\nlines"}, 0, std::nullopt};
    EXPECT_EQ(outcomeReport(ok), "extruded: 6 faces\n\ntwo\nlines\nSCRIPT OK\n");
    EXPECT_EQ(outcomeStatus(ok), 0);
    Outcome failed{{}, 4, "extrude needs a depth"};
    EXPECT_EQ(outcomeReport(failed), "SCRIPT FAILED: line 4: extrude needs a depth\n");
    EXPECT_EQ(outcomeStatus(failed), 1);
    EXPECT_EQ(failureText(12, "x"), "line 12: x");
}

TEST(ScriptReaders, NumbersAndTheirSentences) {
    EXPECT_EQ(numbers({"1", "-2.5", "0x10", "1e3", "extra"}, 4, "line"), (std::vector<double>{1, -2.5, 16, 1000}));
    auto fails = [](auto call) {
        try {
            call();
        } catch (const Message& message) {
            return message.text;
        }
        return std::string("(no failure)");
    };
    EXPECT_EQ(fails([] { numbers({"1", "2"}, 3, "circle"); }), "circle needs 3 numbers, got 2");
    EXPECT_EQ(fails([] { numbers({"1", "2,5", "x"}, 3, "circle"); }), "circle: 2,5 is not a number");
    EXPECT_EQ(fails([] { numbers({"5mm"}, 1, "c"); }), "c: 5mm is not a number");
    EXPECT_EQ(fails([] { numbers({" 5"}, 1, "c"); }), "c:  5 is not a number");
    EXPECT_EQ(optionalNumber({"xy"}, 1, 7), 7);
    EXPECT_EQ(optionalNumber({"xy", "-3"}, 1, 7), -3);
    EXPECT_EQ(fails([] { optionalNumber({"xy", "1/2"}, 1, 0); }), "1/2 is not a number");
    EXPECT_EQ(requiredNumber({"10"}, 0, "extrude needs a depth"), 10);
    EXPECT_EQ(fails([] { requiredNumber({}, 0, "extrude needs a depth"); }), "extrude needs a depth");
    EXPECT_EQ(fails([] { requiredNumber({"cut"}, 0, "extrude needs a depth"); }), "cut is not a number");
    EXPECT_TRUE(std::isinf(requiredNumber({"inf"}, 0, "x")));
    EXPECT_TRUE(std::isnan(requiredNumber({"nan"}, 0, "x")));
}

class ScriptPaths : public ::testing::Test {
protected:
    test::ScratchFolder scratch;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    void SetUp() override { ::setenv("HOME", (scratch / "home").c_str(), 1); }
    void TearDown() override { ::setenv("HOME", home.c_str(), 1); }
};

TEST_F(ScriptPaths, ResolveLikeTheShellWouldWithTheOutputFolderForPlainNames) {
    fs::path out = scratch / "out";
    fs::create_directories(out);
    fs::path cwd = fs::current_path();
    // Without an output folder a plain name is in the current folder.
    EXPECT_EQ(scriptPath({"a.morvo"}, "save", *defaults), cwd / "a.morvo");
    defaults->set(kOutputFolderKey, out.string());
    struct Case {
        Words words;
        fs::path expected;
    } cases[] = {
        {{"a.morvo"}, out / "a.morvo"},
        {{"\"my", "part.stl\""}, out / "my part.stl"},
        {{"./a.morvo"}, cwd / "./a.morvo"},
        {{"~/a.morvo"}, scratch / "home" / "a.morvo"},
        {{"~"}, out / "~"},  // no "/": a plain name
        {{"sub/a.morvo"}, cwd / "sub/a.morvo"},
        {{"/abs/a", "b"}, "/abs/a b"},
    };
    for (const auto& c : cases) EXPECT_EQ(scriptPath(c.words, "save", *defaults), c.expected) << c.words[0];
    for (Words words : {Words{}, Words{"\"\""}, Words{"\""}}) {
        try {
            scriptPath(words, "export", *defaults);
            ADD_FAILURE() << "no failure";
        } catch (const Message& message) {
            EXPECT_EQ(message.text, "export needs a path");
        }
    }
}

TEST_F(ScriptPaths, OutputFolderResolvesOnlyToAnExistingFolder) {
    EXPECT_FALSE(outputFolder(*defaults));
    defaults->set(kOutputFolderKey, (scratch / "gone").string());
    EXPECT_FALSE(outputFolder(*defaults));
    EXPECT_EQ(scriptPath({"a.stl"}, "export", *defaults), fs::current_path() / "a.stl");
    defaults->set(kOutputFolderKey, 12);
    EXPECT_FALSE(outputFolder(*defaults));
    defaults->set(kOutputFolderKey, scratch.path.string());
    EXPECT_EQ(outputFolder(*defaults), scratch.path);
}

std::optional<fs::path> panelAnswer;
FolderPanelRequest lastRequest;
std::optional<fs::path> fakePanel(const FolderPanelRequest& request) {
    lastRequest = request;
    return panelAnswer;
}

TEST_F(ScriptPaths, ChoosingTheOutputFolderStoresTheConfirmedFolder) {
    EXPECT_FALSE(chooseOutputFolder(*defaults, nullptr));
    panelAnswer = scratch.path;
    EXPECT_TRUE(chooseOutputFolder(*defaults, fakePanel));
    EXPECT_EQ(lastRequest.prompt, "Use This Folder");
    EXPECT_EQ(lastRequest.message,
              "Scripts run with Morvo.Co -Script save and export here when given a plain file name.");
    EXPECT_FALSE(lastRequest.startFolder);
    EXPECT_EQ(outputFolder(*defaults), scratch.path);
    // Cancelling changes nothing, and the panel opens at the stored folder.
    panelAnswer.reset();
    EXPECT_TRUE(chooseOutputFolder(*defaults, fakePanel));
    EXPECT_EQ(lastRequest.startFolder, scratch.path);
    EXPECT_EQ(outputFolder(*defaults), scratch.path);
}

TEST(ScriptFile, ReadsFilesStrictlyAndStandardInputLossily) {
    test::ScratchFolder scratch;
    writeFileAtomically(scratch / "ok.txt", "help\n");
    writeFileAtomically(scratch / "bad.txt", "help\xFF\n");
    EXPECT_EQ(readScript((scratch / "ok.txt").string()), "help\n");
    EXPECT_FALSE(readScript((scratch / "bad.txt").string()));
    EXPECT_FALSE(readScript((scratch / "missing.txt").string()));
    EXPECT_FALSE(readScript(scratch.path.string()));
    std::FILE* input = std::fopen((scratch / "bad.txt").c_str(), "rb");
    ASSERT_TRUE(input);
    EXPECT_EQ(readScript("-", input), "help\xEF\xBF\xBD\n");
    std::fclose(input);
    EXPECT_EQ(cannotReadLine("/x y.txt"),
              "SCRIPT FAILED: cannot read /x y.txt — a sandboxed app reads its own container; pipe the file in "
              "with -Script - instead");
}

// runFile ends the process: run it in a child with standard output in a file.
void runFileOutput(const fs::path& script, const fs::path& output) {
    std::freopen(output.c_str(), "w", stdout);
    runFile(script.string(), nullptr);
}

TEST(ScriptFileDeathTest, EndsTheProcessWithTheVerdictsStatus) {
    test::ScratchFolder scratch;
    writeFileAtomically(scratch / "ok.txt", "# nothing\n");
    writeFileAtomically(scratch / "bad.txt", "line 0 0 1\n");
    EXPECT_EXIT(runFileOutput(scratch / "ok.txt", scratch / "ok.out"), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(scratch / "ok.out"), "SCRIPT OK\n");
    EXPECT_EXIT(runFileOutput(scratch / "bad.txt", scratch / "bad.out"), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(readFile(scratch / "bad.out"), "SCRIPT FAILED: line 1: line needs 4 numbers, got 3\n");
    EXPECT_EXIT(runFileOutput(scratch / "none.txt", scratch / "none.out"), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(readFile(scratch / "none.out"), cannotReadLine((scratch / "none.txt").string()) + "\n");
}

}  // namespace
}  // namespace morvo::ScriptRunner
