#include <algorithm>
#include <cmath>

#include "model/document/DimensionText.h"

#include "model/document/Document.h"
#include "model/document/ExpressionParser.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "platform/text/LengthText.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace {

constexpr double kSameValue = 1e-9;

// Blanks and tabs off both ends, then every degree sign out.
std::string cleanedDimensionText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    std::string cleaned = first == std::string::npos ? std::string() : text.substr(first);
    cleaned.erase(cleaned.find_last_not_of(" \t") + 1);
    const std::string degree = "\u00B0";
    for (auto at = cleaned.find(degree); at != std::string::npos; at = cleaned.find(degree, at))
        cleaned.erase(at, degree.size());
    return cleaned;
}

}  // namespace

bool setDimensionText(Document& document, std::int64_t constraintId, const std::string& text) {
    SketchController& controller = document.controller();
    const auto sketch = controller.sketch.get();
    if (!sketch) return false;
    const auto& constraints = sketch->constraints.get();
    const auto found = std::find_if(constraints.begin(), constraints.end(),
                                    [&](const SketchConstraint& c) { return c.id == constraintId; });
    if (found == constraints.end()) return false;
    const bool angle = found->kind == MKConstraintKind::angle;
    const bool diameter = found->kind == MKConstraintKind::diameter;
    const double current = found->value;

    const std::string cleaned = cleanedDimensionText(text);
    // A length must be above zero; an angle may be zero or negative.
    auto usable = [angle](double value) { return std::isfinite(value) && (angle || value > 0); };
    std::optional<double> read;
    if (angle) {
        read = readNumber(cleaned);
    } else {
        const auto unit = lengthTextUnitNamed(document.lengthUnit.get()).value_or(LengthTextUnit::millimetres);
        read = parseLengthText(cleaned, unit);
    }
    if (!read) read = ExpressionParser::evaluate(cleaned, document.variableValues());
    if (!read || !usable(*read)) {
        document.messages.errorMessage.set("\u201C" + cleaned + "\u201D is not a length");
        return false;
    }
    // The label shows a radius; the constraint holds the diameter.
    const double value = diameter ? 2 * *read : *read;
    if (std::fabs(value - current) <= kSameValue) return false;

    if (controller.willMutate) controller.willMutate();
    sketch->setConstraintValue(constraintId, value);
    if (sketch->solve()) {
        document.rebuild(document.rebuildState.rebuildsSynchronously.get());
        return true;
    }
    // The sketch cannot take it: back as it was, and no undo step for it.
    sketch->setConstraintValue(constraintId, current);
    sketch->solve();
    if (controller.didRejectMutation) controller.didRejectMutation();
    return false;
}

}  // namespace morvo
