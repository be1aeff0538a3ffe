#pragma once
// The one-line prompt shown right after the user marks a milestone, asking
// what changed: Enter keeps the note on the milestone, Esc or Skip lets it go.
// The window shows it while the document's pendingNoteMilestoneId is set.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/core/View.h"

namespace morvo {

class Document;

inline constexpr const char* kMilestoneNotePlaceholder = "What changed? (Enter keeps it, Esc skips)";
inline constexpr const char* kMilestoneFallbackTitle = "Milestone";

// The milestone's label in the checkpoint index of the document's package;
// "Milestone" without a package, with an index that is missing or does not
// read, or when no record has the id.
std::string milestoneTitle(const Document& document, std::int64_t milestoneId);
// Keeps `text`, trimmed of white space and line breaks, as the milestone's
// note unless nothing is left; then dismisses the prompt either way.
void keepMilestoneNote(Document& document, std::int64_t milestoneId, const std::string& text);
// Clears the pending milestone; observers hear of it only when one was set.
void dismissMilestoneNote(Document& document);

struct MilestoneNoteField {
    std::shared_ptr<Document> document;
    std::int64_t milestoneId = 0;

    // Flag, title, the 260-point field (focused when shown) and Skip. The
    // host frames it with GlassPanel.
    ui::View view() const;
};

}  // namespace morvo
