#include <set>

#include "model/document/Document.h"
#include "model/part/PartModel.h"

namespace morvo {

namespace {

// "The model didn't fully rebuild (first, and n more" — the caller closes it.
std::string didNotFullyRebuild(const std::string& first, std::size_t count) {
    std::string text = "The model didn't fully rebuild (" + first;
    if (count >= 2) text += ", and " + std::to_string(count - 1) + " more";
    return text;
}

}  // namespace

std::optional<std::string> Document::exportBlocker() const {
    const auto& failure = messages.buildFailure.get();
    if (!failure) return std::nullopt;
    return didNotFullyRebuild(*failure, messages.failedFeatures->size()) +
           ") — an export now would leave out what failed. Fix it, suppress it, or roll back above it, then export";
}

std::optional<std::string> Document::rebuildShortfall() const {
    const auto& failed = messages.failedFeatures.get();
    const auto& unbuilt = messages.unbuiltFeatures.get();
    const auto& failure = messages.buildFailure.get();
    if (!failure && unbuilt.empty()) return std::nullopt;
    std::set<int> left;
    for (const auto& entry : failed) left.insert(entry.first);
    for (const auto& entry : unbuilt) left.insert(entry.first);
    std::optional<std::string> first = failure;
    for (const Feature& feature : part_->features.get()) {
        if (first) break;
        if (auto found = unbuilt.find(feature.id); found != unbuilt.end())
            first = feature.displayName() + ": " + found->second;
    }
    // A refusal under an id the history no longer holds still counts.
    if (!first) first = unbuilt.begin()->second;
    return didNotFullyRebuild(*first, std::max<std::size_t>(left.size(), 1)) + ")";
}

}  // namespace morvo
