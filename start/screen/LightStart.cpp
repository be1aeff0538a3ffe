#include "start/screen/LightStart.h"

#include <utility>

#include "platform/gfx/image/Image.h"
#include "platform/text/RelativeDate.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/anim/TimelineView.h"
#include "platform/ui/core/Gestures.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/CanvasView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/layout/Scroll.h"
#include "platform/ui/present/Menu.h"
#include "start/cards/CardStyles.h"
#include "start/robotarm/RobotArmAnimation.h"
#include "ui/look/MorvoTheme.h"
#include "ui/shell/ReleaseFeed.h"
#include "ui/window/MorvoTitleBar.h"

namespace morvo {

using ui::View;

namespace {

const MorvoTheme::Palette& light() { return MorvoTheme::Palette::light(); }

gfx::Color withAlpha(gfx::Color c, double alpha) {
    c.alpha = alpha;
    return c;
}

std::chrono::sys_seconds nowOf(ui::BuildContext& bc) {
    double now = bc.window() ? bc.window()->now() : ui::realClock()->now();
    return std::chrono::sys_seconds{std::chrono::seconds{static_cast<long long>(now)}};
}

View wrapping(const std::string& text, double size, gfx::Color color) {
    return ui::RichText(gfx::AttributedText{{gfx::TextRun{text, MorvoTheme::font(size), color}}})
        .fixedSize(false, true)
        .accessibilityLabel(text);
}

View label(const std::string& text, double size, gfx::FontWeight weight, std::optional<gfx::Color> color = std::nullopt,
           double tracking = 0) {
    return ui::Text(text, {.tracking = tracking, .color = color}).font(size, weight).accessibilityLabel(text);
}

View plainButton(std::function<void()> action, View face, const std::string& name) {
    return ui::Button([action] { if (action) action(); }, std::move(face)).accessibilityLabel(name);
}

// Filled and bordered alike: the hero, the workspace cards, the two side cards.
View panelled(View view, double radius) {
    return view.background(ui::Fill(ui::shapes::roundedRect(radius), light().panel))
        .overlay(ui::StrokeBorder(ui::shapes::roundedRect(radius), light().glassBorder, 1));
}

// Where an illustration goes: the empty raised panel it is drawn on.
View illustrationPanel(double height, double radius) {
    return ui::Fill(ui::shapes::roundedRect(radius), light().panelRaised)
        .frame({.maxWidth = gfx::infinity, .minHeight = height, .maxHeight = height});
}

struct WorkspaceCard {
    const char* symbol;
    const char* title;
    const char* detail;
    StartScreen::Action StartScreen::*action;
};
const WorkspaceCard kCards[] = {
    {"cube", "Part", "Sketch, model, draw and make a solid part.", &StartScreen::onNewPart},
    {"building.2", "Floor plan", "Walls, openings, roofs and a walkable house.", &StartScreen::onNewPlan},
    {"bolt", "Electrical", "Devices wired to circuits, the panel and the load.", &StartScreen::onNewElectrical},
    {"cpu", "Circuit board", "Parts, nets and copper, then a fab package.", &StartScreen::onNewBoard},
};

gfx::Color cardInk(size_t index, const MorvoTheme::Accent& accent) {
    switch (index) {
        case 1: return MorvoTheme::architectureInk();
        case 2: return MorvoTheme::electricalInk();
        case 3: return MorvoTheme::boardInk();
        default: return accent.base;
    }
}

// The hero's arm, redrawn every frame; its memory lives with the view so
// the pointer, clicks and width changes carry from frame to frame.
View robotArm() {
    return ui::Component([](ui::BuildContext& bc) {
        std::shared_ptr<start::ArmState> arm =
            bc.state<std::shared_ptr<start::ArmState>>("arm", std::make_shared<start::ArmState>()).get();
        const auto accent = MorvoTheme::accent(bc.env());
        const bool still = bc.env().get(ui::reduceMotionKey);
        View drawing = ui::TimelineView({}, [arm, accent, still](const ui::TimelineContext& time) {
            const double date = time.date;
            return ui::Canvas([arm, accent, still, date](ui::CanvasContext& c, ui::Size size) {
                auto frame = start::RobotArmAnimation::frame(*arm, size, date, still);
                start::RobotArmAnimation::draw(c.target(), frame, accent);
            });
        });
        ui::Window* window = bc.window();
        return ui::gesture(drawing.onContinuousHover([arm](std::optional<ui::Point> at) { arm->pointer = at; }),
                           ui::TapGesture{1, [arm, window](ui::Point) {
                                              arm->click(window ? window->now() : ui::realClock()->now());
                                          }})
            .accessibilityLabel(start::RobotArmAnimation::accessibilityLabel);
    });
}

constexpr const char* kUpgradeTitle = "Upgrade old files to packages…";

}  // namespace

// ---- layout and texts

LightStart::Layout LightStart::layoutFor(double width) {
    Layout layout;
    layout.iconRail = width < 1100;
    layout.sideColumn = width >= 1240;
    const double left = width - layout.railWidth() - (layout.sideColumn ? 300 : 0) - 80;
    layout.cardColumns = left >= 720 ? 4 : 2;
    return layout;
}

std::string LightStart::recentDetail(const RecentDocuments::Entry& entry, std::chrono::sys_seconds now) {
    auto opened = std::chrono::time_point_cast<std::chrono::seconds>(entry.openedAt);
    std::string text = relativeDate(opened, now, RelativeDateStyle::named);
    if (entry.needsPermission) text += " · it will ask";
    return text;
}

std::string LightStart::shownVersion(const ui::Environment& env) {
    if (const auto& text = env.get(versionTextKey))
        return SemanticVersion::parse(*text).value_or(SemanticVersion{}).description();
    return runningVersion().description();
}

std::string LightStart::versionLine(const ui::Environment& env) { return shownVersion(env) + " · Beta"; }

// ---- the page

View LightStart::view() const {
    auto page = *this;
    View body = ui::GeometryReader([page](const ui::GeometryProxy& proxy) {
        // Before the first layout the width is not known yet: build nothing
        // rather than a page for zero width that would then animate open.
        if (proxy.size.width <= 0) return ui::Spacer(0);
        const Layout layout = layoutFor(proxy.size.width);
        std::vector<View> row{page.rail(layout.iconRail).id("light.rail"),
                              page.mainColumn(layout).frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity})};
        if (layout.sideColumn)
            row.push_back(page.sideColumn().transition(
                ui::Transition::move(ui::Edge::trailing).combined(ui::Transition::opacity())));
        const auto curve = ui::Animation::standard();
        // One key for the three values: a change of any of them animates the row.
        const std::string key = std::string(layout.sideColumn ? "side" : "noSide") + "/" +
                                std::to_string(layout.cardColumns) + "/" + (layout.iconRail ? "icons" : "rail");
        return ui::HStack(std::move(row), 0, ui::VAlign::top)
            .frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity, .alignment = ui::Alignment{ui::HAlign::leading, ui::VAlign::top}})
            .animation(curve, key);
    });
    gfx::Color background = light().background;
    return body.background(ui::ColorFill(background))
        .foreground(light().fg1)
        .environment(MorvoTheme::AppearanceKey, MorvoTheme::Appearance::light)
        .environment(ui::colorSchemeKey, ui::ColorScheme::light)
        .testId("start.light");
}

