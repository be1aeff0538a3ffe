#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/persistence/DocumentFile.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/files/Files.h"
#include "platform/host/Host.h"
#include "platform/tests/Scratch.h"
#include "platform/ui/panels/FilePanel.h"
#include "ui/shell/ProblemReport.h"
#include "ui/shell/ReleaseFeed.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;

// 2025-01-31T09:15:00Z.
const system_clock::time_point kDate = system_clock::from_time_t(1738314900);

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Sets an environment variable for a scope: the per-user temporary folder
// (where the event trace lives) or the time zone.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
        ::tzset();
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
        ::tzset();
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ProblemReport, AnEmptyUnsavedPartReadsLineByLine) {
    auto doc = Document::make(nullptr);
    const std::string want =
        "Morvo.Co problem report\n"
        "Written: 2025-01-31T09:15:00Z\n"
        "Version: " +
        runningVersion().description() +
        "\n"
        "Build: ?\n"
        "OS: " +
        operatingSystemDescription() +
        "\n"
        "OCCT: " +
        MKKernel::occtVersion() +
        "\n"
        "\n"
        "Document: Untitled — unsaved\n"
        "Kind: part\n"
        "Mode: modeling\n"
        "Units: millimetres\n"
        "Unsaved changes: false\n"
        "\n"
        "Status: Create a sketch to begin\n"
        "Error: none\n"
        "\n"
        "Features (0):\n"
        "\n"
        "Sketches (0):\n"
        "\n"
        "Selection: faces [], edges []\n"
        "Solid: none\n";
    EXPECT_EQ(problemReportText(*doc, kDate), want);
}

TEST(ProblemReport, DescribesTheFeaturesSketchesSelectionGripAndSolid) {
    auto doc = test::blockDocument(10);  // sketch 1 (a 10 × 10 square), extrude 2
    auto sketch = doc->sketchWithId(1);
    ASSERT_TRUE(sketch);
    // An open chain in a second sketch, to show the profile's complaint.
    auto open = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xz, 0));
    open->addLine(open->addPoint(0, 0), open->addPoint(5, 0));
    doc->exitSketch();
    ASSERT_EQ(doc->part().sketches->size(), 2u);
    const std::string openSketchLine = "  Sketch " + std::to_string(open->id) + ": " + open->plane->label() +
                                       " — 2 points, 1 lines, 0 circles, 0 arcs, 0 constraints, " +
                                       std::to_string(open->degreesOfFreedom.get()) +
                                       " DOF — profile: " + open->profileErrorMessage(Sketch::ProfileError::openChain);

    Feature upToNext = test::makeFeature(20, Feature::Kind::extrude, 1, 10);
    upToNext.endCondition = Feature::EndCondition::upToNext;
    Feature fillet = test::makeFeature(21, Feature::Kind::fillet, std::nullopt, 2.5);
    fillet.edgeNames = {"E1", "E2", "E3"};
    Feature shell = test::makeFeature(22, Feature::Kind::shell, std::nullopt, 1);
    shell.faceNames = {"F1|end", "odd \"name\""};
    std::vector<Feature> rows = doc->part().features.get();
    rows.push_back(upToNext);
    rows.push_back(fillet);
    rows.push_back(shell);
    doc->part().features.set(rows);
    ASSERT_EQ(rows.size(), 6u);  // sketch 1, extrude 2, sketch 2's row, then the three above
    EXPECT_EQ(linesOf(problemReportText(*doc, kDate))[20],
              "  4. #20 " + upToNext.displayName() + " [extrude value=10.0 end=upToNext]");
    doc->part().rollbackIndex.set(2);

    doc->files.fileURL.set(fs::path("/home/someone/Parts/Bracket.morvodoc"));
    doc->files.hasUnsavedChanges.set(true);
    doc->lengthUnit.set("inches");
    doc->setMode(Document::Mode::sketching);
    doc->plan.set(Json::object());
    doc->messages.errorMessage.set("Something went wrong");
    doc->selection.selectedFaceNames.set({"F1|end", "F2"});
    doc->selection.selectedEdgeNames.set({"E7"});
    EditableParameter grip;
    grip.label = "Depth";
    grip.value = 12;
    grip.unit = "mm";
    doc->selection.activeParameter.set(grip);

    const std::vector<std::string> lines = linesOf(problemReportText(*doc, kDate));
    const std::vector<std::string> document(lines.begin() + 7, lines.begin() + 12);
    EXPECT_EQ(document, (std::vector<std::string>{
                            "Document: Bracket — /home/someone/Parts/Bracket.morvodoc",
                            "Kind: plan",
                            "Mode: sketching",
                            "Units: inches",
                            "Unsaved changes: true",
                        }));
    EXPECT_EQ(lines[13], "Status: " + doc->messages.statusMessage.get());
    EXPECT_EQ(lines[14], "Error: Something went wrong");

    const std::vector<std::string> tail(lines.begin() + 16, lines.end());
    const Feature& extrude = doc->part().features->at(1);
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "Features (6):",
                        "  1. #1 Sketch 1 [sketch]",
                        "  2. #" + std::to_string(extrude.id) + " " + extrude.displayName() + " [extrude value=10.0]",
                        "  3. #" + std::to_string(rows[2].id) + " Sketch " + std::to_string(open->id) +
                            " [sketch] (rolled back)",
                        "  4. #20 " + upToNext.displayName() + " [extrude value=10.0 end=upToNext] (rolled back)",
                        "  5. #21 " + fillet.displayName() + " [fillet value=2.5 edges=3] (rolled back)",
                        "  6. #22 " + shell.displayName() +
                            " [shell value=1.0 faces=[\"F1|end\", \"odd \\\"name\\\"\"]] (rolled back)",
                        "",
                        "Sketches (2):",
                        "  Sketch 1: " + sketch->plane->label() + " — 4 points, 4 lines, 0 circles, 0 arcs, 4 " +
                            "constraints, " + std::to_string(sketch->degreesOfFreedom.get()) + " DOF",
                        openSketchLine,
                        "",
                        "Selection: faces [\"F1|end\", \"F2\"], edges [\"E7\"]",
                        "Grip: Depth = 12.0 mm",
                        "Solid: 6 faces, volume 1000.000 mm³",
                    }));
}

