#include "proofs/closures/PrintingClosures.h"

#include <algorithm>
#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/Feature.h"
#include "model/sketch/Sketch.h"

namespace morvo {

void selectEndCap(Document& document, const Feature& feature) {
    const auto shape = document.shape();
    if (!shape) return;
    const std::int64_t faceId = shape->faceIdForName("F" + std::to_string(feature.id) + "|end");
    // Id 0 is no face: selecting it would only clear the selection.
    if (faceId > 0) document.selectFace(faceId, false);
}

double shapeVolumeOrMinusOne(const Document& document) {
    return document.shape() ? MKKernel::volumeOf(document.shape()) : -1;
}

bool failedInTheTree(const Document& document, const std::optional<Feature>& feature) {
    if (!feature) return false;
    if (!document.messages.failedFeatures.get().contains(feature->id)) return false;
    const auto issues = document.featureIssues();
    return std::any_of(issues.begin(), issues.end(), [&](const std::pair<int, std::string>& issue) {
        return issue.first == feature->id && issue.second.starts_with("Failed");
    });
}

std::optional<std::pair<double, double>> lineSpanOnXAxis(const SketchLine& line, const Sketch& sketch) {
    const auto start = sketch.point(line.start), end = sketch.point(line.end);
    if (!start || !end || !(std::fabs(start->y) < 1e-6) || !(std::fabs(end->y) < 1e-6)) return std::nullopt;
    return std::make_pair(std::min(start->x, end->x), std::max(start->x, end->x));
}

bool evaluatesTo(const std::string& expression, const ExpressionParser::Variables& variables, double expected) {
    const auto value = ExpressionParser::evaluate(expression, variables);
    return value && std::fabs(*value - expected) < 1e-9;
}

const std::vector<ExpressionFixture>& expressionFixtures() {
    static const char* const units = "expressions: a unit after a number converts it to millimetres";
    static const char* const powers = "expressions: powers bind tight and to the right, under a leading minus";
    static const char* const functions = "expressions: functions in degrees, min/max of any count, pi";
    static const char* const named = "expressions: a variable named like a unit is still the variable";
    static const std::vector<ExpressionFixture> fixtures = {
        {"1 in", 25.4, units},
        {"2 in + 3 mm", 53.8, units},
        {"w/2 + 1 cm", 30, units},
        {"2ft", 609.6, units},
        {"sqrt(3^2 + 4^2)", 5, powers},
        {"2^3^2", 512, powers},
        {"-w^2", -1600, powers},
        {"sin(30)", 0.5, functions},
        {"atan(1)", 45, functions},
        {"max(w/3, 20 mm)", 20, functions},
        {"min(1, 2, 3)", 1, functions},
        {"round(2.6)", 3, functions},
        {"2 * pi", 6.283185307179586, functions},
        {"m * 2", 14, named},
    };
    return fixtures;
}

ExpressionParser::Variables expressionFixtureVariables() { return {{"w", 40}, {"m", 7}}; }

}  // namespace morvo