// ---- the rail

View LightStart::rail(bool iconRail) const {
    auto screen = this->screen;
    return ui::Component([screen, iconRail](ui::BuildContext& bc) {
        const auto accent = MorvoTheme::accent(bc.env());
        const auto& p = light();
        std::vector<View> items;

        // The brand.
        gfx::StrokeStyle markStroke;
        markStroke.width = 1.6;
        markStroke.cap = gfx::LineCap::round;
        markStroke.join = gfx::LineJoin::miter;
        markStroke.miterLimit = 10;
        View tile = ui::Stroke(ui::customShape([](ui::Rect r) { return brandMarkPath(r); }),
                               p.accentForeground, markStroke)
                        .frame(18, 18)
                        .frame(30, 30)
                        .background(ui::Fill(ui::shapes::roundedRect(8), accent.base))
                        .testId("light.brandTile");
        std::vector<View> brand{tile};
        if (!iconRail) {
            const std::string version = LightStart::versionLine(bc.env());
            View versionButton = plainButton(screen.onWhatsNew, ui::Text(version, {.color = p.fg3}).font(11), version)
                                     .help("What's new in this version")
                                     .testId("light.version");
            brand.push_back(ui::VStack({label("Morvo", 15, gfx::FontWeight::bold), versionButton}, 1,
                                       ui::HAlign::leading)
                                .fixedSize()
                                .transition(ui::Transition::opacity()));
        }
        items.push_back(ui::HStack(std::move(brand), 10, ui::VAlign::center)
                            .padding({44, iconRail ? 0.0 : 8.0, 22, iconRail ? 0.0 : 8.0}));

        // New part.
        const auto white = p.accentForeground;
        View newLabel = RailLabelStyle{iconRail}
                            .body(ui::Symbol("plus", white).font(13, gfx::FontWeight::semibold),
                                  ui::Text("New part", {.color = white}).font(13, gfx::FontWeight::semibold).fixedSize());
        View newFace = iconRail ? newLabel.frame(38, 38) : newLabel.frame({.maxWidth = gfx::infinity, .minHeight = 38, .maxHeight = 38});
        newFace = newFace.background(ui::Fill(ui::shapes::roundedRect(8), accent.base))
                      .contentShape([](ui::Rect r) { return gfx::Path::rect(r); });
        View newPart = plainButton(screen.onNewPart, newFace, "New part").testId("light.newPart");
        if (iconRail) newPart = newPart.help("New part");
        items.push_back(newPart.padding({0, iconRail ? 0.0 : 4.0, 18, iconRail ? 0.0 : 4.0}));

        // The navigation rows.
        auto navRow = [&](const char* symbol, const std::string& title, bool active, StartScreen::Action action,
                          const std::string& id) {
            const gfx::Color ink = active ? accent.base : p.fg1;
            std::vector<View> parts{ui::Symbol(symbol, ink).font(14).frame(18, std::nullopt)};
            if (!iconRail) {
                parts.push_back(ui::Text(title, {.truncation = gfx::Truncation::middle, .color = ink})
                                    .font(13, active ? gfx::FontWeight::semibold : gfx::FontWeight::regular));
                parts.push_back(ui::Spacer(0));
            }
            View face = ui::HStack(std::move(parts), 10, ui::VAlign::center).padding(gfx::Insets::horizontal(10));
            face = iconRail ? face.frame(40, 34) : face.frame({.maxWidth = gfx::infinity, .minHeight = 34, .maxHeight = 34});
            if (active) face = face.background(ui::Fill(ui::shapes::roundedRect(7), accent.soft));
            face = face.contentShape([](ui::Rect r) { return gfx::Path::rect(r); });
            View button = plainButton(std::move(action), face, title).testId(id);
            if (iconRail) button = button.help(title);
            return button;
        };
        std::vector<View> rows;
        if (screen.onResume)
            rows.push_back(navRow("arrow.uturn.forward", "Continue " + screen.resumeTitle, true, screen.onResume,
                                  "light.nav.first"));
        else
            rows.push_back(navRow("house", "Home", true, nullptr, "light.nav.first"));
        rows.push_back(navRow("folder", "Open…", false, screen.onOpen, "light.nav.open"));
        rows.push_back(navRow("folder.badge.plus", "New project", false, screen.onNewProject, "light.nav.newProject"));
        rows.push_back(navRow("sparkles", "What's new", false, screen.onWhatsNew, "light.nav.whatsNew"));
        items.push_back(ui::VStack(std::move(rows), 2, ui::HAlign::leading));

        // The projects, named on one line each.
        if (!iconRail && !screen.projects.empty()) {
            items.push_back(ui::Text("PROJECTS", {.tracking = 0.84, .color = p.fg3})
                                .font(10.5, gfx::FontWeight::semibold)
                                .accessibilityLabel("PROJECTS")
                                .padding({22, 10, 8, 10}));
            RevealFile reveal = bc.env().get(revealFileKey);
            auto onOpen = screen.onOpenProject;
            auto onForget = screen.onForgetProject;
            std::vector<View> projectRows = ui::ForEach(
                screen.projects, [](const RecentProjects::Entry& e) { return e.id; },
                [&](const RecentProjects::Entry& entry) {
                    View face = ui::HStack({ui::Fill(ui::shapes::roundedRect(2), accent.base).frame(8, 8),
                                            ui::Text(entry.name).font(13).fixedSize(), ui::Spacer(0)},
                                           10, ui::VAlign::center)
                                    .padding(gfx::Insets::horizontal(10))
                                    .frame({.maxWidth = gfx::infinity, .minHeight = 32, .maxHeight = 32})
                                    .contentShape([](ui::Rect r) { return gfx::Path::rect(r); });
                    View button = ui::Button([onOpen, entry] { if (onOpen) onOpen(entry); }, face)
                                      .help(entry.folder.string())
                                      .accessibilityLabel(entry.name);
                    return ui::contextMenu(button, [reveal, onForget, entry] {
                        return ui::Menu{
                            ui::menuAction("Show in File Manager", [reveal, entry] { if (reveal) reveal(entry.folder); }),
                            ui::menuAction("Remove from Projects", [onForget, entry] { if (onForget) onForget(entry); })};
                    });
                });
            items.push_back(ui::VStack(std::move(projectRows), 0, ui::HAlign::leading).testId("light.projects"));
        }
        items.push_back(ui::Spacer(12));
        if (!iconRail) {
            const std::string credits = StartScreen::creditsText();
            items.push_back(ui::Text(credits, {.color = p.fg4})
                                .font(10, gfx::FontWeight::regular, "JetBrains Mono")
                                .fixedSize()
                                .accessibilityLabel(credits)
                                .padding({0, 10, 16, 10}));
        }
        const double width = iconRail ? 72 : 248;
        return ui::VStack(std::move(items), 0, iconRail ? ui::HAlign::center : ui::HAlign::leading)
            .padding(gfx::Insets::horizontal(iconRail ? 0 : 12))
            .frame({.minWidth = width, .maxWidth = width, .maxHeight = gfx::infinity,
                    .alignment = iconRail ? ui::Alignment::top() : ui::Alignment{ui::HAlign::leading, ui::VAlign::top}})
            .clipped()
            .background(ui::ColorFill(p.panel))
            .overlay(ui::ColorFill(p.line).frame({.minWidth = 1, .maxWidth = 1, .maxHeight = gfx::infinity}),
                     ui::Alignment::trailing())
            .testId("light.railFrame");
    });
}

