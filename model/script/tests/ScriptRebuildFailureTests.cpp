// Documents whose history does not fully rebuild say so wherever the model is
// read back — the open and load answers, the tree, measure — and exports
// refuse them; degenerate extrusions and shells are refused before anything
// is recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/persistence/package/tests/PackageTestSupport.h"
#include "model/script/ScriptRunner.h"
#include "platform/text/Base64.h"

namespace morvo::ScriptRunner {
namespace {

namespace fs = std::filesystem;

using packagetest::processScratch;
using packagetest::ScratchEnvironment;
const auto* const scratchEnvironment = ::testing::AddGlobalTestEnvironment(new ScratchEnvironment);

void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 40 × 30 plate (sketch 1, extrude 2) with a round hole cut through it
// (sketch 3, cut 4). `extrude` and `cut` are the fields of features 2 and 4
// that carry the sketch and the value; `height` is the plate sketch's y extent.
std::string plateDocument(const std::string& extrude, const std::string& cut = R"("sketchId": 2, "value": 10.0)",
                          const std::string& height = "30.0") {
    return R"({
  "version": 2, "namingVersion": 2, "occtVersion": "7.6.3", "nextFeatureId": 5, "nextSketchId": 3,
  "features": [
    {"id": 1, "kind": "sketch", "sketchId": 1, "value": 0.0, "op": 0, "endCondition": "blind",
     "axisIsVertical": false, "edgeNames": [], "faceNames": [], "suppressed": false, "symmetric": false},
    {"id": 2, "kind": "extrude", )" +
           extrude + R"(, "op": 0, "endCondition": "blind",
     "axisIsVertical": false, "edgeNames": [], "faceNames": [], "suppressed": false, "symmetric": false},
    {"id": 3, "kind": "sketch", "sketchId": 2, "value": 0.0, "op": 0, "endCondition": "blind",
     "axisIsVertical": false, "edgeNames": [], "faceNames": [], "suppressed": false, "symmetric": false},
    {"id": 4, "kind": "extrude", )" +
           cut + R"(, "op": 2, "endCondition": "blind",
     "axisIsVertical": false, "edgeNames": [], "faceNames": [], "suppressed": false, "symmetric": false}
  ],
  "sketches": [
    {"id": 1, "planeBase": "xy", "planeKind": "datum", "planeOffset": 0.0, "nextEntityId": 9,
     "points": [{"id": 1, "x": 0.0, "y": 0.0}, {"id": 2, "x": 40.0, "y": 0.0},
                {"id": 3, "x": 40.0, "y": )" +
           height + R"(}, {"id": 4, "x": 0.0, "y": )" + height + R"(}],
     "lines": [{"id": 5, "start": 1, "end": 2}, {"id": 6, "start": 2, "end": 3},
               {"id": 7, "start": 3, "end": 4}, {"id": 8, "start": 4, "end": 1}],
     "arcs": [], "circles": [], "constraints": []},
    {"id": 2, "planeBase": "xy", "planeKind": "datum", "planeOffset": 0.0, "nextEntityId": 3,
     "points": [{"id": 1, "x": 20.0, "y": 15.0}], "lines": [], "arcs": [],
     "circles": [{"id": 2, "center": 1, "radius": 5.0}], "constraints": []}
  ]
})";
}

struct RebuildFailureTest : ::testing::Test {
    fs::path folder;
    std::shared_ptr<Document> doc = Document::make(nullptr);

    void SetUp() override {
        folder = processScratch() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        doc->rebuildState.rebuildsSynchronously.set(true);
    }

    std::string answerOf(const std::string& line) {
        const Outcome outcome = run(line, doc.get());
        EXPECT_FALSE(outcome.failure) << line << ": " << outcome.failure.value_or("");
        return outcome.answers.empty() ? std::string() : outcome.answers.back();
    }

    std::string failureOf(const std::string& script, int line) {
        const Outcome outcome = run(script, doc.get());
        EXPECT_EQ(outcome.failedLine, line) << script;
        EXPECT_EQ(outcomeStatus(outcome), 1) << script;
        return outcome.failure.value_or("");
    }

