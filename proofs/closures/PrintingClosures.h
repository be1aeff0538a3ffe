#pragma once
// Small readings and moves the printing proofs share: the end cap of an
// extrusion selected as a user would click it, the solid's volume, whether a
// feature shows as failed in the history, a sketch line's span along the x
// axis, and whether an expression gives a value, with the table of
// expressions the grammar checks hand it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/document/ExpressionParser.h"

namespace morvo {

class Document;
class Sketch;
struct Feature;
struct SketchLine;

// Selects the face named "F<id>|end" with selectFace, replacing the
// selection; nothing without a shape. A name the shape does not know
// selects nothing.
void selectEndCap(Document& document, const Feature& feature);

// The kernel's volume of the document's shape; -1 without a shape.
double shapeVolumeOrMinusOne(const Document& document);

// The feature is among the document's failed features, and the history's
// issues list it with a text that begins "Failed"; false without a feature.
bool failedInTheTree(const Document& document, const std::optional<Feature>& feature);

// (smaller x, larger x) of the line when both its end points exist and lie
// within 1e-6 of y = 0 (strictly); none otherwise.
std::optional<std::pair<double, double>> lineSpanOnXAxis(const SketchLine& line, const Sketch& sketch);

// ExpressionParser::evaluate gives a value strictly within 1e-9 of the
// expected one; no value is false.
bool evaluatesTo(const std::string& expression, const ExpressionParser::Variables& variables, double expected);

// One expression of the grammar checks, with w = 40 and m = 7.
struct ExpressionFixture {
    const char* text;
    double expected;
    const char* check;  // the label of the check it belongs to
};
const std::vector<ExpressionFixture>& expressionFixtures();
ExpressionParser::Variables expressionFixtureVariables();

}  // namespace morvo