// ---- the main column

View LightStart::mainColumn(const Layout& layout) const {
    auto screen = this->screen;
    auto page = *this;
    return ui::Component([screen, page, layout](ui::BuildContext& bc) {
        const auto accent = MorvoTheme::accent(bc.env());
        const auto& p = light();
        std::vector<RecentDocuments::Entry> entries;
        if (screen.recents) {
            bc.observeProperty(screen.recents->entries);
            entries = screen.recents->entries.get();
        }
        std::vector<View> column;

        // The hero.
        View heroText =
            ui::VStack({ui::Text("Start something", {.tracking = -0.52})
                            .font(26, gfx::FontWeight::semibold)
                            .fixedSize()
                            .accessibilityLabel("Start something"),
                        wrapping("Sketch it, make it solid, draw it, cut it or print it.", 13, p.fg3)},
                       8, ui::HAlign::leading)
                .frame({.minWidth = 230, .maxWidth = 230, .alignment = ui::Alignment::leading()})
                .padding({0, 24, 0, 0});
        View arm = robotArm()
                       .frame({.minWidth = 200, .maxWidth = gfx::infinity, .minHeight = 170, .maxHeight = 170})
                       .padding({0, 0, 0, 12})
                       .testId("light.arm");
        column.push_back(panelled(ui::HStack({heroText, arm}, 24, ui::VAlign::center)
                                      .frame({.maxWidth = gfx::infinity, .minHeight = 190, .maxHeight = 190}),
                                  12)
                             .testId("light.hero")
                             .padding({28, 0, 0, 0}));

        // The drafts.
        if (!screen.drafts.empty()) {
            std::vector<View> drafts{label("Drafts", 15, gfx::FontWeight::semibold)};
            for (const auto& draft : screen.drafts) {
                const std::string name = draft.name + (draft.source ? " (0.7 file)" : "");
                const std::string status = StartScreen::draftStatus(draft, nowOf(bc));
                auto onDiscard = screen.onDiscardDraft;
                auto onOpen = screen.onOpenDraft;
                View icon = ui::Symbol("doc.badge.clock", accent.base)
                                .font(16)
                                .frame(32, 32)
                                .background(ui::Fill(ui::shapes::roundedRect(8), accent.soft));
                View text = ui::VStack({label(name, 13, gfx::FontWeight::semibold),
                                        label(status, 12, gfx::FontWeight::regular, p.fg3)},
                                       2, ui::HAlign::leading);
                View discard = plainButton([onDiscard, draft] { if (onDiscard) onDiscard(draft); },
                                           ui::Text("Discard", {.color = p.fg2}).font(12, gfx::FontWeight::medium),
                                           "Discard");
                View open = plainButton([onOpen, draft] { if (onOpen) onOpen(draft); },
                                        ui::Text("Open", {.color = p.accentForeground})
                                            .font(12, gfx::FontWeight::semibold)
                                            .padding(gfx::Insets::horizontal(16))
                                            .frame(std::nullopt, 30)
                                            .background(ui::Fill(ui::shapes::roundedRect(7), accent.base)),
                                        "Open");
                drafts.push_back(ui::HStack({icon, text, ui::Spacer(), discard, open}, 12, ui::VAlign::center)
                                     .padding(12)
                                     .background(ui::Fill(ui::shapes::roundedRect(10), p.panel))
                                     .overlay(ui::StrokeBorder(ui::shapes::roundedRect(10), accent.line, 1))
                                     .id(draft.id)
                                     .testId("light.draft"));
            }
            column.push_back(ui::VStack(std::move(drafts), 10, ui::HAlign::leading).testId("light.drafts"));
        }

        // The workspace cards.
        std::vector<View> cards;
        for (size_t i = 0; i < std::size(kCards); ++i) {
            const auto& card = kCards[i];
            const gfx::Color ink = cardInk(i, accent);
            View tile = ui::Symbol(card.symbol, ink)
                            .font(18)
                            .frame(40, 40)
                            .background(ui::Fill(ui::shapes::roundedRect(10), withAlpha(ink, 0.09)));
            View face = ui::VStack({illustrationPanel(120, 8), tile,
                                    ui::VStack({label(card.title, 14, gfx::FontWeight::semibold),
                                                wrapping(card.detail, 12, p.fg3)},
                                               4, ui::HAlign::leading)},
                                   14, ui::HAlign::leading)
                            .padding(14)
                            .frame({.maxWidth = gfx::infinity, .minHeight = 150, .alignment = ui::Alignment{ui::HAlign::leading, ui::VAlign::top}});
            const auto& near = p.shadowNear;
            face = panelled(face, 12).shadow(near.ink, {0, 1}, 1).contentShape([](ui::Rect r) {
                return gfx::Path::rect(r);
            });
            std::function<void()> action = screen.*card.action;
            cards.push_back(HoverLift(plainButton(action, face, card.title).testId(std::string("light.card.") + card.title))
                                .id(card.title));
        }
        column.push_back(ui::Grid(ui::GridColumns::flexible(layout.cardColumns, 10, 16), 16, std::move(cards))
                             .frame({.maxWidth = gfx::infinity})
                             .testId("light.cards"));

        // The recents.
        const auto pictureColumns = ui::GridColumns::adaptive(170, 260, 16);
        if (!entries.empty()) {
            std::vector<View> head{label("Recent", 15, gfx::FontWeight::semibold), ui::Spacer()};
            if (screen.showsUpgradeLink(entries))
                head.push_back(plainButton(screen.onUpgradeRecents,
                                           ui::Text(kUpgradeTitle, {.color = accent.base}).font(12, gfx::FontWeight::medium),
                                           kUpgradeTitle));
            auto recents = screen.recents;
            auto onOpenRecent = screen.onOpenRecent;
            RevealFile reveal = bc.env().get(revealFileKey);
            const auto now = nowOf(bc);
            std::vector<View> recentCards = ui::ForEach(
                entries, [](const RecentDocuments::Entry& e) { return e.id; },
                [&](const RecentDocuments::Entry& entry) {
                    LightPartCard card{entry.thumbnail, entry.name, recentDetail(entry, now),
                                       [onOpenRecent, entry] { if (onOpenRecent) onOpenRecent(entry); }};
                    std::weak_ptr<RecentDocuments> list = recents;
                    return ui::contextMenu(card.view(), [reveal, list, entry] {
                        return ui::Menu{
                            ui::menuAction("Show in File Manager", [reveal, entry] { if (reveal) reveal(entry.url); }),
                            ui::menuAction("Remove from Recents", [list, entry] {
                                if (auto l = list.lock()) l->forget(entry);
                            })};
                    });
                });
            column.push_back(ui::VStack({ui::HStack(std::move(head), 8, ui::VAlign::center),
                                         ui::Grid(pictureColumns, 16, std::move(recentCards))
                                             .frame({.maxWidth = gfx::infinity})},
                                        14, ui::HAlign::leading)
                                 .testId("light.recents"));
        }

        // The examples, on the day canvas.
        std::vector<View> examples;
        auto onSample = screen.onSample;
        for (auto kind : StartScreen::allSampleKinds()) {
            LightPartCard card{samplePreview(kind, true), std::string(StartScreen::cardTitle(kind)),
                               std::string(StartScreen::cardDetail(kind)),
                               [onSample, kind] { if (onSample) onSample(kind); }};
            examples.push_back(card.view().id(std::string(StartScreen::rawValue(kind))));
        }
        column.push_back(ui::VStack({label("Examples", 15, gfx::FontWeight::semibold),
                                     ui::Grid(pictureColumns, 16, std::move(examples)).frame({.maxWidth = gfx::infinity})},
                                    14, ui::HAlign::leading)
                             .testId("light.examples"));

        if (!layout.sideColumn)
            column.push_back(ui::HStack({page.teaserCard(), page.learningCard()}, 16, ui::VAlign::top)
                                 .transition(ui::Transition::move(ui::Edge::bottom).combined(ui::Transition::opacity()))
                                 .id("light.inline")
                                 .testId("light.inline"));

        View content = ui::VStack(std::move(column), 28, ui::HAlign::leading)
                           .padding({0, 40, 28, 40})
                           .frame({.maxWidth = gfx::infinity, .alignment = ui::Alignment{ui::HAlign::leading, ui::VAlign::top}})
                           .testId("light.main");
        return ScrollViewIfLive(content);
    });
}

