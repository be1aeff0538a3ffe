// The items of the start screen's lists: draft rows, workspace cards, recent
// and example cards, and project cards.

#include <chrono>
#include <utility>

#include "platform/gfx/image/Image.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/ImageView.h"
#include "platform/ui/present/Menu.h"
#include "start/cards/CardStyles.h"
#include "start/screen/StartLook.h"
#include "start/screen/StartScreen.h"
#include "ui/window/ShellTab.h"

namespace morvo {

using ui::View;

namespace {

gfx::Color withAlpha(gfx::Color c, double alpha) {
    c.alpha = alpha;
    return c;
}

std::chrono::sys_seconds nowOf(ui::BuildContext& bc) {
    double now = bc.window() ? bc.window()->now() : ui::realClock()->now();
    return std::chrono::sys_seconds{std::chrono::seconds{static_cast<long long>(now)}};
}

// Text that wraps to as many lines as it needs.
View wrapping(const std::string& text, double size, gfx::Color color) {
    return ui::RichText(gfx::AttributedText{{gfx::TextRun{text, MorvoTheme::font(size), color}}})
        .fixedSize(false, true);
}

// sRGB 0.80, 0.86, 0.38.
const gfx::Color kLime{204, 219, 97, 1};

struct WorkspaceCard {
    const char* title;
    const char* symbol;
    MorvoTheme::Hue hue;
    MorvoTheme::Side side;
    StartScreen::Action StartScreen::*action;
    const char* detail;
};
const WorkspaceCard kWorkspaceCards[] = {
    {"Part", "cube", MorvoTheme::Hue::blue, MorvoTheme::Side::parts, &StartScreen::onNewPart,
     "Sketch a profile, make it solid, put it on a drawing. Millimetres, 1:1."},
    {"Architecture", "building.2", MorvoTheme::Hue::teal, MorvoTheme::Side::architecture, &StartScreen::onNewPlan,
     "Walls, doors and windows on a grid, built into a model and issued as sheets."},
    {"Electrical", "bolt", MorvoTheme::Hue::red, MorvoTheme::Side::electrical, &StartScreen::onNewElectrical,
     "Receptacles, switches and lights on a plan, wired to circuits; the panel schedule and the service load, "
     "computed; the code checked. Free."},
    {"Board", "cpu", MorvoTheme::Hue::green, MorvoTheme::Side::board, &StartScreen::onNewBoard,
     "A printed circuit board: parts from a built-in footprint set, pads on nets, copper routed by hand with the "
     "design rules checked; Gerbers, drills, BOM and centroid out."},
    {"First part", "graduationcap", MorvoTheme::Hue::blue, MorvoTheme::Side::parts, &StartScreen::onGuide,
     "A plate with a hole, with the app saying what to click next — sketch, solid, hole, drawing. Ten minutes."},
};

View tabChip(const ShellTab& tab, MorvoTheme::Appearance appearance, const MorvoTheme::Palette& palette) {
    View dot = ui::Fill(ui::shapes::circle(), MorvoTheme::hueInk(tab.hue, appearance)).frame(6, 6);
    return ui::HStack({dot, ui::Text(tab.name, {.color = palette.fg2}).font(11, gfx::FontWeight::medium)}, 6,
                      ui::VAlign::center)
        .padding({4, 7, 4, 9})
        .overlay(ui::StrokeBorder(ui::shapes::capsule(), palette.lineStrong, 1))
        .opacity(tab.mode ? 1 : 0.45)
        .help(tab.coming.value_or(tab.name))
        .accessibilityLabel(tab.name);
}

}  // namespace

// ---- drafts

View StartScreen::draftRow(const Drafts::Draft& draft) const {
    auto screen = *this;
    return ui::Component([screen, draft](ui::BuildContext& bc) {
        const gfx::Color accent = MorvoTheme::accent(bc.env()).base;
        // Read again on every drawing: the picture may have been written since.
        std::shared_ptr<const gfx::Image> picture;
        if (auto url = draft.thumbnailURL())
            if (auto image = gfx::Image::readPng(url->string(), 2)) picture = std::make_shared<gfx::Image>(*image);
        View face = picture ? ui::Image(picture, {.resizable = true, .mode = ui::ContentMode::fill, .decorative = true})
                                  .frame(56, 40)
                                  .clipShape([](ui::Rect r) { return gfx::Path::roundedRect(r, 6, true); })
                                  .testId("draft.picture")
                            : ui::Symbol("doc.badge.clock", accent).font(22).frame(56, 40).testId("doc.badge.clock");
        std::string name = draft.name + (draft.source ? " (0.7 file)" : "");
        std::string status = draftStatus(draft, nowOf(bc));
        View text = ui::VStack({ui::Text(name).font(13, gfx::FontWeight::semibold).accessibilityLabel(name),
                                ui::Text(status, {.color = startInk(MorvoInk::Role::secondary)})
                                    .font(11)
                                    .accessibilityLabel(status)},
                               2, ui::HAlign::leading);
        auto onDiscard = screen.onDiscardDraft;
        auto onOpen = screen.onOpenDraft;
        View discard = ui::Button([onDiscard, draft] { if (onDiscard) onDiscard(draft); },
                                  ui::Text("Discard", {.color = startInk(MorvoInk::Role::secondary)}).font(12))
                           .accessibilityLabel("Discard");
        View open = ui::Button([onOpen, draft] { if (onOpen) onOpen(draft); },
                               ui::Text("Open", {.color = gfx::Color{255, 255, 255, 1}})
                                   .font(12, gfx::FontWeight::semibold)
                                   .padding({7, 14, 7, 14})
                                   .background(ui::Fill(ui::shapes::capsule(), withAlpha(accent, accent.alpha * 0.85))))
                        .accessibilityLabel("Open");
        return ui::HStack({face, text, ui::Spacer(), discard, open}, 12, ui::VAlign::center)
            .padding(12)
            .background(ui::Fill(ui::shapes::roundedRect(12), withAlpha(accent, accent.alpha * 0.10)))
            .overlay(ui::StrokeBorder(ui::shapes::roundedRect(12), withAlpha(accent, accent.alpha * 0.40), 1))
            .testId("draft.row");
    });
}

// ---- workspaces

std::vector<View> StartScreen::workspaceCards() const {
    const auto appearance = this->appearance;
    const auto& palette = MorvoTheme::palette(appearance);
    std::vector<View> cards;
    for (const auto& card : kWorkspaceCards) {
        const MorvoTheme::Ink ink = MorvoTheme::hueInk(card.hue, appearance);
        const bool badged = card.action == &StartScreen::onGuide && guideIsNew;
        View tile = ui::Symbol(card.symbol, ink)
                        .font(22, gfx::FontWeight::light)
                        .frame(44, 44)
                        .background(ui::Fill(ui::shapes::roundedRect(12), withAlpha(ink, 0.16)));
        std::vector<View> top{tile};
        if (badged) {
            top.push_back(ui::Spacer());
            top.push_back(ui::Text("START HERE", {.tracking = 0.8, .color = kLime})
                              .font(10, gfx::FontWeight::semibold)
                              .padding({4, 8, 4, 8})
                              .background(ui::Fill(ui::shapes::capsule(), withAlpha(kLime, 0.14)))
                              .accessibilityLabel("START HERE"));
        }
        std::vector<View> chips;
        for (const auto& tab : ShellTab::tabs(card.side)) chips.push_back(tabChip(tab, appearance, palette).id(tab.name));
        View face =
            ui::VStack({ui::HStack(std::move(top), 8, ui::VAlign::top), ui::Spacer(18),
                        ui::Text(card.title, {.tracking = -0.5, .color = palette.fg1}).font(26, gfx::FontWeight::semibold),
                        wrapping(card.detail, 13, palette.fg2).padding({8, 0, 0, 0}),
                        ui::HStack(std::move(chips), 6, ui::VAlign::center).padding({18, 0, 0, 0})},
                       0, ui::HAlign::leading)
                .padding(24)
                .frame({.maxWidth = gfx::infinity,
                        .minHeight = 200,
                        .alignment = {ui::HAlign::leading, ui::VAlign::top}});
        View glow = ui::GradientFill(gfx::Gradient::radial({{0, withAlpha(ink, 0.16)}, {1, withAlpha(ink, 0)}},
                                                           {0.5, 1}, 0, 260));
        face = face.background(ui::Fill(ui::shapes::roundedRect(24), palette.glass))
                   .overlay(ui::StrokeBorder(ui::shapes::roundedRect(24), palette.glassBorder, 1))
                   .background(glow.clipShape([](ui::Rect r) { return gfx::Path::roundedRect(r, 24, true); }),
                               ui::Alignment::bottom());
        std::function<void()> action = this->*card.action;
        cards.push_back(ui::Button([action] { if (action) action(); }, face)
                            .accessibilityLabel(card.title)
                            .id(card.title));
    }
    return cards;
}

// ---- recents and examples

std::vector<View> StartScreen::recentCards(const std::vector<RecentDocuments::Entry>& entries) const {
    auto recents = this->recents;
    auto onOpenRecent = this->onOpenRecent;
    return ui::ForEach(entries, [](const RecentDocuments::Entry& e) { return e.id; },
                       [recents, onOpenRecent](const RecentDocuments::Entry& entry) {
                           return ui::Component([recents, onOpenRecent, entry](ui::BuildContext& bc) {
                               RevealFile reveal = bc.env().get(revealFileKey);
                               PartCard card{entry.thumbnail, entry.name, recentDetail(entry, nowOf(bc)),
                                             [onOpenRecent, entry] { if (onOpenRecent) onOpenRecent(entry); }};
                               std::weak_ptr<RecentDocuments> list = recents;
                               return ui::contextMenu(card.view(), [reveal, list, entry] {
                                   return ui::Menu{
                                       ui::menuAction("Show in File Manager",
                                                      [reveal, entry] { if (reveal) reveal(entry.url); }),
                                       ui::menuAction("Remove from Recents", [list, entry] {
                                           if (auto l = list.lock()) l->forget(entry);
                                       })};
                               });
                           });
                       });
}

std::vector<View> StartScreen::exampleCards() const {
    auto onSample = this->onSample;
    std::vector<View> cards;
    for (SampleKind kind : allSampleKinds()) {
        PartCard card{samplePreview(kind, false), std::string(cardTitle(kind)), std::string(cardDetail(kind)),
                      [onSample, kind] { if (onSample) onSample(kind); }};
        cards.push_back(card.view().id(std::string(rawValue(kind))));
    }
    return cards;
}

// ---- projects

View StartScreen::projectCard(const RecentProjects::Entry& entry) const {
    auto onOpen = onOpenProject;
    auto onForget = onForgetProject;
    return ui::Component([entry, onOpen, onForget](ui::BuildContext& bc) {
        const gfx::Color accent = MorvoTheme::accent(bc.env()).base;
        RevealFile reveal = bc.env().get(revealFileKey);
        const bool missing = entry.summary.find("missing") != std::string::npos;
        const gfx::Color summaryInk = missing ? MorvoTheme::hueInk(MorvoTheme::Hue::orange, MorvoTheme::Appearance::dark)
                                              : startInk(MorvoInk::Role::secondary);
        View label =
            ui::HStack({ui::Symbol("folder.fill", withAlpha(accent, accent.alpha * 0.85)).font(18),
                        ui::VStack({ui::Text(entry.name).font(13, gfx::FontWeight::medium),
                                    ui::Text(entry.summary, {.color = summaryInk})
                                        .accessibilityLabel(entry.summary)
                                        .font(10)},
                                   2, ui::HAlign::leading),
                        ui::Spacer(0)},
                       11, ui::VAlign::center)
                .padding(12)
                .frame({.maxWidth = gfx::infinity, .alignment = ui::Alignment::leading()})
                .background(ui::Fill(ui::shapes::roundedRect(10), gfx::Color{255, 255, 255, 0.05}))
                .overlay(ui::StrokeBorder(ui::shapes::roundedRect(10), gfx::Color{255, 255, 255, 0.08}, 1));
        View card = ui::Button([onOpen, entry] { if (onOpen) onOpen(entry); }, label)
                        .help(entry.folder.string() + "\nDrop a part here to put it in the project")
                        .accessibilityLabel(entry.name);
        return ui::contextMenu(card, [reveal, onForget, entry] {
            return ui::Menu{ui::menuAction("Show in File Manager", [reveal, entry] { if (reveal) reveal(entry.folder); }),
                            ui::menuAction("Remove from Projects", [onForget, entry] { if (onForget) onForget(entry); })};
        });
    });
}

}  // namespace morvo
