#pragma once
// The strip along the bottom of the viewport: the part's history as a row of
// chips with the rollback marker between them, four transport buttons and a
// status line. Every chip, colour and text is a function of the document at
// the moment of drawing; the only write is setRollbackIndex.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"
#include "ui/window/TimelineDocument.h"

namespace morvo {

inline constexpr double kTimelineBarHeight = 50;

// The eight machining kinds have no chip.
bool isCamKind(Feature::Kind kind);

struct VisibleFeature {
    std::size_t index;  // position in the full history, CAM included
    const Feature* feature;
};
std::vector<VisibleFeature> visibleFeatures(const std::vector<Feature>& features);
// The rollback index, else the number of features (all of them).
std::int64_t markerIndex(const TimelineDocument& doc);

struct ChipState {
    bool failed = false, editing = false, dimmed = false;
};
ChipState chipState(const TimelineDocument& doc, const VisibleFeature& v, std::int64_t marker);

struct ChipLook {
    gfx::Color symbol, fill, outline;
    double outlineWidth = 1;
    bool dashed = false;  // suppressed, whatever its state
};
gfx::Color failureRed(MorvoTheme::Appearance appearance);
ChipLook chipLook(const ChipState& state, const Feature& feature, MorvoTheme::Appearance appearance,
                  const MorvoTheme::Accent& accent);

// The feature's history label, with its sketch's caption.
std::string chipLabel(const TimelineDocument& doc, const Feature& feature);
// The label, with " — " and the reason when the feature failed.
std::string chipTooltip(const TimelineDocument& doc, const Feature& feature);
// "3 features", "1 feature", "5 features · rolled back to 3".
std::string timelineStatusText(std::size_t chips, std::optional<std::int64_t> rollback);

struct TransportButton {
    std::string symbol, label;
    bool enabled = false;
    std::optional<std::int64_t> index;  // what the button hands to setRollbackIndex
};
std::vector<TransportButton> transportButtons(const TimelineDocument& doc);

struct TimelineBar {
    std::shared_ptr<TimelineDocument> document;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;

    ui::View view() const;
};

}  // namespace morvo
