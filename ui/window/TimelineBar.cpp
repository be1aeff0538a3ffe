#include "ui/window/TimelineBar.h"

#include "platform/text/NumberText.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "ui/commands/ChromeSurface.h"

namespace morvo {

using namespace ui;
using MorvoTheme::Appearance;
using MorvoTheme::Palette;

bool isCamKind(Feature::Kind kind) { return static_cast<int>(kind) >= static_cast<int>(Feature::Kind::camSetup); }

std::vector<VisibleFeature> visibleFeatures(const std::vector<Feature>& features) {
    std::vector<VisibleFeature> out;
    for (std::size_t i = 0; i < features.size(); ++i)
        if (!isCamKind(features[i].kind)) out.push_back({i, &features[i]});
    return out;
}

std::int64_t markerIndex(const TimelineDocument& doc) {
    return doc.rollbackIndex().value_or(static_cast<std::int64_t>(doc.features().size()));
}

ChipState chipState(const TimelineDocument& doc, const VisibleFeature& v, std::int64_t marker) {
    ChipState s;
    s.failed = doc.unbuiltFeatures().count(v.feature->id) > 0;
    s.editing = doc.activeParameterFeatureId() == v.feature->id;
    s.dimmed = v.feature->suppressed || static_cast<std::int64_t>(v.index) >= marker;
    return s;
}

gfx::Color failureRed(Appearance a) {
    std::string_view hex = a == Appearance::dark ? "#ff453a" : "#ff3b30";
    hex.remove_prefix(1);
    return {MorvoTheme::hexComponent(0, hex), MorvoTheme::hexComponent(2, hex), MorvoTheme::hexComponent(4, hex), 1};
}

ChipLook chipLook(const ChipState& s, const Feature& f, Appearance a, const MorvoTheme::Accent& accent) {
    const Palette& p = MorvoTheme::palette(a);
    ChipLook look;
    look.dashed = f.suppressed;
    if (s.failed) {
        gfx::Color red = failureRed(a);
        look = {red, red.withAlpha(0.06), red, 1.5, f.suppressed};
    } else if (s.editing) {
        look = {accent.base, accent.soft, accent.base, 1.5, f.suppressed};
    } else {
        gfx::Color fill = f.kind == Feature::Kind::sketch ? p.panelRaised : p.panel;
        gfx::Color symbol = s.dimmed ? p.fg4.withAlpha(p.fg4.alpha * 0.6) : p.fg1;
        look = {symbol, fill, p.glassBorder, 1, f.suppressed};
    }
    return look;
}

std::string chipLabel(const TimelineDocument& doc, const Feature& f) {
    std::optional<std::int64_t> sketch;
    if (f.sketchId) sketch = *f.sketchId;
    return f.displayName(doc.sketchPlaneLabel(sketch));
}

std::string chipTooltip(const TimelineDocument& doc, const Feature& f) {
    std::string label = chipLabel(doc, f);
    auto it = doc.unbuiltFeatures().find(f.id);
    return it == doc.unbuiltFeatures().end() ? label : label + " — " + it->second;
}

std::string timelineStatusText(std::size_t n, std::optional<std::int64_t> rollback) {
    std::string text = cformat("%zu %s", n, n == 1 ? "feature" : "features");
    if (rollback) text += cformat(" · rolled back to %lld", static_cast<long long>(*rollback));
    return text;
}

std::vector<TransportButton> transportButtons(const TimelineDocument& doc) {
    std::int64_t m = markerIndex(doc);
    auto count = static_cast<std::int64_t>(doc.features().size());
    return {
        {"backward.end.fill", "First feature", m > 0, 0},
        {"backward.frame.fill", "Step back", m > 0, m - 1},
        {"forward.frame.fill", "Step forward", m < count, m + 1},
        {"forward.end.fill", "Last feature", doc.rollbackIndex().has_value(), std::nullopt},
    };
}

namespace {

const KeyframeTrack& shakeTrack() {
    static const KeyframeTrack track{0, {Keyframe::linear(-4, 0.05), Keyframe::linear(4, 0.08),
                                         Keyframe::linear(-3, 0.08), Keyframe::linear(2, 0.07),
                                         Keyframe::linear(0, 0.06)}};
    return track;
}

View marker(const MorvoTheme::Accent& accent) {
    return Fill(shapes::capsule(), accent.base)
        .frame(3, 30)
        .accessibilityLabel("Timeline marker")
        .padding(Insets::horizontal(2))
        .matchedGeometry("marker", "rail");
}

View chip(const std::shared_ptr<TimelineDocument>& doc, const VisibleFeature& v, std::int64_t marker,
          Appearance appearance, const MorvoTheme::Accent& accent) {
    const Feature& f = *v.feature;
    ChipState state = chipState(*doc, v, marker);
    ChipLook look = chipLook(state, f, appearance, accent);
    gfx::StrokeStyle outline;
    outline.width = look.outlineWidth;
    if (look.dashed) outline.dashes = {3, 2};
    View face = ZStack({Fill(shapes::roundedRect(6), look.fill), StrokeBorder(shapes::roundedRect(6), look.outline, outline),
                        Symbol(std::string(f.symbolName()), look.symbol).font(13)})
                    .frame(32, 30);
    auto index = static_cast<std::int64_t>(v.index);
    View button = Button([doc, index] { doc->setRollbackIndex(index + 1); }, face)
                      .help(chipTooltip(*doc, f))
                      .accessibilityLabel(chipLabel(*doc, f))
                      .testId(cformat("chip.%d", f.id));
    bool failed = state.failed;
    // Shakes when it turns failed; still (no offset) when it recovers.
    return KeyframeAnimator(failed ? "failed" : "built", shakeTrack(),
                            [button, failed](double x) { return button.offset(failed ? x : 0, 0); })
        .transition(Transition::opacity().combined(Transition::scaled(0.3)));
}

View transportButton(const Palette& p, const TransportButton& b, const std::shared_ptr<TimelineDocument>& doc) {
    gfx::Color ink = b.enabled ? p.fg2 : p.fg4.withAlpha(p.fg4.alpha * 0.5);
    View face = Symbol(b.symbol, ink).font(11).frame(26, 26);
    auto index = b.index;
    return Button([doc, index] { doc->setRollbackIndex(index); }, face)
        .disabled(!b.enabled)
        .help(b.label)
        .accessibilityLabel(b.label);
}

}  // namespace

View TimelineBar::view() const {
    TimelineBar bar = *this;
    return Component([bar](BuildContext& bc) -> View {
        auto doc = bar.document;
        bc.observe(doc->changed());
        const Palette& p = MorvoTheme::palette(bar.appearance);
        MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());
        const std::vector<Feature>& features = doc->features();
        std::vector<VisibleFeature> visible = visibleFeatures(features);
        std::int64_t m = markerIndex(*doc);

        std::vector<View> transport;
        for (const auto& b : transportButtons(*doc)) transport.push_back(transportButton(p, b, doc));

        std::vector<View> row;
        std::string ids;
        for (const auto& v : visible) {
            if (static_cast<std::int64_t>(v.index) == m) row.push_back(marker(accent));
            row.push_back(chip(doc, v, m, bar.appearance, accent).id(cformat("%d", v.feature->id)));
            ids += cformat("%d,", v.feature->id);
        }
        if (m >= static_cast<std::int64_t>(features.size())) row.push_back(marker(accent));
        row.push_back(Spacer(0));
        View chipRow = HStack(std::move(row), 4)
                           .animation(Animation::standard(), cformat("%lld", static_cast<long long>(m)))
                           .animation(Animation::spring(0.32, 0.7), ids)
                           .padding(Insets::vertical(2))
                           // Laid out at its natural width, cut off at the right.
                           .fixedSize(true, false)
                           .frame({.minWidth = 0, .maxWidth = infinity, .alignment = Alignment::leading()})
                           .clipped()
                           .testId("timeline.chips");

        View status = Text(timelineStatusText(visible.size(), doc->rollbackIndex()))
                          .font(11.5)
                          .foreground(p.fg3)
                          .fixedSize()
                          .testId("timeline.status");

        View hairline = ColorFill(p.glassBorder).frame(std::nullopt, 1);
        View content = HStack({HStack(std::move(transport), 2), ColorFill(p.glassBorder).frame(1, 24), chipRow, status}, 12)
                           .padding(Insets::horizontal(12))
                           .frame(std::nullopt, kTimelineBarHeight);
        return chromeSurface(content, bar.appearance)
            .overlay(hairline.allowsHitTesting(false), Alignment::top())
            .accessibilityLabel("Timeline")
            .testId("timeline");
    });
}

}  // namespace morvo
