#include "model/replay/ReplayResult.h"

#include <chrono>
#include <string_view>

#include "model/replay/ReplayStep.h"

namespace morvo {

ReplayError ReplayError::lostFace(int sketchId) {
    return {Case::lostFace, "Sketch " + std::to_string(sketchId) + ": the face it was drawn on no longer exists"};
}

ReplayError ReplayError::lostEdge(std::string edgeName) {
    return {Case::lostEdge, "The edge this extrude runs along no longer exists (" + edgeName + ")"};
}

ReplayError ReplayError::nothingToBuild(std::string text) { return {Case::nothingToBuild, std::move(text)}; }

ReplayError ReplayError::kernel(std::string text) { return {Case::kernel, std::move(text)}; }

ReplayError ReplayError::kernel(const KernelError& error) { return kernel(error.sentence); }

ReplayError ReplayError::lostPlane() { return {Case::lostPlane, "This sketch's plane could not be resolved"}; }

std::optional<int> featureIdFromTag(const std::string& tag) {
    if (tag.empty() || tag[0] != 'F') return std::nullopt;
    std::size_t end = 1;
    while (end < tag.size() && tag[end] >= '0' && tag[end] <= '9') ++end;
    if (end == 1) return std::nullopt;
    try {
        return std::stoi(tag.substr(1, end - 1));
    } catch (const std::exception&) {
        return std::nullopt;  // too many digits for an id
    }
}

namespace {

bool hasPiece(std::string_view text, std::string_view piece) {
    const std::string_view separator = kNoteSeparator;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start) == piece)
            return true;
        if (at == std::string_view::npos) return false;
        start = at + separator.size();
    }
}

void appendTo(const std::string& message, std::string& text) {
    if (hasPiece(text, message)) return;
    text += kNoteSeparator;
    text += message;
}

}  // namespace

void appendNote(const std::string& message, std::optional<std::string>& text) {
    if (message.empty()) return;
    if (!text) {
        text = message;
        return;
    }
    appendTo(message, *text);
}

void appendNote(const std::string& message, std::map<int, std::string>& entries, int featureId) {
    if (message.empty()) return;
    auto found = entries.find(featureId);
    if (found == entries.end()) {
        entries.emplace(featureId, message);
        return;
    }
    appendTo(message, found->second);
}

void noteAndWarn(const std::string& message, ReplayResult& result, std::optional<int> featureId) {
    appendNote(message, result.note);
    if (featureId) appendNote(message, result.warnings, *featureId);
}

double replayNowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ReplayResult::recordStepTime(const ReplayStep& step, double startSeconds) {
    auto id = featureIdFromTag(step.tag);
    if (!id) return;
    stepSeconds[*id] += replayNowSeconds() - startSeconds;
}

}  // namespace morvo
