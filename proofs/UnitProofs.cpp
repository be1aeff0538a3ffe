// How the part is read and typed: the status strip as a part is begun, the
// live values written on the drawing while a sketch is drawn, lengths written
// and read in every unit, the sketch mirror's axis, and typed plan lengths.
#include "proofs/SketchToolProofs.h"

#include "model/sketch/SketchController.h"
#include "proofs/FixedFacts.h"
#include "proofs/ProofSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace morvo {

using namespace proofsteps;

namespace {

constexpr double kPixel = 0.1;

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

double distance(Point2D a, Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The number as the live values write it when no text is given.
std::string fieldNumber(double value) { return cformat(std::fabs(value) < 10 ? "%.2f" : "%.1f", value); }

// The user's unit change: one undo step, then the unit; nothing when it is
// the unit already.
void changeUnit(Document& document, LengthUnit unit) {
    const std::string name(LengthUnit::rawValue(unit));
    if (document.lengthUnit.get() == name) return;
    document.pushUndoStep();
    document.lengthUnit.set(name);
}

bool unitIs(const std::string& stored, LengthUnit unit) { return stored == LengthUnit::rawValue(unit); }

LengthUnit unitOf(const Document& document) {
    return LengthUnit::fromRawValue(document.lengthUnit.get()).value_or(LengthUnit::millimetres);
}

void pointer(SketchController& controller, Point2D at) { controller.drag(at, kPixel); }
void clickAt(SketchController& controller, Point2D at) { controller.click(false, at, kPixel); }

std::shared_ptr<Document> statusDocument(const DocumentServices& services) {
    auto document = syncDocument(services);
    document->newDocument();
    if (!document->rebuildState.rebuildsSynchronously.get()) document->rebuildState.rebuildsSynchronously.set(true);
    return document;
}

}  // namespace

PlanFieldReader planInspectorFieldReader() {
    // The plan inspector answers here once the program carries it.
    return {};
}

void proofPartStatus(const DocumentServices& services) {
    const std::string begin = "Create a sketch to begin";
    const std::string draw = "Draw a closed profile — then extrude or revolve it";
    const std::string ready = "Sketch ready — extrude or revolve it";
    checkEqual(static_cast<std::int64_t>(std::set<std::string>{begin, draw, ready}.size()), 3,
               "part status: the three states say three different things");

    auto document = statusDocument(services);
    check(document->statusText() == begin,
          "part status: an empty part asks for a sketch — got " + quoted(document->statusText()));
    document->addSketch(datum(SketchPlane::Base::xy));
    check(document->statusText() != begin,
          "part status: with a sketch OPEN it no longer asks for one, without waiting for a rebuild that will never "
          "come");
    check(contains(document->statusText(), "Draw a closed profile"),
          "part status: it asks for a profile instead — got " + quoted(document->statusText()));
    check(document->controller().sketch.get()->isAllConstruction(), "part status: (the sketch really is empty here)");
    check(!contains(document->statusText(), "Sketch ready"),
          "part status: and does not call an empty sketch ready, while the buttons it would name are greyed out");
    document->controller().sketch.get()->addRectangle({0, 0}, {40, 25});
    check(!document->controller().sketch.get()->isAllConstruction(), "part status: (something is drawn now)");
    check(contains(document->statusText(), "Sketch ready"),
          "part status: once something IS drawn it says so — got " + quoted(document->statusText()));

    extrude(*document, 10, MKBooleanOp::none);
    document->rebuild(true);
    check(document->shape() != nullptr, "part status: (the solid built)");
    check(contains(document->statusText(), "faces"),
          "part status: with a solid on screen the strip goes back to describing it — got " +
              quoted(document->statusText()));
    document->addSketch(datum(SketchPlane::Base::xy, 10));
    check(contains(document->statusText(), "faces"),
          "part status: and opening another sketch on a finished part does not throw that away");

    auto second = statusDocument(services);
    second->addSketch(datum(SketchPlane::Base::xy));
    second->controller().sketch.get()->addRectangle({0, 0}, {40, 25});
    check(contains(second->statusText(), "Sketch ready"), "part status: (one drawn sketch reads ready)");
    second->addSketch(datum(SketchPlane::Base::xy, 5));
    check(second->controller().sketch.get()->isAllConstruction(), "part status: (the second sketch is the empty one)");
    check(contains(second->statusText(), "Draw a closed profile"),
          "part status: a second, EMPTY sketch asks to be drawn in rather than calling the part ready off the back of "
          "the first — got " +
              quoted(second->statusText()));
}

void proofLiveValues(const DocumentServices& services) {
    auto document = syncDocument(services);
    document->addSketch(datum(SketchPlane::Base::xy));
    SketchController& controller = document->controller();
    controller.setTool(SketchTool::line);
    pointer(controller, {10, 10});
    auto values = controller.liveInput();
    if (!values) return check(false, "live values: the fields are open before the click");
    check(!values->describesGeometry,
          "live values: with nothing drawn yet they describe no geometry — so they are not written on the drawing");

    clickAt(controller, {10, 10});
    pointer(controller, {40, 50});
    values = controller.liveInput();
    if (!values) return check(false, "live values: the run is measured");
    check(values->describesGeometry, "live values: now there is a line to write them on");
    const double offMiddle = distance(values->anchor, {25, 30});
    check(offMiddle <= 1e-9,
          "live values: anchored at the MIDDLE of the line, where a draughtsman writes a dimension — not at the cursor "
          "and not in the corner" +
              gotExpected(offMiddle, 0));
    check(contains(values->summary(), "Length"), "live values: and the one-line form names the length");
    check(contains(values->summary(), "50"),
          "live values: with the 3-4-5 run measuring 50 — got: " + values->summary());
    check(contains(values->summary(), "Angle"), "live values: and the angle beside it");
    // Without a field there is nothing the label could carry.
    const std::string carried = "live values: the line's label carries exactly what the typing field carries";
    if (values->fields.empty()) {
        check(false, carried);
    } else {
        const auto& first = values->fields.front();
        check(contains(values->summary(), first.text ? *first.text : fieldNumber(first.value)), carried);
    }

    controller.discardPendingPoints(SketchTool::line);
    controller.setTool(SketchTool::circle);
    pointer(controller, {0, 0});
    clickAt(controller, {0, 0});
    pointer(controller, {20, 0});
    values = controller.liveInput();
    if (values) {
        const double offHalfway = distance(values->anchor, {10, 0});
        check(offHalfway <= 1e-9, "live values: a radius is written halfway along itself" + gotExpected(offHalfway, 0));
        check(contains(values->summary(), "R"),
              "live values: and says it is a radius, because 20 mm beside a circle and beside a line are different "
              "things");
    } else {
        check(false, "live values: the circle measures its radius");
    }

    controller.discardPendingPoints(SketchTool::circle);
    controller.setTool(SketchTool::rectangle);
    pointer(controller, {0, 0});
    clickAt(controller, {0, 0});
    pointer(controller, {60, 40});
    values = controller.liveInput();
    if (values) {
        const double offCentre = distance(values->anchor, {30, 20});
        check(offCentre <= 1e-9, "live values: a rectangle's size sits in its middle" + gotExpected(offCentre, 0));
    } else {
        check(false, "live values: the rectangle measures itself");
    }
}

void proofLengthUnits(const DocumentServices& services) {
    struct Written {
        LengthUnit unit;
        double millimetres;
        const char* expected;
        const char* label;
        bool showsText;
    };
    static const Written written[] = {
        {LengthUnit::millimetres, 43.9, "43.9", "unit: millimetres read as themselves", false},
        {LengthUnit::centimetres, 43.9, "4.39", "unit: and as centimetres", false},
        {LengthUnit::metres, 2700, "2.7", "unit: a storey height in metres — got: ", true},
        {LengthUnit::inches, 25.4, "1", "unit: 25.4 mm is one inch, and reads as a whole one", false},
        {LengthUnit::inches, 38.1, "1 1/2", "unit: 38.1 mm is an inch and a half — got: ", true},
        {LengthUnit::inches, 9.525, "3/8", "unit: three eighths reduces from sixteenths — got: ", true},
        {LengthUnit::inches, 30, "1.181",
         "unit: 30 mm is not a tape fraction, so it reads in thousandths — got: ", true},
        {LengthUnit::feetInches, 304.8, "1'", "unit: a foot is a foot, with no stray zero inches — got: ", true},
        {LengthUnit::feetInches, 1676.4, "5' 6\"", "unit: five foot six — got: ", true},
        {LengthUnit::feetInches, 152.4, "6\"", "unit: and under a foot it is just inches", false},
    };
    for (const Written& row : written) {
        const std::string text = LengthUnit::format(row.unit, row.millimetres);
        check(text == row.expected, std::string(row.label) + (row.showsText ? text : ""));
    }

    const std::string carried = LengthUnit::format(LengthUnit::feetInches, 304.7);
    check(!contains(carried, "12"), "unit: inches that round up to twelve carry into the foot — got: " +
                                        LengthUnit::format(LengthUnit::feetInches, 304.7));
    const std::string room = LengthUnit::largeAreaText(LengthUnit::metres, 45.24e6);
    check(room == "45.24 m²", "unit: a room reads in square metres — got: " + room);
    const std::string imperial = LengthUnit::largeAreaText(LengthUnit::feetInches, 9.290304e6);
    check(imperial == "100 ft²", "unit: and in square feet when the document is imperial — got: " + imperial);

    struct Typed {
        const char* text;
        LengthUnit unit;
        double expected;
        double within;
        const char* label;
    };
    static const Typed typed[] = {
        {"50", LengthUnit::millimetres, 50, 1e-9, "unit: a bare 50 in a millimetre document is 50 mm"},
        {"2.7", LengthUnit::metres, 2700, 1e-9, "unit: a bare 2.7 in a metre document is 2700 mm"},
        {"6", LengthUnit::inches, 152.4, 1e-9, "unit: a bare 6 in an inch document is six inches"},
        {"25mm", LengthUnit::feetInches, 25, 1e-9, "unit: 25mm is 25 mm even in a feet-and-inches document"},
        {"5' 6\"", LengthUnit::millimetres, 1676.4, 1e-6, "unit: and five foot six is five foot six in a metric one"},
        {"1 1/2\"", LengthUnit::metres, 38.1, 1e-9, "unit: as is an inch and a half"},
        {"3/4", LengthUnit::inches, 19.05, 1e-9, "unit: 3/4 in an inch document is three quarters of an inch"},
        {"1/2", LengthUnit::metres, 500, 1e-9, "unit: and half in a metre document is half a metre"},
    };
    for (const Typed& row : typed)
        checkNear(parseLength(row.text, row.unit).value_or(-1), row.expected, row.within, row.label);

    for (const LengthUnit unit : LengthUnit::allCases()) {
        const std::string name(LengthUnit::rawValue(unit));
        for (const double length : {25.4, 100.0, 2700.0, 38.1}) {
            const std::string text = LengthUnit::format(unit, length);
            const auto back = parseLength(text, unit);
            if (!back) {
                check(false, "unit: " + name + " can read back what it wrote — " + quoted(text));
                continue;
            }
            checkNear(*back, length, unit == LengthUnit::metres ? 0.6 : 0.2,
                      "unit: " + name + " reads back its own " + quoted(text) + " as the number it started from");
        }
    }

    auto document = syncDocument(services);
    document->addSketch(datum(SketchPlane::Base::xy));
    check(unitIs(document->lengthUnit.get(), LengthUnit::millimetres),
          "unit: a new document is millimetres, as every old one was");
    changeUnit(*document, LengthUnit::feetInches);
    SketchController& controller = document->controller();
    check(unitIs(controller.lengthUnit.get(), LengthUnit::feetInches),
          "unit: the sketch controller is told, so the readouts follow");
    check(LengthUnit::isImperial(unitOf(*document)),
          "unit: and the sheet reads imperial with it, rather than being a second place to set the same thing");
    changeUnit(*document, LengthUnit::millimetres);
    check(!LengthUnit::isImperial(unitOf(*document)), "unit: and back again");

    changeUnit(*document, LengthUnit::inches);
    controller.setTool(SketchTool::line);
    pointer(controller, {0, 0});
    clickAt(controller, {0, 0});
    pointer(controller, {50.8, 0});
    if (const auto values = controller.liveInput()) {
        check(contains(values->summary(), "2"), "unit: a 50.8 mm line reads as two inches — got: " + values->summary());
        check(!contains(values->summary(), "50.8"), "unit: and not as millimetres — got: " + values->summary());
    } else {
        check(false, "unit: the line measures itself");
    }

    changeUnit(*document, LengthUnit::metres);
    const auto file = freshTemporaryFile("unit.morvo");
    document->save(file);
    auto reopened = syncDocument(services);
    reopened->open(file);
    check(unitIs(reopened->lengthUnit.get(), LengthUnit::metres), "unit: the unit survives the file");
    check(unitIs(reopened->controller().lengthUnit.get(), LengthUnit::metres),
          "unit: and reaches the controller on open, not only on a later change");
}

void proofMirrorAxis(const DocumentServices& services) {
    auto document = syncDocument(services);
    auto sketch = document->addSketch(datum(SketchPlane::Base::xy));
    const auto p1 = sketch->addPoint(10, 0);
    const auto p2 = sketch->addPoint(40, 0);
    const auto p3 = sketch->addPoint(40, 30);
    const auto a = sketch->addLine(p1, p2);
    sketch->addLine(p2, p3);
    sketch->addLine(p3, p1);
    const auto b = sketch->addLine(sketch->addPoint(100, -50), sketch->addPoint(100, 50));
    const auto c = sketch->addLine(sketch->addPoint(200, -50), sketch->addPoint(200, 50));
    sketch->solve();

    SketchController& controller = document->controller();
    controller.setSelection({});
    check(!document->canMirrorInSketch(), "mirror: with nothing selected there is nothing to mirror");
    const bool says = contains(document->mirrorInSketch(), "click the line");
    check(says, "mirror: and it says what to do — got: " + document->mirrorInSketch());

    auto selectThenClick = [&](std::unordered_set<SketchSelection> lines, std::vector<std::int64_t> clicks) {
        controller.setSelection(std::move(lines));
        for (const auto id : clicks) controller.selectRecordingOrder(SketchSelection::line(id));
    };
    selectThenClick({SketchSelection::line(a), SketchSelection::line(b)}, {a, b});
    check(controller.mirrorAxisLineId() == b, "mirror: the axis is the line clicked LAST");
    selectThenClick({SketchSelection::line(a), SketchSelection::line(b), SketchSelection::line(c)}, {a, c});
    check(controller.mirrorAxisLineId() == c,
          "mirror: and changing which one was clicked last changes the axis — the same selection, a different answer, "
          "decided by the user rather than by a hash");
    check(controller.mirrorAxisLineId() == controller.mirrorAxisLineId(),
          "mirror: the same question twice gives the same axis");

    selectThenClick({SketchSelection::line(a), SketchSelection::line(b)}, {a, b});
    const auto before = sketch->lines->size();
    check(document->canMirrorInSketch(), "mirror: it can run");
    const std::string message = document->mirrorInSketch();
    const Sketch& mirrored = *controller.sketch.get();
    check(mirrored.lines->size() > before, "mirror: geometry arrives — got: " + message);
    auto someXNear = [&](double x) {
        const auto& points = mirrored.points.get();
        return std::any_of(points.begin(), points.end(),
                           [x](const SketchPoint& p) { return std::fabs(p.x - x) <= 0.5; });
    };
    check(someXNear(190), "mirror: reflected about x = 100, so the far end lands at 190");
    check(someXNear(160), "mirror: and the near end at 160");
}

void proofPlanFieldUnits(const PlanFieldReader& readField) {
    struct Row {
        const char* text;
        LengthUnit unit;
        double expected;
    };
    static const Row rows[] = {
        {"3600", LengthUnit::millimetres, 3600},  {"3.6", LengthUnit::metres, 3600},
        {"12", LengthUnit::inches, 304.8},        {"12", LengthUnit::feetInches, 304.8},
        {"3600mm", LengthUnit::feetInches, 3600}, {"1 1/2\"", LengthUnit::metres, 38.1},
    };
    for (const Row& row : rows)
        checkNear(parseLength(row.text, row.unit).value_or(-1), row.expected, 1e-6,
                  std::string("units: ") + quoted(row.text) + " in a " + std::string(LengthUnit::rawValue(row.unit)) +
                      " document is " + shortestText(row.expected) + " mm");

    if (!readField) {
        check(false, "units: a plan field reads a bare number in the document's unit" + kNotInThisBuild);
        check(false, "units: and a marked one still means what it says" + kNotInThisBuild);
        return;
    }
    if (const auto bare = readField("0.3", LengthUnit::metres))
        checkNear(*bare, 300, 1e-9, "units: a plan field reads a bare number in the document's unit");
    else
        check(false, "units: the plan field reads a bare number");
    const auto marked = readField("230mm", LengthUnit::feetInches);
    if (!marked) return check(false, "units: the plan field reads a marked number");
    checkNear(*marked, 230, 1e-9, "units: and a marked one still means what it says");
}

void partStatusSuite(Document*, const DocumentServices& services) { proofPartStatus(services); }
void liveValuesSuite(Document*, const DocumentServices& services) { proofLiveValues(services); }
void lengthUnitsSuite(Document*, const DocumentServices& services) { proofLengthUnits(services); }
void mirrorAxisSuite(Document*, const DocumentServices& services) { proofMirrorAxis(services); }
void planFieldUnitsSuite(Document*, const DocumentServices&) { proofPlanFieldUnits(); }

}  // namespace morvo
