#include "model/document/Document.h"

namespace morvo {

std::optional<std::string> Document::exportBlocker() const {
    const auto& failure = messages.buildFailure.get();
    if (!failure) return std::nullopt;
    std::string text = "The model didn't fully rebuild (" + *failure;
    const auto failed = messages.failedFeatures->size();
    if (failed >= 2) text += ", and " + std::to_string(failed - 1) + " more";
    return text +
           ") — an export now would leave out what failed. Fix it, suppress it, or roll back above it, then export";
}

}  // namespace morvo