TEST(ProblemReport, TheReadmeAlignsItsFileListAndEndsWithoutALineFeed) {
    const std::string& readme = problemReportReadme();
    EXPECT_TRUE(readme.starts_with("This folder was written by Morvo.Co ▸ Help ▸ Report a Problem.\n\n"));
    EXPECT_NE(readme.back(), '\n');
    const std::vector<std::string> lines = linesOf(readme);
    ASSERT_EQ(lines.size(), 10u);
    for (int i : {2, 3, 4}) {
        // The descriptions start in the seventeenth column.
        EXPECT_EQ(lines[i][15], ' ') << lines[i];
        EXPECT_NE(lines[i][16], ' ') << lines[i];
    }
    EXPECT_EQ(lines[2].substr(0, 16), "document.morvo  ");
    EXPECT_EQ(lines[3].substr(0, 16), "report.txt      ");
    EXPECT_EQ(lines[4].substr(0, 16), "events.log      ");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[8], "    coredumpctl list morvo");
}

class ProblemReportFolder : public ::testing::Test {
protected:
    test::ScratchFolder scratch;
    ScopedEnvironment temporary{"TMPDIR", (scratch / "tmp").string()};
    void SetUp() override { fs::create_directories(scratch / "tmp"); }
    std::shared_ptr<Document> doc = test::blockDocument(10);
};

TEST_F(ProblemReportFolder, WritesTheDocumentTheReportTheReadmeAndTheEventTrace) {
    writeFileAtomically(scratch / "tmp" / "morvo-events.log", "pointer down 10 20\n");
    fs::path folder = scratch / "Reports" / "Morvo Report 2025-01-31 09.15";

    EXPECT_EQ(writeProblemReport(folder, *doc), "Report written to Morvo Report 2025-01-31 09.15");

    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"document.morvo", "report.txt", "README.txt", "events.log"}));
    const std::string saved = readFile(folder / "document.morvo");
    EXPECT_EQ(DocumentFile::decode(saved), doc->makeDocumentFile());
    EXPECT_EQ(saved, writeJson(readJson(saved))) << "pretty-printed with sorted keys";
    const std::string report = readFile(folder / "report.txt");
    EXPECT_TRUE(report.starts_with("Morvo.Co problem report\nWritten: ")) << report;
    EXPECT_TRUE(report.ends_with("Solid: 6 faces, volume 1000.000 mm³\n")) << report;
    EXPECT_EQ(readFile(folder / "README.txt"), problemReportReadme());
    EXPECT_EQ(readFile(folder / "events.log"), "pointer down 10 20\n");
}

