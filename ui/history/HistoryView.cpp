#include "ui/history/HistoryView.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "model/document/Document.h"
#include "platform/gfx/image/Image.h"
#include "platform/text/NumberText.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/KeyNames.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/ImageView.h"

namespace morvo {

using namespace ui;
using MorvoTheme::Palette;
using Record = CheckpointRecord;
using Kind = CheckpointRecord::Kind;

// ---- texts

std::vector<HistoryView::Group> HistoryView::groups(const std::vector<Record>& records) {
    std::vector<Group> out;
    Group loose;
    for (const Record& r : records)
        if (r.kind != Kind::milestone && !r.parentMilestoneId) loose.checkpoints.push_back(r);
    if (!loose.checkpoints.empty()) out.push_back(std::move(loose));
    for (auto m = records.rbegin(); m != records.rend(); ++m) {
        if (m->kind != Kind::milestone) continue;
        Group group{*m, {}};
        // A milestone never lists another milestone, whatever the index says.
        for (const Record& r : records)
            if (r.kind != Kind::milestone && r.parentMilestoneId == m->id) group.checkpoints.push_back(r);
        out.push_back(std::move(group));
    }
    return out;
}

std::string HistoryView::summary(const Record& milestone, const std::vector<Record>& records) {
    std::string text = std::to_string(milestone.metrics.features) + " features";
    if (const auto volume = milestone.metrics.volumeMM3) {
        text += cformat(" · %.1f cm³", *volume / 1000);
        // The nearest earlier record that knows its volume; those without one
        // are skipped rather than read as empty.
        for (auto r = records.rbegin(); r != records.rend(); ++r) {
            if (r->id >= milestone.id || !r->metrics.volumeMM3) continue;
            const double change = *volume - *r->metrics.volumeMM3;
            if (std::abs(change) > 0.5) text += cformat(" (%+.1f)", change / 1000);
            break;
        }
    }
    if (milestone.health && !milestone.health->clean) text += " · did not build";
    return text;
}

std::string HistoryView::rowTitle(const Record& record) {
    switch (record.kind) {
        case Kind::prerestore:
            return "Before revert";
        case Kind::external:
            return record.writer ? "From " + *record.writer : "From elsewhere";
        case Kind::automatic:
        case Kind::milestone:
            break;
    }
    return record.label;
}

std::string HistoryView::stepsLabel(std::size_t count) {
    return std::to_string(count) + " step" + (count == 1 ? "" : "s");
}

std::string HistoryView::emptyStateText(bool hasContent) {
    return hasContent ? kNothingRecordedYet : platformKeyText(kCheckpointsExplained);
}

namespace {

// The user's locale names the months; a locale the system does not know
// falls back to the plain one rather than failing the drawing.
std::string localTimeText(std::chrono::sys_seconds when, const char* format) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::ostringstream out;
    try {
        out.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        out.imbue(std::locale::classic());
    }
    out << std::put_time(&local, format);
    return out.str();
}

}  // namespace

std::string abbreviatedDateTime(std::chrono::sys_seconds when) {
    std::string text = localTimeText(when, "%d %b %Y, %H:%M");
    if (!text.empty() && text.front() == '0') text.erase(0, 1);
    return text;
}

std::string shortTimeOfDay(std::chrono::sys_seconds when) { return localTimeText(when, "%H:%M"); }

std::string relativeDateText(std::chrono::sys_seconds when, std::chrono::sys_seconds now) {
    const long long delta = (now - when).count();
    const long long span = delta < 0 ? -delta : delta;
    const bool past = delta >= 0;
    struct Unit {
        long long seconds;
        const char* name;
        const char* lastOne;  // the named form of exactly one, when there is one
        const char* nextOne;
    };
    static const Unit units[] = {
        {365LL * 86400, "year", "last year", "next year"}, {30LL * 86400, "month", "last month", "next month"},
        {7LL * 86400, "week", "last week", "next week"},   {86400, "day", "yesterday", "tomorrow"},
        {3600, "hour", nullptr, nullptr},                  {60, "minute", nullptr, nullptr},
        {1, "second", nullptr, nullptr},
    };
    for (const Unit& unit : units) {
        const long long count = span / unit.seconds;
        if (count == 0) continue;
        if (count == 1 && unit.lastOne) return past ? unit.lastOne : unit.nextOne;
        std::string amount = std::to_string(count) + " " + unit.name + (count == 1 ? "" : "s");
        return past ? amount + " ago" : "in " + amount;
    }
    return "now";
}

