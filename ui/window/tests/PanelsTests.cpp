#include <gtest/gtest.h>

#include <filesystem>

#include "model/document/Document.h"
#include "model/persistence/checkpoints/CheckpointStore.h"
#include "platform/files/Files.h"
#include "platform/tests/Scratch.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/window/BrowserSurface.h"
#include "ui/window/GlassPanel.h"
#include "ui/window/MilestoneNoteField.h"

using namespace morvo;
using MorvoTheme::Appearance;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint32_t> pixelsOf(ui::UiDriver& d) {
    auto image = d.render(2);
    EXPECT_TRUE(image);
    if (!image) return {};
    return {image->data(), image->data() + image->width() * image->height()};
}

// A 120 × 80 card over white, in the given appearance.
std::vector<std::uint32_t> card(Appearance appearance, double radius, bool isDefaultCard) {
    ui::UiDriver d(
        [=] {
            return GlassPanel(ui::EmptyView().frame(120, 80), ui::shapes::roundedRect(radius), isDefaultCard)
                .padding(20)
                .background(ui::ColorFill({255, 255, 255, 1}))
                .environment(MorvoTheme::AppearanceKey, appearance);
        },
        {160, 120});
    return pixelsOf(d);
}

// A document saved as a package whose checkpoint index holds two milestones.
struct Milestones {
    test::ScratchFolder scratch;
    fs::path package = scratch / "Plate.morvodoc";
    std::shared_ptr<Document> doc = Document::make(nullptr);

    Milestones() {
        fs::create_directories(package / "checkpoints");
        doc->files.fileURL.set(package);
        std::vector<CheckpointRecord> records;
        for (std::int64_t id : {3, 7}) {
            CheckpointRecord r;
            r.id = id;
            r.kind = CheckpointRecord::Kind::milestone;
            r.label = id == 3 ? "Holes drilled" : "Fillets done";
            r.digest = "d" + std::to_string(id);
            records.push_back(r);
        }
        store().writeIndex(records);
    }
    CheckpointStore store() const { return CheckpointStore(package); }
    std::optional<std::string> noteOf(std::int64_t id) const {
        for (const auto& r : store().readIndex())
            if (r.id == id) return r.note;
        return std::nullopt;
    }
};

}  // namespace

TEST(GlassPanel, ALightDefaultCardTakesTheStandardCornersAndDarkKeepsItsShape) {
    EXPECT_EQ(card(Appearance::light, 14, true), card(Appearance::light, 10, false));
    EXPECT_NE(card(Appearance::light, 14, false), card(Appearance::light, 10, false));
    EXPECT_EQ(card(Appearance::dark, 14, true), card(Appearance::dark, 14, false));
    EXPECT_NE(card(Appearance::dark, 14, true), card(Appearance::dark, 10, false));
}

TEST(BrowserSurface, ACardInLightAndANarrowerColumnWithAHairlineInDark) {
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        const auto& palette = MorvoTheme::palette(appearance);
        ui::UiDriver d(
            [=] {
                return BrowserSurface{appearance, palette, {255, 0, 0, 0.2}}(ui::ColorFill({0, 0, 255, 1}).testId("content"));
            },
            {600, 500});
        auto content = d.frameOf("content");
        auto surface = d.frameOf("browserSurface");
        ASSERT_TRUE(content && surface);
        EXPECT_EQ(surface->height, 500);  // the whole height
        if (appearance == Appearance::light) {
            EXPECT_EQ(content->width, kBrowserCardWidth);
            EXPECT_EQ(content->x - surface->x, 12);
            EXPECT_EQ(content->y - surface->y, 12);
            EXPECT_EQ(surface->width, kBrowserCardWidth + 24);
            EXPECT_FALSE(d.find("browserHairline"));
        } else {
            EXPECT_EQ(content->width, kBrowserColumnWidth);
            EXPECT_EQ(content->x, surface->x);
            EXPECT_EQ(surface->width, kBrowserColumnWidth);
            auto hairline = d.frameOf("browserHairline");
            ASSERT_TRUE(hairline);
            EXPECT_EQ(hairline->width, 1);
            EXPECT_EQ(hairline->x + 1, surface->x + surface->width);
            EXPECT_EQ(hairline->height, 500);
        }
    }
}

TEST(MilestoneNote, TheTitleIsTheMilestonesLabelElseMilestone) {
    Milestones m;
    EXPECT_EQ(milestoneTitle(*m.doc, 7), "Fillets done");
    EXPECT_EQ(milestoneTitle(*m.doc, 4), "Milestone");  // no such record
    writeFileAtomically(m.store().indexFile(), "[{\"id\": 7, \"label\": ");
    EXPECT_EQ(milestoneTitle(*m.doc, 7), "Milestone");  // unreadable index
    fs::remove(m.store().indexFile());
    EXPECT_EQ(milestoneTitle(*m.doc, 7), "Milestone");
    EXPECT_EQ(milestoneTitle(*Document::make(nullptr), 7), "Milestone");  // no package at all
}

TEST(MilestoneNote, EnterKeepsTheTrimmedNoteAndEveryWayOutClosesThePrompt) {
    struct Case {
        const char* typed;
        std::optional<std::string> kept;
    } cases[] = {{"  Thicker ribs\n", "Thicker ribs"}, {" \t\n ", std::nullopt}};
    for (const auto& c : cases) {
        Milestones m;
        m.doc->files.pendingNoteMilestoneId.set(7);
        keepMilestoneNote(*m.doc, 7, c.typed);
        EXPECT_EQ(m.noteOf(7), c.kept) << c.typed;
        EXPECT_EQ(m.noteOf(3), std::nullopt);
        EXPECT_FALSE(m.doc->files.pendingNoteMilestoneId.get());
    }

    Milestones m;
    const auto before = m.doc->files.pendingNoteMilestoneId.notifications();
    dismissMilestoneNote(*m.doc);  // nothing pending: nobody is told
    EXPECT_EQ(m.doc->files.pendingNoteMilestoneId.notifications(), before);
}

TEST(MilestoneNote, TheFieldTakesTheFocusAndAnswersEnterEscAndSkip) {
    for (const char* way : {"enter", "escape", "skip"}) {
        Milestones m;
        m.doc->files.pendingNoteMilestoneId.set(3);
        ui::UiDriver d([&] { return MilestoneNoteField{m.doc, 3}.view(); }, {700, 44});
        d.settle();
        auto field = d.frameOf("milestone.field");
        ASSERT_TRUE(field);
        EXPECT_EQ(field->width, 260);
        ui::Node* title = d.find("milestone.title");
        ASSERT_TRUE(title);
        d.type("Deeper pocket");  // reaches the field only when it holds the focus
        EXPECT_EQ(ui::fieldTextOf(*d.findKind("TextField")), "Deeper pocket") << way;
        const std::string chosen = way;
        if (chosen == "enter") {
            d.press(ui::Key::returnKey);
        } else if (chosen == "escape") {
            d.press(ui::Key::escape);
        } else {
            EXPECT_TRUE(d.click("Skip"));
        }
        EXPECT_FALSE(m.doc->files.pendingNoteMilestoneId.get()) << way;
        EXPECT_EQ(m.noteOf(3), std::string(way) == "enter" ? std::optional<std::string>("Deeper pocket") : std::nullopt)
            << way;
    }
}
