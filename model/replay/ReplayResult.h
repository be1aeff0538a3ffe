#pragma once
// What one replay produces, the error a step throws, the record of a fillet
// that refused its radius, and the rule by which notes accumulate.
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

struct ReplayStep;

// A CAM operation's toolpath, defined with the machining state. The replay
// only carries it by reference.
struct Toolpath;
using ToolpathRef = std::shared_ptr<const Toolpath>;

// A step that cannot be built. Kernel failures arrive as the `kernel` case
// with the kernel's own sentence.
class ReplayError : public std::exception {
public:
    enum class Case { lostFace, lostEdge, nothingToBuild, kernel, lostPlane };

    static ReplayError lostFace(int sketchId);
    static ReplayError lostEdge(std::string edgeName);
    static ReplayError nothingToBuild(std::string text);
    static ReplayError kernel(std::string text);
    static ReplayError kernel(const KernelError& error);
    static ReplayError lostPlane();

    Case errorCase() const { return case_; }
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    ReplayError(Case c, std::string message) : case_(c), message_(std::move(message)) {}
    Case case_;
    std::string message_;
};

struct RejectedFillet {
    std::string featureId;  // the step's tag, such as F7
    double radius = 0;
    std::vector<int> edgeIds;            // valid for the replay's final body only
    std::vector<std::string> requested;  // empty when every edge was rounded
    bool operator==(const RejectedFillet&) const = default;
};

struct ReplayResult {
    MKShapeRef shape;
    MKTessellationRef tessellation;
    std::optional<std::string> errorMessage;
    std::optional<std::string> note;
    std::map<int, std::string> warnings;
    std::map<int, std::string> failedFeatures;
    std::map<int, MKPlane> resolvedPlanes;
    std::set<int> lostSketchIds;
    std::optional<RejectedFillet> rejectedFillet;
    std::vector<std::pair<std::string, MKShapeRef>> stepShapes;
    std::map<int, double> stepSeconds;
    bool isValid = true;
    std::map<int, ToolpathRef> toolpaths;
    std::map<int, std::string> toolpathErrors;

    static ReplayResult empty() { return {}; }

    // Adds the seconds since `start` to the step's feature, when its tag names one.
    void recordStepTime(const ReplayStep& step, double startSeconds);
};

// The separator of notes and warnings: space, middle dot, space.
inline constexpr const char* kNoteSeparator = " \u00B7 ";

// The note rule: an empty message changes nothing, an absent text becomes the
// message, and a message already present as one piece is not added again.
void appendNote(const std::string& message, std::optional<std::string>& text);
// The same rule for a warnings entry (an absent entry becomes the message).
void appendNote(const std::string& message, std::map<int, std::string>& entries, int featureId);
// Adds to the note and, with a feature id, to that feature's warning.
void noteAndWarn(const std::string& message, ReplayResult& result, std::optional<int> featureId);

// Seconds on a steady clock, for timing steps.
double replayNowSeconds();

}  // namespace morvo