TEST_F(ProblemReportFolder, WithoutAnEventTraceTheFolderHoldsThreeFiles) {
    fs::path folder = scratch / "Report";
    EXPECT_EQ(writeProblemReport(folder, *doc), "Report written to Report");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"document.morvo", "report.txt", "README.txt"}));
    // A folder written with its trailing slash is named the same.
    EXPECT_EQ(writeProblemReport(scratch.path.string() + "/Again/", *doc), "Report written to Again");
}

TEST_F(ProblemReportFolder, AFailureIsReportedAndKeepsWhatWasWrittenBeforeIt) {
    writeFileAtomically(scratch / "a file", "x");
    EXPECT_EQ(writeProblemReport(scratch / "a file" / "Report", *doc), "Could not write the report: The folder “" +
                                                                           (scratch / "a file" / "Report").string() +
                                                                           "” cannot be made: Not a directory.");

    // Something that is no file stands where report.txt goes.
    fs::path folder = scratch / "Blocked";
    fs::create_directories(folder / "report.txt");
    EXPECT_EQ(writeProblemReport(folder, *doc), "Could not write the report: “" + (folder / "report.txt").string() +
                                                    "” is not a file Morvo can write over; nothing was written.");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"document.morvo", "report.txt"}));
    EXPECT_TRUE(fs::is_directory(folder / "report.txt"));
}

TEST_F(ProblemReportFolder, ThePanelAsksForANewFolderAndTheResultIsRevealed) {
    ScopedEnvironment utc("TZ", "UTC");
    std::vector<ui::FilePanelRequest> asked;
    std::vector<fs::path> revealed;
    auto reveal = [&](const fs::path& path) { revealed.push_back(path); };
    std::optional<fs::path> answer = scratch / "Chosen";
    ui::ScopedFilePanelResponder responder([&](const ui::FilePanelRequest& request) {
        asked.push_back(request);
        return answer;
    });

    EXPECT_EQ(chooseProblemReportFolder(*doc, kDate, reveal), "Report written to Chosen");
    ASSERT_EQ(asked.size(), 1u);
    ui::FilePanelRequest want;
    want.kind = ui::FilePanelRequest::Kind::save;
    want.title = "Report a Problem";
    want.prompt = "Write Report";
    want.message =
        "A folder with the document, a description of its state, and the event log. Send it with what you saw.";
    want.proposedName = "Morvo Report 2025-01-31 09.15";
    want.canCreateFolders = true;
    EXPECT_EQ(asked[0], want);
    EXPECT_EQ(revealed, std::vector<fs::path>{scratch / "Chosen"});
    EXPECT_EQ(namesIn(scratch / "Chosen").size(), 3u);

    // A failed write is revealed too, with its sentence.
    writeFileAtomically(scratch / "taken", "x");
    answer = scratch / "taken";
    std::optional<std::string> message = chooseProblemReportFolder(*doc, kDate, reveal);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->starts_with("Could not write the report: ")) << *message;
    EXPECT_EQ(revealed.size(), 2u);

    // Cancelling says nothing and writes nothing.
    answer = std::nullopt;
    EXPECT_EQ(chooseProblemReportFolder(*doc, kDate, reveal), std::nullopt);
    EXPECT_EQ(revealed.size(), 2u);
    EXPECT_EQ(namesIn(scratch.path), (std::set<std::string>{"tmp", "Chosen", "taken"}));
}

TEST_F(ProblemReportFolder, WithoutAFilePanelNothingIsWrittenAndTheToastSaysWhy) {
    bool revealed = false;
    EXPECT_EQ(chooseProblemReportFolder(*doc, kDate, [&](const fs::path&) { revealed = true; }),
              "Choosing a folder is not available in this build yet.");
    EXPECT_FALSE(revealed);
    EXPECT_EQ(namesIn(scratch.path), (std::set<std::string>{"tmp"}));
}

}  // namespace
}  // namespace morvo