    std::string featureLine(int id) {
        const std::string tree = answerOf("tree");
        const std::string start = "  " + std::to_string(id) + " ";
        const auto at = tree.find(start);
        if (at == std::string::npos) return {};
        return tree.substr(at, tree.find('\n', at) - at);
    }
};

TEST_F(RebuildFailureTest, AHistoryThatDoesNotFullyRebuildSaysSoOnOpenLoadTreeAndMeasure) {
    struct Case {
        const char* what;
        std::string document;
        std::string shortfall;  // the sentence the answers carry
        std::string mark;       // what follows feature 2's tree line
        bool failedStep;        // a replay step failed: exports refuse
    };
    const std::string notRebuilt = "The model didn't fully rebuild (";
    const std::vector<Case> cases = {
        {"a depth of 1e308", plateDocument(R"("sketchId": 1, "value": 1e308)"),
         notRebuilt + "Extrude 1e+308: OCCT failure: ", " · Failed — OCCT failure: ", true},
        {"a depth of 1e-320", plateDocument(R"("sketchId": 1, "value": 1e-320)"),
         notRebuilt + "Extrude 1e-320: Extrusion height must be non-zero)",
         " · Failed — Extrusion height must be non-zero", true},
        {"a profile of no area",
         plateDocument(R"("sketchId": 1, "value": 10.0)", R"("sketchId": 2, "value": 10.0)", "0.0"),
         notRebuilt +
             "Extrude 10: The profile encloses no area, so there is nothing to extrude — give the shape some width)",
         " · Failed — The profile encloses no area, so there is nothing to extrude — give the shape some width", true},
        {"no sketchId", plateDocument(R"("value": 10.0)"), notRebuilt + "Extrude 10: Its sketch is gone)",
         " · Its sketch is gone", false},
        {"no sketchId on the extrude and the cut", plateDocument(R"("value": 10.0)", R"("value": 10.0)"),
         notRebuilt + "Extrude 10: Its sketch is gone, and 1 more)", " · Its sketch is gone", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "hostile.morvo";
        put(file, c.document);

        // Through open, then through load: the same answers.
        for (const std::string& line : {"open " + file.string(), "load " + base64Encode(c.document)}) {
            SCOPED_TRACE(line.substr(0, 4));
            const std::string answer = answerOf(line);
            const auto newline = answer.find('\n');
            ASSERT_NE(newline, std::string::npos) << answer;
            EXPECT_TRUE(answer.substr(0, newline).starts_with(line.starts_with("open") ? "Opened " : "Loaded v"));
            const std::string said = answer.substr(newline + 1);
            EXPECT_TRUE(said.starts_with(c.shortfall)) << said;
            EXPECT_EQ(doc->rebuildShortfall(), said);

            EXPECT_NE(featureLine(2).find(c.mark), std::string::npos) << featureLine(2);
            EXPECT_EQ(featureLine(1).find(" · "), std::string::npos) << "the sketch row built";

            const Outcome measured = run("measure", doc.get());
            const std::string measure = measured.failure ? *measured.failure : measured.answers.back();
            EXPECT_TRUE(measure.ends_with(" · " + said)) << measure;

            // The window's error line carries a failed step's sentence.
            if (c.failedStep) {
                EXPECT_EQ(doc->messages.errorMessage.get(), doc->messages.buildFailure.get());
                EXPECT_TRUE(said.find(*doc->messages.buildFailure.get()) != std::string::npos);
            }
        }

        // A failed step refuses every export and leaves what is on disk.
        if (c.failedStep) {
            const fs::path kept = folder / "kept.stl";
            put(kept, "old");
            for (const std::string kind : {"stl", "step"}) {
                const fs::path target = folder / ("new." + kind);
                const std::string failure = failureOf("tree\nexport " + kind + " " + target.string(), 2);
                EXPECT_EQ(failure, doc->exportBlocker());
                EXPECT_TRUE(failure.starts_with(c.shortfall.substr(0, c.shortfall.size() - 1))) << failure;
                EXPECT_FALSE(fs::exists(target));
            }
            EXPECT_TRUE(run("export stl " + kept.string(), doc.get()).failure);
            EXPECT_EQ(contentOf(kept), "old");
            fs::remove(kept);
        }
        EXPECT_EQ(contentOf(file), c.document) << "opening changes nothing on disk";
    }
}

TEST_F(RebuildFailureTest, AModelThatRebuiltFullySaysNothingMore) {
    const fs::path file = folder / "plate.morvo";
    put(file, plateDocument(R"("sketchId": 1, "value": 10.0)"));
    EXPECT_EQ(answerOf("open " + file.string()).find('\n'), std::string::npos);
    EXPECT_EQ(doc->rebuildShortfall(), std::nullopt);
    EXPECT_TRUE(std::regex_match(
        answerOf("measure"),
        std::regex(R"(volume 11214\.602 mm³ · 40\.000 × 30\.000 × 10\.000 mm · 8 faces · slowest: [^·]*)")))
        << answerOf("measure");
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(featureLine(id).find(" · "), std::string::npos) << featureLine(id);
}

// What a refused line must leave: the same history, undo steps, feature ids
// and body.
struct Snapshot {
    std::size_t features = 0;
    std::size_t undoSteps = 0;
    std::int64_t nextFeatureId = 0;
    MKShapeRef shape;

    static Snapshot of(Document& document) {
        return {document.part().features->size(), document.history.undoStack->size(),
                document.part().nextFeatureId.get(), document.shape()};
    }
    void expectSame(Document& document) const {
        EXPECT_EQ(document.part().features->size(), features);
        EXPECT_EQ(document.history.undoStack->size(), undoSteps);
        EXPECT_EQ(document.part().nextFeatureId.get(), nextFeatureId);
        EXPECT_EQ(document.shape(), shape) << "the same body, not a rebuilt one";
    }
};

TEST_F(RebuildFailureTest, AProfileOfNoAreaIsNotExtruded) {
    const std::string refusal =
        "The profile encloses no area, so there is nothing to extrude — give the shape some width";
    struct Case {
        const char* what;
        const char* before;  // the script up to the degenerate sketch
    };
    for (const Case& c : {Case{"on an empty part", "part\nsketch xy"},
                          Case{"on a body", "part\nsketch xy\nrect 0 0 40 30\nextrude 10\nsketch xy 10"}}) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(run(c.before, doc.get()).failure);
        ASSERT_FALSE(run("rect 0 0 10 0", doc.get()).failure);
        const Snapshot before = Snapshot::of(*doc);
        for (const char* line : {"extrude 5", "extrude 5 cut", "extrude 5 through"}) {
            EXPECT_EQ(failureOf(line, 1), refusal) << line;
            before.expectSame(*doc);
        }
        EXPECT_EQ(failureOf("presspull", 1), "presspull: " + refusal);
        before.expectSame(*doc);
    }
}

TEST_F(RebuildFailureTest, AShellWallThatFillsTheSolidIsRefused) {
    ASSERT_FALSE(run("part\nsketch xy\nrect 0 0 40 30\nextrude 10", doc.get()).failure);
    const Snapshot before = Snapshot::of(*doc);
    struct Case {
        const char* line;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"shell 1e6",
         "shell: a 1e+06 mm wall fills this 40 × 30 × 10 mm solid, leaving nothing hollow — keep the "
         "wall under 5 mm"},
        // Two walls of 5 mm span the 10 mm side exactly.
        {"shell 5",
         "shell: a 5 mm wall fills this 40 × 30 × 10 mm solid, leaving nothing hollow — keep the wall "
         "under 5 mm"},
        {"shell 1e6 top",
         "shell: a 1e+06 mm wall fills this 40 × 30 × 10 mm solid, leaving nothing hollow — try a "
         "thinner wall"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf(c.line, 1), c.failure) << c.line;
        before.expectSame(*doc);
    }
    // A wall that leaves a hollow is built.
    EXPECT_EQ(answerOf("shell 2 top"), "shelled 2 · 1 face open · volume 4512.0 mm³ · 11 faces");
}

}  // namespace
}  // namespace morvo::ScriptRunner