// ---- the side column and its cards

View LightStart::sideColumn() const {
    return ui::VStack({teaserCard(), learningCard(), ui::Spacer(0)}, 16, ui::HAlign::leading)
        .padding({28, 0, 0, 24})
        .frame({.minWidth = 300, .maxWidth = 300, .maxHeight = gfx::infinity, .alignment = ui::Alignment::top()})
        .id("light.side")
        .testId("light.side");
}

namespace {
View sideCard(View column) {
    return panelled(column.padding(18).frame({.maxWidth = gfx::infinity, .alignment = ui::Alignment{ui::HAlign::leading, ui::VAlign::top}}),
                    12);
}
}  // namespace

View LightStart::teaserCard() const {
    auto onWhatsNew = screen.onWhatsNew;
    return ui::Component([onWhatsNew](ui::BuildContext& bc) {
        const auto accent = MorvoTheme::accent(bc.env());
        const std::string eyebrow = "WHAT’S NEW · " + shownVersion(bc.env());
        return sideCard(ui::VStack(
                            {label(eyebrow, 10.5, gfx::FontWeight::semibold, accent.base, 0.84).testId("light.teaser.eyebrow"),
                             wrapping("See what changed in this version, and what is coming.", 13, light().fg2),
                             plainButton(onWhatsNew,
                                         ui::Text("Read the release notes", {.color = accent.base})
                                             .font(12.5, gfx::FontWeight::medium),
                                         "Read the release notes")},
                            12, ui::HAlign::leading))
            .testId("light.teaser");
    });
}

