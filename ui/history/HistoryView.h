#pragma once
// The history panel of a document window: the checkpoints and milestones kept
// in the document's package, grouped by milestone, each of which can be
// restored or laid over the model as a ghost, with a note on each milestone;
// below them the exports the package remembers, with their refresh switches.
// The panel keeps no history of its own: it reads the index and the package
// header afresh on every redraw, and every change goes through the document.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/persistence/checkpoints/CheckpointStore.h"
#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

class Document;

inline constexpr double kHistoryPanelWidth = 250;

// The texts the panel shows of its own.
inline constexpr const char* kNothingRecordedYet = "Nothing recorded yet — the first change to the features will be.";
inline constexpr const char* kCheckpointsExplained = "Checkpoints are recorded as the features change; ⌘S marks a milestone.";
inline constexpr const char* kNothingToRefresh = "Nothing to refresh";
inline constexpr const char* kRerunExportHelp = "Re-run this export on every milestone";
inline constexpr const char* kForgetExportHelp = "Forget this export";

struct HistoryView {
    using ShowToast = std::function<void(const std::string&)>;

    HistoryView(std::shared_ptr<Document> document, MorvoTheme::Appearance appearance, ShowToast showToast,
                bool scrolls);

    std::shared_ptr<Document> document;
    MorvoTheme::Appearance appearance;
    ShowToast showToast;
    // The groups and exports sit in a vertical scroll view; else they are
    // laid out directly, as still renders show them.
    bool scrolls;

    // A 250-point column on the palette's panel ink.
    ui::View view() const;

    // A milestone (or none, for the checkpoints since the last one) and the
    // checkpoints it owns, in index order.
    struct Group {
        std::optional<CheckpointRecord> milestone;
        std::vector<CheckpointRecord> checkpoints;
        bool operator==(const Group&) const = default;
    };
    // From the index, oldest first: the loose checkpoints first when there
    // are any, then each milestone from the newest.
    static std::vector<Group> groups(const std::vector<CheckpointRecord>& records);
    // "<n> features", the volume with its change since the previous record
    // that has one, and " · did not build" when the build failed.
    static std::string summary(const CheckpointRecord& milestone, const std::vector<CheckpointRecord>& records);
    // "Before revert", "From <writer>", "From elsewhere" or the label.
    static std::string rowTitle(const CheckpointRecord& record);
    // "1 step", "<n> steps".
    static std::string stepsLabel(std::size_t count);
    static std::string emptyStateText(bool hasContent);
};

// Dates as the panel shows them, in the user's locale where it names a month:
// "18 Dec 2026, 14:05" and "14:05".
std::string abbreviatedDateTime(std::chrono::sys_seconds when);
std::string shortTimeOfDay(std::chrono::sys_seconds when);
// How long ago (or ahead) `when` is from `now`, in whole units: "now",
// "12 seconds ago", "1 minute ago", "3 hours ago", "yesterday", "4 days ago",
// "last week", "last month", "2 years ago", "in 5 minutes", "tomorrow".
std::string relativeDateText(std::chrono::sys_seconds when, std::chrono::sys_seconds now);

}  // namespace morvo