// ---- the view

HistoryView::HistoryView(std::shared_ptr<Document> document, MorvoTheme::Appearance appearance, ShowToast showToast,
                         bool scrolls)
    : document(std::move(document)), appearance(appearance), showToast(std::move(showToast)), scrolls(scrolls) {}

namespace {

using OpenMilestones = std::set<std::int64_t>;
using NoteDrafts = std::map<std::int64_t, std::string>;
// Decoded thumbnails by file. A checkpoint's picture is written once under
// its own number and never replaced, so a picture once read stays right;
// one that did not read is tried again on the next drawing.
using Thumbnails = std::shared_ptr<std::map<std::string, std::shared_ptr<const gfx::Image>>>;

// What every part of one drawing of the panel shares.
struct PanelDrawing {
    std::shared_ptr<Document> document;
    HistoryView::ShowToast showToast;
    const Palette* palette = nullptr;
    ColorScheme scheme = ColorScheme::light;
    SystemInks inks;
    std::vector<Record> records;
    std::optional<CheckpointStore> store;
    std::optional<int> comparing;
    State<OpenMilestones> open;
    State<NoteDrafts> drafts;
    Thumbnails thumbnails;

    bool isCompared(const Record& r) const { return comparing && *comparing == r.id; }
    void toast(const std::string& text) const {
        if (showToast) showToast(text);
    }
    View restoreButton(const Record& r, double size, FontWeight weight, const std::string& key) const {
        auto doc = document;
        auto show = showToast;
        const std::int64_t id = r.id;
        return Button(
                   [doc, show, id] {
                       const std::string text = doc->restoreCheckpoint(id);
                       if (show) show(text);
                   },
                      Text("Restore").font(size, weight).foreground(inks.accent))
            .fixedSize()
            .testId(key + ".restore");
    }
    View compareButton(const Record& r, double size, Color ink, const std::string& shown, const std::string& key) const {
        auto doc = document;
        const std::int64_t id = r.id;
        // Failures land in the document's error message; the panel adds nothing.
        return Button([doc, id] { doc->compareCheckpoint(id); },
                      Text(isCompared(r) ? shown : "Compare").font(size).foreground(ink))
            .fixedSize()
            .testId(key + ".compare");
    }
};

// The scroll view is not in the toolkit yet: the groups and exports are laid
// out directly whichever way the panel is asked for, as still renders show
// them. This is the one place that changes once it is.
View historyScroller(View content, bool scrolls) {
    (void)scrolls;
    return content;
}

View headerRow(const PanelDrawing& d) {
    const Palette& p = *d.palette;
    std::vector<View> row{Text("HISTORY", {.tracking = 1.2}).font(10, FontWeight::semibold).foreground(p.fg4),
                          Spacer(0)};
    if (d.comparing) {
        auto doc = d.document;
        row.push_back(Button([doc] { doc->compareCheckpoint(std::nullopt); },
                             Text("Stop comparing").font(10).foreground(d.inks.accent))
                          .testId("history.stopComparing"));
    }
    return HStack(std::move(row), 8).padding(Insets{12, 12, 8, 12});
}

View checkpointRow(const PanelDrawing& d, const Record& r) {
    const Palette& p = *d.palette;
    const std::string key = "checkpoint." + std::to_string(r.id);
    const bool failed = r.health && !r.health->clean;
    View lines = VStack({Text(HistoryView::rowTitle(r)).font(11).foreground(p.fg2).testId(key + ".title"),
                         Text(shortTimeOfDay(r.date) + " · " + std::to_string(r.metrics.features) + " features")
                             .font(9)
                             .foreground(p.fg4)
                             .testId(key + ".detail")},
                        1, HAlign::leading);
    return HStack({Fill(shapes::circle(), failed ? d.inks.orange : p.fg4).frame(5, 5).testId(key + ".dot"), lines,
                   Spacer(0), d.restoreButton(r, 10, FontWeight::regular, key),
                   d.compareButton(r, 10, p.fg3, "Shown", key)},
                  6)
        .padding(Insets{3, 12, 3, 12})
        .testId(key);
}

// The milestone's picture from the store, or the cube on a plain tile when
// there is none or it does not read.
View thumbnail(const PanelDrawing& d, const Record& r) {
    const Palette& p = *d.palette;
    const std::string key = "milestone." + std::to_string(r.id) + ".thumbnail";
    if (r.hasThumbnail && d.store) {
        const std::string file = d.store->thumbnailFile(r.id).string();
        std::shared_ptr<const gfx::Image>& picture = (*d.thumbnails)[file];
        if (!picture)
            if (auto read = gfx::Image::readPng(file)) picture = std::make_shared<const gfx::Image>(std::move(*read));
        if (picture)
            return Image(picture, {.resizable = true, .mode = ContentMode::fill, .decorative = true})
                .frame(64, 46)
                .clipShape(shapes::roundedRect(5).path)
                .testId(key);
    }
    return ZStack({Fill(shapes::roundedRect(5), p.hover), Symbol("cube").font(16).foreground(p.fg4)})
        .frame(64, 46)
        .testId(key + ".placeholder");
}

View noteField(const PanelDrawing& d, const Record& r) {
    const std::int64_t id = r.id;
    const std::optional<std::string> stored = r.note;
    auto drafts = d.drafts;
    auto shownText = [drafts, id, stored] {
        const NoteDrafts& all = drafts.get();
        auto draft = all.find(id);
        return draft != all.end() ? draft->second : stored.value_or("");
    };
    Binding<std::string> text{shownText, [drafts, id](const std::string& typed) {
                                  NoteDrafts all = drafts.get();
                                  all[id] = typed;
                                  drafts.set(std::move(all));
                              }};
    auto doc = d.document;
    // Saved as typed; an empty note removes the stored one.
    auto save = [doc, drafts, id, shownText] {
        const std::string note = shownText();
        doc->setCheckpointNote(id, note.empty() ? std::nullopt : std::optional<std::string>(note));
        NoteDrafts all = drafts.get();
        all.erase(id);
        drafts.set(std::move(all));
    };
    return TextField(text, {.placeholder = "Note", .onSubmit = save, .expands = true, .look = FieldLook::roundedBorder})
        .font(11)
        .foreground(d.palette->fg1)
        .environment(colorSchemeKey, d.scheme)
        .testId("milestone." + std::to_string(id) + ".note");
}

std::vector<View> milestoneCard(const PanelDrawing& d, const HistoryView::Group& group) {
    const Palette& p = *d.palette;
    const Record& m = *group.milestone;
    const std::string key = "milestone." + std::to_string(m.id);
    View lines = VStack({Text(m.label).font(12, FontWeight::semibold).foreground(p.fg1).testId(key + ".label"),
                         Text(abbreviatedDateTime(m.date)).font(10).foreground(p.fg3).testId(key + ".date"),
                         Text(HistoryView::summary(m, d.records)).font(10).foreground(p.fg3).testId(key + ".summary")},
                        2, HAlign::leading);
    std::vector<View> stack{HStack({thumbnail(d, m), lines, Spacer(0)}, 8, VAlign::top), noteField(d, m),
                            HStack({d.restoreButton(m, 11, FontWeight::medium, key),
                                    d.compareButton(m, 11, p.fg2, "Shown as ghost", key)},
                                   10)};
    const bool isOpen = d.open.get().count(m.id) > 0;
    if (!group.checkpoints.empty()) {
        auto open = d.open;
        const std::int64_t id = m.id;
        auto toggle = [open, id] {
            OpenMilestones ids = open.get();
            if (!ids.erase(id)) ids.insert(id);
            open.set(std::move(ids));
        };
        stack.push_back(Button(toggle, HStack({Text(HistoryView::stepsLabel(group.checkpoints.size())),
                                               Symbol(isOpen ? "chevron.down" : "chevron.right")},
                                              4)
                                           .font(10)
                                           .foreground(p.fg3))
                            .testId(key + ".steps"));
    }
    std::vector<View> out{VStack(std::move(stack), 6, HAlign::leading)
                              .padding(10)
                              .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
                              .background(Fill(shapes::roundedRect(8), p.panelRaised))
                              .testId(key)
                              .padding(Insets::horizontal(8))};
    if (isOpen && !group.checkpoints.empty())
        for (auto r = group.checkpoints.rbegin(); r != group.checkpoints.rend(); ++r)
            out.push_back(checkpointRow(d, *r).id("checkpoint" + std::to_string(r->id)));
    return out;
}

// The re-run switch: a plain toggle button drawn as a small box, ticked
// while the export is refreshed after each milestone.
View refreshToggle(const PanelDrawing& d, const RememberedExport& e) {
    const Palette& p = *d.palette;
    auto doc = d.document;
    const std::string id = e.id;
    const bool on = e.refresh;
    View face = on ? ZStack({Fill(shapes::roundedRect(3), d.inks.accent),
                             Symbol("checkmark").font(10, FontWeight::semibold).foreground(p.accentForeground)})
                   : StrokeBorder(shapes::roundedRect(3), p.lineStrong, 1);
    return Button([doc, id, on] { doc->setExportRefresh(id, !on); }, face.frame(14, 14))
        .help(kRerunExportHelp)
        .accessibilityValue(on ? "on" : "off")
        .testId("export." + id + ".refresh");
}

View exportRow(const PanelDrawing& d, const RememberedExport& e, const std::string& digest,
               std::chrono::sys_seconds now) {
    const Palette& p = *d.palette;
    const std::string key = "export." + e.id;
    View lines = VStack({Text(std::filesystem::path(e.path).filename().string()).font(11).foreground(p.fg2).testId(
                             key + ".name"),
                         Text(e.title() + " · " + relativeDateText(e.lastWritten, now))
                             .font(9)
                             .foreground(p.fg4)
                             .testId(key + ".detail")},
                        1, HAlign::leading);
    std::vector<View> row{refreshToggle(d, e), lines, Spacer(0)};
    if (e.digestAtWrite != digest)
        row.push_back(Text("stale")
                          .font(9, FontWeight::semibold)
                          .padding(Insets{2, 5, 2, 5})
                          .background(Fill(shapes::capsule(), d.inks.orange.withAlpha(0.2)))
                          .fixedSize()
                          .testId(key + ".stale"));
    auto doc = d.document;
    const std::string id = e.id;
    row.push_back(Button([doc, id] { doc->forgetExport(id); }, Symbol("xmark").font(9).foreground(p.fg4))
                      .help(kForgetExportHelp)
                      .accessibilityLabel(kForgetExportHelp)
                      .testId(key + ".forget"));
    return HStack(std::move(row), 6);
}

View exportsSection(const PanelDrawing& d, const std::vector<RememberedExport>& exports, std::chrono::sys_seconds now) {
    const Palette& p = *d.palette;
    auto doc = d.document;
    auto self = d;
    View refreshNow = Button(
                          [doc, self] {
                              const auto text = doc->refreshExports(true);
                              self.toast(text.value_or(kNothingToRefresh));
                          },
                          Text("Refresh now").font(10).foreground(d.inks.accent))
                          .testId("exports.refreshNow");
    std::vector<View> stack{HStack({Text("EXPORTS", {.tracking = 1}).font(9, FontWeight::semibold).foreground(p.fg4),
                                    Spacer(0), refreshNow},
                                   8)};
    // Read once per drawing: every row is judged against the same state.
    const std::string digest = doc->currentDigest();
    for (View& row : ForEach(
             exports, [](const RememberedExport& e) { return "export" + e.id; },
             [&](const RememberedExport& e) { return exportRow(d, e, digest, now); }))
        stack.push_back(std::move(row));
    return VStack(std::move(stack), 6, HAlign::leading).padding(Insets{10, 12, 0, 12}).testId("exports");
}

}  // namespace