View LightStart::learningCard() const {
    auto onGuide = screen.onGuide;
    auto onGuides = screen.onGuides;
    const bool isNew = screen.guideIsNew;
    return ui::Component([onGuide, onGuides, isNew](ui::BuildContext& bc) {
        const auto accent = MorvoTheme::accent(bc.env());
        const auto& p = light();
        std::vector<View> eyebrow{label("LEARN", 10.5, gfx::FontWeight::semibold, p.fg3, 0.84)};
        if (isNew)
            eyebrow.push_back(label("START HERE", 9.5, gfx::FontWeight::semibold, accent.base)
                                  .padding({2, 6, 2, 6})
                                  .background(ui::Fill(ui::shapes::capsule(), accent.soft)));
        View guideRow =
            ui::HStack({ui::Symbol("play.fill").font(12).frame(32, 32).background(
                            ui::Fill(ui::shapes::roundedRect(8), p.hover)),
                        ui::VStack({label("Your first part", 12.5, gfx::FontWeight::medium),
                                    label("Sketch, solid, hole, drawing — ten minutes", 11.5, gfx::FontWeight::regular,
                                          p.fg3)},
                                   2, ui::HAlign::leading),
                        ui::Spacer(0)},
                       10, ui::VAlign::center)
                .contentShape([](ui::Rect r) { return gfx::Path::rect(r); });
        return sideCard(ui::VStack(
                            {ui::HStack(std::move(eyebrow), 8, ui::VAlign::center).testId("light.learn.eyebrow"),
                             illustrationPanel(96, 8),
                             plainButton(onGuide, guideRow, "Your first part").testId("light.firstGuide"),
                             plainButton(onGuides,
                                         ui::Text("All guides & tutorials", {.color = accent.base})
                                             .font(12.5, gfx::FontWeight::medium),
                                         "All guides & tutorials")
                                 .padding({2, 0, 0, 0})},
                            10, ui::HAlign::leading))
            .testId("light.learn");
    });
}

}  // namespace morvo
