// The history panel over a real document saved as a package: its index and
// header are written by hand where a test needs records of a given shape.
#include "ui/history/HistoryView.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "platform/files/Files.h"
#include "platform/gfx/image/Image.h"
#include "platform/tests/Scratch.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;
using Record = CheckpointRecord;
using Kind = CheckpointRecord::Kind;
using Group = HistoryView::Group;
using std::chrono::sys_seconds;

// The driver's clock starts here.
const sys_seconds kNow{std::chrono::seconds(1'800'000'000)};

Record record(std::int64_t id, Kind kind, std::optional<std::int64_t> parent = std::nullopt,
              std::optional<double> volume = std::nullopt) {
    Record r;
    r.id = id;
    r.kind = kind;
    r.label = "r" + std::to_string(id);
    r.digest = "d" + std::to_string(id);
    r.parentMilestoneId = parent;
    r.metrics.features = id;
    r.metrics.volumeMM3 = volume;
    r.date = kNow - std::chrono::minutes(10 - id);
    return r;
}

std::vector<std::int64_t> ids(const std::vector<Record>& records) {
    std::vector<std::int64_t> out;
    for (const Record& r : records) out.push_back(r.id);
    return out;
}

// The first text shown at or below a node.
std::string shownText(const ui::Node* node) {
    if (!node) return "<not shown>";
    std::string text = ui::textOf(*node);
    if (!text.empty()) return text;
    for (const auto& child : node->children) {
        std::string inner = shownText(child.get());
        if (inner != "<not shown>" && !inner.empty()) return inner;
    }
    return "";
}

struct HistoryFixture : ::testing::Test {
    test::ScratchFolder folder;
    std::shared_ptr<Document> doc = test::syncDocument();
    fs::path package = folder / "Plate.morvodoc";
    std::vector<std::string> toasts;

    void SetUp() override { ASSERT_TRUE(doc->save(package).starts_with("Saved")); }

    CheckpointStore store() const { return CheckpointStore(package); }
    void writeIndex(const std::vector<Record>& records) {
        fs::create_directories(store().folder());
        store().writeIndex(records);
    }
    ui::UiDriver driver() {
        return ui::UiDriver(
            [this] {
                return HistoryView(doc, MorvoTheme::Appearance::light,
                                   [this](const std::string& text) { toasts.push_back(text); }, false)
                    .view();
            },
            {kHistoryPanelWidth, 1400});
    }
    static std::string text(ui::UiDriver& d, const std::string& key) { return shownText(d.find(key)); }
    // What the first text field shows.
    static std::optional<std::string> noteShown(ui::UiDriver& d) {
        d.window().update();
        const ui::Node* field = d.window().find([](const ui::Node& n) { return ui::fieldTextOf(n).has_value(); });
        return field ? ui::fieldTextOf(*field) : std::nullopt;
    }
    // The row keys shown, top to bottom.
    static std::vector<std::string> rowsShown(ui::UiDriver& d) {
        std::vector<std::pair<double, std::string>> rows;
        d.window().update();
        d.window().find([&](const ui::Node& n) {
            if (n.testId.starts_with("checkpoint.") && n.testId.find('.', 11) == std::string::npos)
                rows.emplace_back(n.frame.y, n.testId);
            return false;
        });
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> out;
        for (auto& [y, key] : rows) out.push_back(key);
        return out;
    }
};

TEST(HistoryGroups, LooseCheckpointsFirstThenMilestonesNewestFirst) {
    // auto 1, auto 2, milestone 3 owning both, auto 4, then a second milestone
    // 5 owning 4 and an index that wrongly names a milestone as owned.
    std::vector<Record> records{record(1, Kind::automatic, 3), record(2, Kind::automatic, 3),
                                record(3, Kind::milestone), record(4, Kind::automatic)};
    auto groups = HistoryView::groups(records);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_FALSE(groups[0].milestone);
    EXPECT_EQ(ids(groups[0].checkpoints), (std::vector<std::int64_t>{4}));
    EXPECT_EQ(groups[1].milestone->id, 3);
    EXPECT_EQ(ids(groups[1].checkpoints), (std::vector<std::int64_t>{1, 2}));

    records[3].parentMilestoneId = 5;
    records.push_back(record(5, Kind::milestone, 3));
    records.push_back(record(6, Kind::prerestore));
    groups = HistoryView::groups(records);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(ids(groups[0].checkpoints), (std::vector<std::int64_t>{6}));
    EXPECT_EQ(groups[1].milestone->id, 5);
    EXPECT_EQ(ids(groups[1].checkpoints), (std::vector<std::int64_t>{4}));
    EXPECT_EQ(groups[2].milestone->id, 3);
    EXPECT_EQ(ids(groups[2].checkpoints), (std::vector<std::int64_t>{1, 2})) << "a milestone is never owned";

    EXPECT_TRUE(HistoryView::groups({}).empty());
    EXPECT_EQ(HistoryView::groups({record(1, Kind::milestone)}).size(), 1u);
}

TEST(HistoryTexts, SummaryComparesWithTheNearestEarlierVolume) {
    auto milestone = [](std::optional<double> volume) { return record(3, Kind::milestone, std::nullopt, volume); };
    struct Case {
        std::vector<Record> earlier;
        std::optional<double> volume;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{record(1, Kind::automatic, 3, 10'000)}, 10'501, "3 features · 10.5 cm³ (+0.5)"},
        {{record(1, Kind::automatic, 3, 10'000)}, 10'000.4, "3 features · 10.0 cm³"},
        {{record(1, Kind::automatic, 3, 12'000)}, 10'000, "3 features · 10.0 cm³ (-2.0)"},
        // A record without a volume is skipped, not read as empty.
        {{record(1, Kind::automatic, 3, 9'000), record(2, Kind::automatic, 3)}, 10'000, "3 features · 10.0 cm³ (+1.0)"},
        // Later records do not count, nor does anything without an earlier volume.
        {{record(4, Kind::automatic, std::nullopt, 1)}, 10'000, "3 features · 10.0 cm³"},
        {{record(1, Kind::automatic, 3, 10'000)}, std::nullopt, "3 features"},
    };
    for (const Case& c : cases) {
        std::vector<Record> records = c.earlier;
        records.push_back(milestone(c.volume));
        std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.id < b.id; });
        EXPECT_EQ(HistoryView::summary(milestone(c.volume), records), c.expected);
    }
    Record failed = milestone(2'000);
    failed.health = Record::Health{false, {2}, {}};
    EXPECT_EQ(HistoryView::summary(failed, {failed}), "3 features · 2.0 cm³ · did not build");
    failed.health->clean = true;
    EXPECT_EQ(HistoryView::summary(failed, {failed}), "3 features · 2.0 cm³");
}

TEST(HistoryTexts, RowTitlesStepsAndEmptyStates) {
    Record external = record(1, Kind::external);
    EXPECT_EQ(HistoryView::rowTitle(external), "From elsewhere");
    external.writer = "Workshop iMac";
    EXPECT_EQ(HistoryView::rowTitle(external), "From Workshop iMac");
    EXPECT_EQ(HistoryView::rowTitle(record(2, Kind::prerestore)), "Before revert");
    EXPECT_EQ(HistoryView::rowTitle(record(3, Kind::automatic)), "r3");
    EXPECT_EQ(HistoryView::rowTitle(record(4, Kind::milestone)), "r4");

    EXPECT_EQ(HistoryView::stepsLabel(1), "1 step");
    EXPECT_EQ(HistoryView::stepsLabel(2), "2 steps");
    EXPECT_EQ(HistoryView::stepsLabel(0), "0 steps");

    EXPECT_EQ(HistoryView::emptyStateText(true), "Nothing recorded yet — the first change to the features will be.");
    EXPECT_EQ(HistoryView::emptyStateText(false),
              "Checkpoints are recorded as the features change; Ctrl+S marks a milestone.");
}

TEST(HistoryTexts, DatesAndRelativeDates) {
    using namespace std::chrono;
    const std::vector<std::pair<seconds, std::string>> cases{
        {seconds(0), "now"},
        {seconds(12), "12 seconds ago"},
        {seconds(90), "1 minute ago"},
        {minutes(2), "2 minutes ago"},
        {hours(3), "3 hours ago"},
        {hours(30), "yesterday"},
        {days(4), "4 days ago"},
        {days(8), "last week"},
        {days(15), "2 weeks ago"},
        {days(40), "last month"},
        {days(800), "2 years ago"},
        {-minutes(5), "in 5 minutes"},
        {-days(1), "tomorrow"},
    };
    for (const auto& [ago, expected] : cases) EXPECT_EQ(relativeDateText(kNow - ago, kNow), expected) << expected;

    // The milestone's date: day, month and year, then the time as rows show it.
    const std::string date = abbreviatedDateTime(kNow);
    EXPECT_NE(date.find("2027, "), std::string::npos) << date;
    EXPECT_TRUE(date.ends_with(", " + shortTimeOfDay(kNow))) << date;
    EXPECT_NE(date.front(), '0');
    EXPECT_EQ(shortTimeOfDay(kNow).size(), 5u);
}

TEST_F(HistoryFixture, WithoutRecordsTheEmptyLineShowsAndNothingElse) {
    auto d = driver();
    EXPECT_EQ(text(d, "history.empty"),
              "Checkpoints are recorded as the features change; Ctrl+S marks a milestone.");
    EXPECT_FALSE(d.find("history.group"));
    EXPECT_FALSE(d.find("exports"));
    EXPECT_FALSE(d.find("history.stopComparing"));
    EXPECT_NEAR(d.frameOf("history")->width, 250, 1e-9);

    // An index that does not read is no history either.
    test::addBlock(*doc, 10);
    fs::create_directories(store().folder());
    writeFileAtomically(store().indexFile(), "{ not json");
    auto again = driver();
    EXPECT_EQ(text(again, "history.empty"), "Nothing recorded yet — the first change to the features will be.");
}

TEST_F(HistoryFixture, GroupsAreDrawnAndAMilestoneOpensItsSteps) {
    writeIndex({record(1, Kind::automatic, 3), record(2, Kind::automatic, 3), record(3, Kind::milestone),
                record(4, Kind::automatic), record(5, Kind::external)});
    auto d = driver();
    EXPECT_FALSE(d.find("history.empty"));
    EXPECT_EQ(text(d, "history.sinceLastMilestone"), "SINCE THE LAST MILESTONE");
    EXPECT_EQ(rowsShown(d), (std::vector<std::string>{"checkpoint.5", "checkpoint.4"})) << "newest first";
    EXPECT_EQ(text(d, "checkpoint.5.title"), "From elsewhere");
    EXPECT_EQ(text(d, "checkpoint.4.detail"), shortTimeOfDay(record(4, Kind::automatic).date) + " · 4 features");
    EXPECT_LT(d.frameOf("checkpoint.4")->maxY(), d.frameOf("milestone.3")->y);

    EXPECT_EQ(text(d, "milestone.3.label"), "r3");
    EXPECT_EQ(text(d, "milestone.3.summary"), "3 features");
    EXPECT_EQ(text(d, "milestone.3.steps"), "2 steps");
    EXPECT_EQ(ui::symbolNameOf(*d.window().find([](const ui::Node& n) {
        return !ui::symbolNameOf(n).empty() && n.frame.y > 0 && ui::symbolNameOf(n).starts_with("chevron");
    })),
              "chevron.right");
    EXPECT_TRUE(d.find("milestone.3.thumbnail.placeholder"));
    const auto card = *d.frameOf("milestone.3");
    EXPECT_NEAR(card.x, 8, 1e-9);
    EXPECT_NEAR(card.width, 250 - 16, 1e-9);

    ASSERT_TRUE(d.click("milestone.3.steps"));
    EXPECT_EQ(rowsShown(d), (std::vector<std::string>{"checkpoint.5", "checkpoint.4", "checkpoint.2", "checkpoint.1"}));
    EXPECT_GT(d.frameOf("checkpoint.2")->y, card.maxY());
    // Redraws keep the panel's own state.
    doc->history.historyVersion.set(doc->history.historyVersion.get() + 1);
    EXPECT_EQ(rowsShown(d).size(), 4u);
    ASSERT_TRUE(d.click("milestone.3.steps"));
    EXPECT_EQ(rowsShown(d).size(), 2u);
}

TEST_F(HistoryFixture, NoteFieldKeepsSavesAndRemovesTheNote) {
    Record milestone = record(1, Kind::milestone);
    milestone.note = "First fit";
    writeIndex({milestone});
    auto d = driver();
    EXPECT_EQ(noteShown(d),
              "First fit");

    // Return without typing keeps the stored note.
    ASSERT_TRUE(d.click("milestone.1.note"));
    d.press(ui::Key::returnKey);
    EXPECT_EQ(doc->checkpoints()[0].note, "First fit");

    // Typed text is a draft until Return, then saved as typed.
    d.type("  ");
    EXPECT_EQ(doc->checkpoints()[0].note, "First fit");
    doc->history.historyVersion.set(doc->history.historyVersion.get() + 1);
    EXPECT_EQ(noteShown(d),
              "First fit  ") << "the draft survives a redraw";
    d.press(ui::Key::returnKey);
    EXPECT_EQ(doc->checkpoints()[0].note, "First fit  ");

    // Emptied, Return removes the key from the index.
    std::string error;
    ASSERT_TRUE(d.run("key A+ctrl", &error)) << error;
    d.press(ui::Key::backspace);
    d.press(ui::Key::returnKey);
    EXPECT_FALSE(doc->checkpoints()[0].note);
    EXPECT_EQ(readFile(store().indexFile()).find("\"note\""), std::string::npos);
}

TEST_F(HistoryFixture, RestoreCompareAndStopComparing) {
    test::addBlock(*doc, 10);
    auto first = doc->recordCheckpoint(Kind::automatic);
    ASSERT_TRUE(first);
    test::addBlock(*doc, 20, {{20, 20, 30, 30}});
    auto milestone = doc->recordCheckpoint(Kind::milestone);
    ASSERT_TRUE(milestone);
    auto d = driver();

    const std::string m = "milestone." + std::to_string(milestone->id);
    const std::string c = "checkpoint." + std::to_string(first->id);
    ASSERT_TRUE(d.click(m + ".steps"));
    EXPECT_EQ(text(d, m + ".compare"), "Compare");
    ASSERT_TRUE(d.click(c + ".compare"));
    EXPECT_EQ(doc->files.comparingCheckpointId.get(), first->id);
    EXPECT_TRUE(doc->renderer().ghost());
    EXPECT_EQ(text(d, c + ".compare"), "Shown");
    EXPECT_EQ(text(d, "history.stopComparing"), "Stop comparing");

    ASSERT_TRUE(d.click(m + ".compare"));
    EXPECT_EQ(text(d, m + ".compare"), "Shown as ghost");
    EXPECT_EQ(text(d, c + ".compare"), "Compare");
    ASSERT_TRUE(d.click("history.stopComparing"));
    EXPECT_FALSE(doc->files.comparingCheckpointId.get());
    EXPECT_FALSE(doc->renderer().ghost());
    EXPECT_FALSE(d.find("history.stopComparing"));
    EXPECT_TRUE(toasts.empty()) << "comparing shows no toast";

    ASSERT_TRUE(d.click(c + ".restore"));
    EXPECT_EQ(toasts, (std::vector<std::string>{"Reverted to " + first->label}));
    EXPECT_EQ(doc->part().features.get().size(), 2u);
    // The restore recorded the state it left; that row is now shown.
    EXPECT_EQ(text(d, "history.sinceLastMilestone"), "SINCE THE LAST MILESTONE");

    // A record whose snapshot has gone.
    fs::remove(store().snapshotFile(milestone->id));
    ASSERT_TRUE(d.click(m + ".restore"));
    EXPECT_EQ(toasts.back(), "That checkpoint is gone");
}

TEST_F(HistoryFixture, ThumbnailOrPlaceholder) {
    Record good = record(1, Kind::milestone), broken = record(2, Kind::milestone);
    good.hasThumbnail = broken.hasThumbnail = true;
    writeIndex({good, broken});
    auto picture = gfx::Image::make(8, 6);
    picture->clear({200, 10, 10, 1});
    ASSERT_TRUE(picture->writePng(store().thumbnailFile(1).string()));
    writeFileAtomically(store().thumbnailFile(2), "not a picture");
    EXPECT_EQ(store().thumbnailFile(1).filename(), "000001.png");

    auto d = driver();
    auto frame = d.frameOf("milestone.1.thumbnail");
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->width, 64, 1e-9);
    EXPECT_NEAR(frame->height, 46, 1e-9);
    EXPECT_TRUE(d.find("milestone.2.thumbnail.placeholder"));
    EXPECT_FALSE(d.find("milestone.2.thumbnail"));
}

struct ExportFixture : HistoryFixture {
    void SetUp() override {
        HistoryFixture::SetUp();
        doc->setShape(MKKernel::boxFromX(0, 0, 0, 10, 10, 10));
    }
    RememberedExport remembered(std::string id, std::string digest) {
        RememberedExport e;
        e.id = std::move(id);
        e.kind = RememberedExport::Kind::step;
        e.path = (folder / "parts" / "plate.step").string();
        e.lastWritten = kNow - std::chrono::minutes(2);
        e.digestAtWrite = std::move(digest);
        return e;
    }
};

TEST_F(ExportFixture, RowsShowStalenessAndTheirSwitches) {
    auto fresh = remembered("A", doc->currentDigest());
    auto stale = remembered("B", "0123");
    stale.kind = RememberedExport::Kind::gcode;
    stale.post = "grbl";
    stale.refresh = false;
    doc->saveExports({fresh, stale});
    auto d = driver();

    EXPECT_EQ(text(d, "exports"), "EXPORTS");
    EXPECT_EQ(text(d, "export.A.name"), "plate.step");
    EXPECT_EQ(text(d, "export.A.detail"), "STEP · 2 minutes ago");
    EXPECT_EQ(text(d, "export.B.detail"), "G-code (grbl) · 2 minutes ago");
    EXPECT_FALSE(d.find("export.A.stale"));
    EXPECT_EQ(text(d, "export.B.stale"), "stale");
    EXPECT_EQ(d.find("export.A.refresh")->help, "Re-run this export on every milestone");
    EXPECT_EQ(d.find("export.A.forget")->help, "Forget this export");
    EXPECT_EQ(d.find("export.A.refresh")->accessibilityValue, "on");
    EXPECT_EQ(d.find("export.B.refresh")->accessibilityValue, "off");

    ASSERT_TRUE(d.click("export.B.refresh"));
    EXPECT_TRUE(doc->rememberedExports()[1].refresh);
    EXPECT_EQ(d.find("export.B.refresh")->accessibilityValue, "on");
    ASSERT_TRUE(d.click("export.A.refresh"));
    EXPECT_FALSE(doc->rememberedExports()[0].refresh);

    ASSERT_TRUE(d.click("export.A.forget"));
    ASSERT_EQ(doc->rememberedExports().size(), 1u);
    EXPECT_FALSE(d.find("export.A.name"));
    ASSERT_TRUE(d.click("export.B.forget"));
    EXPECT_FALSE(d.find("exports")) << "no exports, no section";
    EXPECT_TRUE(toasts.empty());
}

TEST_F(ExportFixture, RefreshNowRewritesEveryExport) {
    ASSERT_TRUE(doc->exportSTL(folder / "plate.stl", true, 0.05, 0).starts_with("Exported"));
    auto d = driver();
    ASSERT_TRUE(d.click("exports.refreshNow"));
    EXPECT_EQ(toasts, (std::vector<std::string>{"Refreshed 1 export"}));
    EXPECT_TRUE(d.find("exports"));

    // A header that no longer reads shows no exports.
    writeFileAtomically(package / "container.json", "{ broken");
    doc->history.historyVersion.set(doc->history.historyVersion.get() + 1);
    EXPECT_FALSE(d.find("exports"));
}

}  // namespace
}  // namespace morvo
