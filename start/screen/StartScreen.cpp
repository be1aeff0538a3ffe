#include "start/screen/StartScreen.h"

#include <utility>

#include "kernel/MKKernel.h"
#include "platform/desktop/FileManager.h"
#include "platform/gfx/image/Image.h"
#include "platform/text/RelativeDate.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/RunFlags.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/layout/Scroll.h"
#include "start/screen/LightStart.h"
#include "start/screen/StartLook.h"
#include "ui/look/MorvoInk.h"
#include "ui/shell/ReleaseFeed.h"

namespace morvo {

using ui::View;

const ui::EnvironmentKey<RevealFile> revealFileKey{[](const std::filesystem::path& item) {
    revealInFileManager(item);
}};
const ui::EnvironmentKey<std::optional<std::string>> versionTextKey{std::nullopt};

namespace {

SamplePreviewRenderer& previewRenderer() {
    static SamplePreviewRenderer renderer;
    return renderer;
}

struct SampleRow {
    StartScreen::SampleKind kind;
    const char* raw;
    const char* title;
    const char* detail;
};
const SampleRow kSamples[] = {
    {StartScreen::SampleKind::plate, "plate", "Plate with Holes", "Sketch, holes, extrude"},
    {StartScreen::SampleKind::bracket, "bracket", "Bracket", "Join and cut across three sketches"},
    {StartScreen::SampleKind::slot, "slot", "Rounded Slot", "Arcs in a closed profile"},
    {StartScreen::SampleKind::roundedPlate, "roundedPlate", "Rounded Plate", "Sketch fillets and construction geometry"},
    {StartScreen::SampleKind::faceBoss, "faceBoss", "Boss on a Face", "A sketch anchored to a model face"},
    {StartScreen::SampleKind::pulley, "pulley", "Revolved Pulley", "A revolved profile"},
};
const SampleRow& sampleRow(StartScreen::SampleKind kind) {
    for (const auto& row : kSamples)
        if (row.kind == kind) return row;
    return kSamples[0];
}

constexpr const char* kUpgradeTitle = "Upgrade old files to packages…";
constexpr const char* kUpgradeTooltip =
    "Writes a .morvodoc beside each older .morvo in a folder you choose; the originals are left as they are";

// The column's sections are padded below by these.
constexpr double kAboveHeader = 52;
constexpr double kBelowHeaderWithDrafts = 14;
constexpr double kBelowHeader = 30;
constexpr double kBelowDrafts = 22;
constexpr double kBelowSection = 30;

View grid(ui::GridColumns columns, double rowSpacing, std::vector<View> cells) {
    return ui::Grid(columns, rowSpacing, std::move(cells)).frame({.maxWidth = gfx::infinity});
}

}  // namespace

// ---- the samples

const std::vector<StartScreen::SampleKind>& StartScreen::allSampleKinds() {
    static const std::vector<SampleKind> all = [] {
        std::vector<SampleKind> out;
        for (const auto& row : kSamples) out.push_back(row.kind);
        return out;
    }();
    return all;
}

std::string_view StartScreen::rawValue(SampleKind kind) { return sampleRow(kind).raw; }
std::string_view StartScreen::cardTitle(SampleKind kind) { return sampleRow(kind).title; }
std::string_view StartScreen::cardDetail(SampleKind kind) { return sampleRow(kind).detail; }

std::optional<StartScreen::SampleKind> StartScreen::sampleKindFromRaw(std::string_view raw) {
    for (const auto& row : kSamples)
        if (raw == row.raw) return row.kind;
    return std::nullopt;
}

void installSamplePreviewRenderer(SamplePreviewRenderer renderer) { previewRenderer() = std::move(renderer); }

std::shared_ptr<const gfx::Image> samplePreview(StartScreen::SampleKind kind, bool day) {
    const auto& renderer = previewRenderer();
    return renderer ? renderer(kind, day) : nullptr;
}

// ---- texts

std::string StartScreen::creditsText() { return "OpenCascade " + MKKernel::occtVersion() + " · millimetres"; }

std::string StartScreen::recentDetail(const RecentDocuments::Entry& entry, std::chrono::sys_seconds now) {
    auto opened = std::chrono::time_point_cast<std::chrono::seconds>(entry.openedAt);
    std::string text = relativeDate(opened, now, RelativeDateStyle::numeric);
    if (entry.needsPermission) text += " · click to open — it will ask";
    return text;
}

std::string StartScreen::draftStatus(const Drafts::Draft& draft, std::chrono::sys_seconds now) {
    return "Draft, saved " + relativeDate(draft.savedAt, now, RelativeDateStyle::named) +
           " — kept until you name it or discard it";
}

bool StartScreen::showsUpgradeLink(const std::vector<RecentDocuments::Entry>& entries) const {
    if (!onUpgradeRecents) return false;
    for (const auto& entry : entries)
        if (entry.url.extension() == ".morvo") return true;
    return false;
}

// ---- the page

namespace {
// A head's text alone, for the recents' head row which spaces it itself.
View headText(const std::string& text) {
    return ui::Text(text, {.tracking = 1.5, .color = startInk(MorvoInk::Role::tertiary)})
        .font(11, gfx::FontWeight::semibold, kMonoFace)
        .accessibilityLabel(text);
}
}  // namespace

View StartScreen::sectionHead(const std::string& text) { return headText(text).padding({0, 0, 10, 0}); }

View StartScreen::backdrop() {
    const auto& p = MorvoTheme::Palette::dark();
    auto blue = MorvoTheme::hueInk(MorvoTheme::Hue::blue, MorvoTheme::Appearance::dark);
    auto glow = [](gfx::Color c, double alpha, gfx::Point centre, double radius) {
        gfx::Color clear = c;
        clear.alpha = 0;
        c.alpha = alpha;
        return ui::GradientFill(gfx::Gradient::radial({{0, c}, {1, clear}}, centre, 0, radius));
    };
    gfx::Color background = p.background;
    background.alpha = 1;
    return ui::ZStack({ui::ColorFill(background), glow(blue, 0.16, {0.8, -0.1}, 720),
                       glow(p.fg1, 0.05, {-0.1, 1.1}, 640)})
        .allowsHitTesting(false)
        .testId("start.backdrop");
}

View StartScreen::page() const {
    auto screen = *this;
    return ui::Component([screen](ui::BuildContext& bc) {
        std::vector<RecentDocuments::Entry> entries;
        if (screen.recents) {
            bc.observeProperty(screen.recents->entries);
            entries = screen.recents->entries.get();
        }
        std::vector<View> column;
        column.push_back(screen.header().padding(
            {kAboveHeader, 0, screen.drafts.empty() ? kBelowHeader : kBelowHeaderWithDrafts, 0}));
        if (!screen.drafts.empty()) {
            column.push_back(sectionHead("DRAFTS"));
            column.push_back(
                ui::VStack(ui::ForEach(screen.drafts, [](const Drafts::Draft& d) { return d.id; },
                                       [&](const Drafts::Draft& d) { return screen.draftRow(d); }),
                           8, ui::HAlign::center)
                    .padding({0, 0, kBelowDrafts, 0}));
        }
        column.push_back(sectionHead("START"));
        column.push_back(grid(ui::GridColumns::adaptive(320, std::nullopt, 20), 20, screen.workspaceCards())
                             .padding({0, 0, kBelowSection, 0}));
        if (!screen.projects.empty()) {
            column.push_back(sectionHead("PROJECTS"));
            column.push_back(grid(ui::GridColumns::adaptive(240, std::nullopt, 12), 12,
                                  ui::ForEach(screen.projects, [](const RecentProjects::Entry& e) { return e.id; },
                                              [&](const RecentProjects::Entry& e) { return screen.projectCard(e); }))
                                 .padding({0, 0, kBelowSection, 0}));
        }
        const auto pictureColumns = ui::GridColumns::adaptive(220, 300, 14);
        if (!entries.empty()) {
            std::vector<View> head{headText("RECENT"), ui::Spacer()};
            if (screen.showsUpgradeLink(entries))
                head.push_back(
                    ui::Button(screen.onUpgradeRecents,
                               ui::Text(kUpgradeTitle, {.color = MorvoTheme::accent(bc.env()).base}).font(11))
                        .help(kUpgradeTooltip)
                        .accessibilityLabel(kUpgradeTitle));
            column.push_back(ui::HStack(std::move(head), 8, ui::VAlign::center).padding({0, 0, 10, 0}));
            column.push_back(
                grid(pictureColumns, 14, screen.recentCards(entries)).padding({0, 0, kBelowSection, 0}));
        }
        column.push_back(sectionHead("EXAMPLES"));
        column.push_back(grid(pictureColumns, 14, screen.exampleCards()));
        column.push_back(ui::Spacer(24));
        column.push_back(ui::Text(creditsText(), {.color = startInk(MorvoInk::Role::quaternary)})
                             .font(10, gfx::FontWeight::regular, kMonoFace)
                             .accessibilityLabel(creditsText())
                             .padding({0, 0, 20, 0}));

        View body = ui::VStack(std::move(column), 0, ui::HAlign::leading)
                        .padding(gfx::Insets::horizontal(56))
                        .frame({.maxWidth = kStartColumnWidth, .alignment = ui::Alignment::leading()})
                        .frame({.maxWidth = gfx::infinity})
                        .testId("start.column");
        return withStartLook(ui::VStack({body, ui::Spacer(0)}, 0, ui::HAlign::center)
                                 .frame({.maxWidth = gfx::infinity,
                                         .maxHeight = gfx::infinity,
                                         .alignment = ui::Alignment::top()})
                                 .background(backdrop()));
    });
}

View StartScreen::view() const {
    if (appearance == MorvoTheme::Appearance::light) return LightStart{*this}.view().testId("start");
    if (ui::RunFlags::current().uiProof) return page().testId("start");
    return ui::ScrollView(page(), {.showsIndicators = true}).background(backdrop()).testId("start");
}

// ---- the header

namespace {

struct ActionLook {
    const char* symbol;
    std::string title;
    gfx::FontWeight weight = gfx::FontWeight::medium;
    double sides = 16;
    gfx::Color fill{255, 255, 255, 0.06};
    std::optional<gfx::Color> border = gfx::Color{255, 255, 255, 0.10};
    std::string tooltip;
    std::optional<gfx::Color> ink;
    std::optional<double> labelWidth;  // the most the label may take
};

View actionButton(const ActionLook& look, std::function<void()> action) {
    View title = ui::Text(look.title, {.truncation = look.labelWidth ? gfx::Truncation::middle : gfx::Truncation::end,
                                       .color = look.ink});
    View label = ui::HStack({ui::Symbol(look.symbol, look.ink), title}, 6, ui::VAlign::center)
                     .font(13, look.weight);
    // At its natural width, up to the limit where there is one.
    if (look.labelWidth) label = label.frame({.maxWidth = *look.labelWidth});
    label = label.fixedSize();
    View face = label.padding({9, look.sides, 9, look.sides}).background(ui::Fill(ui::shapes::capsule(), look.fill));
    if (look.border) face = face.overlay(ui::StrokeBorder(ui::shapes::capsule(), *look.border, 1));
    View button = ui::Button(std::move(action), face).accessibilityLabel(look.title);
    if (!look.tooltip.empty()) button = button.help(look.tooltip);
    return button;
}

SemanticVersion shownVersion(const ui::Environment& env) {
    if (const auto& text = env.get(versionTextKey)) return SemanticVersion::parse(*text).value_or(SemanticVersion{});
    return runningVersion();
}

}  // namespace

View StartScreen::header() const {
    auto screen = *this;
    return ui::Component([screen](ui::BuildContext& bc) {
        const gfx::Color accent = MorvoTheme::accent(bc.env()).base;
        auto tinted = [accent](double alpha) {
            gfx::Color c = accent;
            c.alpha *= alpha;
            return c;
        };
        const std::string version = shownVersion(bc.env()).description();
        View chip = ui::Button(screen.onWhatsNew,
                               ui::Text(version)
                                   .font(12, gfx::FontWeight::medium, kMonoFace)
                                   .padding({3, 7, 3, 7})
                                   .background(ui::Fill(ui::shapes::capsule(), gfx::Color{255, 255, 255, 0.08})))
                        .help("What's new in this version")
                        .accessibilityLabel(version)
                        .testId("start.versionChip");
        View brand = ui::VStack(
            {ui::BaselineHStack({ui::Text("Morvo").font(44, gfx::FontWeight::light).accessibilityLabel("Morvo"), chip},
                                10),
             ui::HStack({ui::Text("Parametric solid modelling", {.color = startInk(MorvoInk::Role::secondary)})
                             .font(13),
                         ui::Button(screen.onWhatsNew, ui::Text("What's new", {.color = accent}).font(12))
                             .accessibilityLabel("What's new")},
                        8, ui::VAlign::center)},
            4, ui::HAlign::leading);

        std::vector<View> actions;
        if (screen.onResume)
            actions.push_back(actionButton({.symbol = "arrow.uturn.forward",
                                            .title = "Continue " + screen.resumeTitle,
                                            .border = tinted(0.5),
                                            .tooltip = "Back to the work you were in — it is still open",
                                            .labelWidth = kResumeLabelWidth},
                                           screen.onResume));
        actions.push_back(actionButton({.symbol = "folder", .title = "Open…"}, screen.onOpen));
        actions.push_back(actionButton(
            {.symbol = "folder.badge.plus",
             .title = "New Project",
             .tooltip = "A folder that holds the documents of one job"},
            screen.onNewProject));
        actions.push_back(actionButton(
            {.symbol = "square.split.bottomrightquarter",
             .title = "New Plan",
             .tooltip = "Architectural drafting: walls, doors, windows on a sheet"},
            screen.onNewPlan));
        actions.push_back(actionButton({.symbol = "plus",
                                        .title = "New Part",
                                        .weight = gfx::FontWeight::semibold,
                                        .sides = 18,
                                        .fill = tinted(0.85),
                                        .border = std::nullopt,
                                        .ink = gfx::Color{255, 255, 255, 1}},
                                       screen.onNewPart));
        View row = ui::HStack(std::move(actions), 10, ui::VAlign::center).testId("start.actions");
        return ui::HStack({brand, ui::Spacer(), row}, 24, ui::VAlign::bottom).testId("start.header");
    });
}

}  // namespace morvo