View HistoryView::view() const {
    HistoryView panel = *this;
    return Component([panel](BuildContext& bc) -> View {
        Document& doc = *panel.document;
        bc.observeProperty(doc.history.historyVersion);
        bc.observeProperty(doc.files.comparingCheckpointId);
        bc.observeProperty(doc.files.fileURL);
        bc.observeProperty(doc.files.draftId);
        bc.observeProperty(doc.files.draftName);

        const Palette& p = MorvoTheme::palette(panel.appearance);
        const ColorScheme scheme =
            panel.appearance == MorvoTheme::Appearance::dark ? ColorScheme::dark : ColorScheme::light;
        PanelDrawing d{panel.document,
                  panel.showToast,
                  &p,
                  scheme,
                  systemInks(scheme),
                  doc.checkpoints(),
                  doc.checkpointStore(),
                  doc.files.comparingCheckpointId.get(),
                  bc.state("openMilestones", OpenMilestones{}),
                  bc.state("noteDrafts", NoteDrafts{}),
                  bc.state("thumbnails", std::make_shared<Thumbnails::element_type>()).get()};
        const auto now = std::chrono::sys_seconds(
            std::chrono::seconds(static_cast<long long>(std::floor(bc.env().get(clockKey)->now()))));

        std::vector<View> column{headerRow(d)};
        if (d.records.empty())
            column.push_back(Text(HistoryView::emptyStateText(doc.hasContent()))
                                 .font(11)
                                 .foreground(p.fg3)
                                 .padding(Insets::horizontal(12))
                                 .testId("history.empty"));

        std::vector<View> groups;
        const auto grouped = HistoryView::groups(d.records);
        for (std::size_t i = 0; i < grouped.size(); ++i) {
            const Group& group = grouped[i];
            std::vector<View> parts;
            if (!group.milestone) {
                parts.push_back(Text("SINCE THE LAST MILESTONE", {.tracking = 1})
                                    .font(9, FontWeight::semibold)
                                    .foreground(p.fg4)
                                    .padding(Insets{4, 12, 0, 12})
                                    .testId("history.sinceLastMilestone"));
                for (auto r = group.checkpoints.rbegin(); r != group.checkpoints.rend(); ++r)
                    parts.push_back(checkpointRow(d, *r).id("checkpoint" + std::to_string(r->id)));
            } else {
                parts = milestoneCard(d, group);
            }
            groups.push_back(
                VStack(std::move(parts), 6, HAlign::leading).id("group" + std::to_string(i)).testId("history.group"));
        }
        std::vector<View> content{VStack(std::move(groups), 6, HAlign::leading).padding(Insets{0, 0, 12, 0})};
        const auto exports = doc.rememberedExports();
        if (!exports.empty()) content.push_back(exportsSection(d, exports, now));
        column.push_back(historyScroller(VStack(std::move(content), 0, HAlign::leading), panel.scrolls));

        return VStack(std::move(column), 0, HAlign::leading)
            .frame({.minWidth = kHistoryPanelWidth,
                    .maxWidth = kHistoryPanelWidth,
                    .maxHeight = infinity,
                    .alignment = Alignment{HAlign::leading, VAlign::top}})
            .background(Fill(shapes::rectangle(), p.panel))
            .overlay(ColorFill(p.line).frame(1, std::nullopt), Alignment::leading())
            .testId("history");
    });
}

}  // namespace morvo
