#include "sheets/model/LegacyDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/digest/Digest.h"

namespace morvo {

using sheetjson::Either;

template <class V>
static void visitFields(Either<DrawingView> auto& r, V& v) {
    v("id", r.id);
    v("label", r.label);
    v("direction", r.direction);
    v("centre", r.centre);
    v("scale", r.scale);
    v("showHidden", r.showHidden);
    v("showCentreMarks", r.showCentreMarks);
    v("customNormal", r.customNormal);
    v("customUp", r.customUp);
    v("sectionSourceId", r.sectionSourceId);
    v("sectionVertical", r.sectionVertical);
    v("sectionPosition", r.sectionPosition);
    v("sectionLabel", r.sectionLabel);
    v("isPlan", r.isPlan);
    v("planAnchorStored", r.planAnchorStored);
    v("isElevation", r.isElevation);
    v("elevationFacingStored", r.elevationFacingStored);
}

template <class V>
static void visitFields(Either<TitleBlock> auto& r, V& v) {
    v("partName", r.partName);
    v("drawnBy", r.drawnBy);
    v("date", r.date);
    v("material", r.material);
    v("finish", r.finish);
    v("notes", r.notes);
    v("revision", r.revision);
    v("scaleLabel", r.scaleLabel);
}

template <class V>
static void visitFields(Either<RevisionEntry> auto& r, V& v) {
    v("id", r.id);
    v("rev", r.rev);
    v("note", r.note);
    v("date", r.date);
}

template <class V>
static void visitFields(Either<DrawingDimension> auto& r, V& v) {
    v("id", r.id);
    v("viewId", r.viewId);
    v("kind", r.kind);
    v("a", r.a);
    v("b", r.b);
    v("offset", r.offset);
    v("textOverride", r.textOverride);
    v("precision", r.precision);
    v("tolerance", r.tolerance);
    v("aFraction", r.aFraction);
    v("bFraction", r.bFraction);
    v("vertex", r.vertex);
    v("countPrefix", r.countPrefix);
    v("suffix", r.suffix);
}

template <class V>
static void visitFields(Either<BalloonNote> auto& r, V& v) {
    v("id", r.id);
    v("itemNumber", r.itemNumber);
    v("viewId", r.viewId);
    v("anchor", r.anchor);
    v("anchorFraction", r.anchorFraction);
    v("offset", r.offset);
}

template <class V>
static void visitFields(Either<GdtNote> auto& r, V& v) {
    v("id", r.id);
    v("viewId", r.viewId);
    v("anchor", r.anchor);
    v("anchorFraction", r.anchorFraction);
    v("offset", r.offset);
    v("isDatum", r.isDatum);
    v("isNote", r.isNote);
    v("noteText", r.noteText);
    v("symbol", r.symbol);
    v("tolerance", r.tolerance);
    v("datums", r.datums);
    v("letter", r.letter);
}

template <class V>
static void visitFields(Either<RevisionCloud> auto& r, V& v) {
    v("id", r.id);
    v("min", r.min);
    v("max", r.max);
    v("tag", r.tag);
}

template <class V>
static void visitFields(Either<DrawingHatch> auto& r, V& v) {
    v("id", r.id);
    v("viewId", r.viewId);
    v("seed", r.seed);
    v("material", r.material);
}

template <class V>
static void visitFields(Either<DrawingTable> auto& r, V& v) {
    v("id", r.id);
    v("title", r.title);
    v("columns", r.columns);
    v("rows", r.rows);
    v("at", r.at);
}

template <class V>
static void visitFields(Either<DrawingWipeout> auto& r, V& v) {
    v("id", r.id);
    v("min", r.min);
    v("max", r.max);
}

template <class V>
static void visitFields(Either<Drawing> auto& r, V& v) {
    v("paperStyleStored", r.paperStyleStored);
    v("wallFillStored", r.wallFillStored);
    v("architecturalDimsStored", r.architecturalDimsStored);
    v("northArrowAt", r.northArrowAt);
    v("northAngleStored", r.northAngleStored);
    v("scaleBarAt", r.scaleBarAt);
    v("wipeoutsStored", r.wipeoutsStored);
    v("tablesStored", r.tablesStored);
    v("hatchesStored", r.hatchesStored);
    v("revisionCloudsStored", r.revisionCloudsStored);
    v("statusStamp", r.statusStamp);
    v("sheetNumberStored", r.sheetNumberStored);
    v("isCoverStored", r.isCoverStored);
    v("generalNotesStored", r.generalNotesStored);
    v("showRoomLegendStored", r.showRoomLegendStored);
    v("showWallLegendStored", r.showWallLegendStored);
    v("imperialStored", r.imperialStored);
    v("sheet", r.sheet);
    v("orientation", r.orientation);
    v("title", r.title);
    v("nextViewShowsHiddenStored", r.nextViewShowsHiddenStored);
    v("nextViewShowsCentreMarksStored", r.nextViewShowsCentreMarksStored);
    v("nextDimensionPrecisionStored", r.nextDimensionPrecisionStored);
    v("nextDimensionOffsetStored", r.nextDimensionOffsetStored);
    v("views", r.views);
    v("dimensions", r.dimensions);
    v("holeTableViewId", r.holeTableViewId);
    v("showZones", r.showZones);
    v("revisions", r.revisions);
    v("showPartsList", r.showPartsList);
    v("showSchedule", r.showSchedule);
    v("gdtNotes", r.gdtNotes);
    v("nextGdtId", r.nextGdtId);
    v("balloons", r.balloons);
    v("nextBalloonId", r.nextBalloonId);
    v("nextViewId", r.nextViewId);
    v("nextDimensionId", r.nextDimensionId);
}

#define MORVO_LEGACY_JSON(Type)                                                         \
    Json Type::toJson() const { return sheetjson::encodeRecord(*this); }                \
    Type Type::fromJson(const Json& json, const std::string& path) {                    \
        return sheetjson::decodeRecord<Type>(json, path);                               \
    }
MORVO_LEGACY_JSON(DrawingView)
MORVO_LEGACY_JSON(TitleBlock)
MORVO_LEGACY_JSON(RevisionEntry)
MORVO_LEGACY_JSON(DrawingDimension)
MORVO_LEGACY_JSON(BalloonNote)
MORVO_LEGACY_JSON(GdtNote)
MORVO_LEGACY_JSON(RevisionCloud)
MORVO_LEGACY_JSON(DrawingHatch)
MORVO_LEGACY_JSON(DrawingTable)
MORVO_LEGACY_JSON(DrawingWipeout)
MORVO_LEGACY_JSON(Drawing)
#undef MORVO_LEGACY_JSON

RevisionEntry RevisionEntry::make() {
    RevisionEntry entry;
    entry.id = randomUuidText();
    return entry;
}

void Drawing::applyNewViewDefaults(const std::vector<DrawingView>& before) {
    for (auto& view : views) {
        const bool known =
            std::any_of(before.begin(), before.end(), [&](const DrawingView& old) { return old.id == view.id; });
        if (known) continue;
        if (view.showHidden) view.showHidden = nextViewShowsHiddenStored.value_or(true);
        if (view.showCentreMarks) view.showCentreMarks = nextViewShowsCentreMarksStored.value_or(true);
    }
}

void Drawing::applyNewDimensionDefaults(const std::vector<DrawingDimension>& before) {
    for (auto& dimension : dimensions) {
        const bool known = std::any_of(before.begin(), before.end(),
                                       [&](const DrawingDimension& old) { return old.id == dimension.id; });
        if (known) continue;
        if (dimension.precision == 2) dimension.precision = nextDimensionPrecisionStored.value_or(2);
        if (std::fabs(dimension.offset - 12) <= 1e-9) dimension.offset = nextDimensionOffsetStored.value_or(12);
    }
}

namespace {

double lengthOf(Vec2 v) { return std::hypot(v.x, v.y); }

// The angle at `vertex` between the two points, radians; none when either
// arm is too short to give a direction.
std::optional<double> angleAt(Vec2 vertex, Vec2 a, Vec2 b) {
    const Vec2 u{a.x - vertex.x, a.y - vertex.y};
    const Vec2 w{b.x - vertex.x, b.y - vertex.y};
    const double lu = lengthOf(u), lw = lengthOf(w);
    if (lu <= 1e-9 || lw <= 1e-9) return std::nullopt;
    const double dot = std::clamp((u.x * w.x + u.y * w.y) / (lu * lw), -1.0, 1.0);
    return std::acos(dot);
}

}  // namespace

double DrawingDimension::measuredValue() const {
    switch (kind) {
        case Kind::horizontal:
        case Kind::ordinateX: return std::fabs(b.x - a.x);
        case Kind::vertical:
        case Kind::ordinateY: return std::fabs(b.y - a.y);
        case Kind::diameter: return 2 * std::hypot(b.x - a.x, b.y - a.y);
        case Kind::angle: {
            if (!vertex) return 0;
            const auto angle = angleAt(*vertex, a, b);
            return angle ? *angle * 180 / std::numbers::pi : 0;
        }
        case Kind::arcLength: {
            if (!vertex) return 0;
            const auto angle = angleAt(*vertex, a, b);
            return angle ? std::hypot(a.x - vertex->x, a.y - vertex->y) * *angle : 0;
        }
        case Kind::aligned:
        case Kind::radius:
        case Kind::jogged: break;
    }
    return std::hypot(b.x - a.x, b.y - a.y);
}

std::string DrawingDimension::numberText(std::int64_t decimals, double value) {
    const int places = static_cast<int>(std::clamp<std::int64_t>(decimals, 0, 4));
    // Non-finite values print as inf or nan; the buffer holds any double.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

std::string DrawingDimension::lengthText(bool imperial, std::int64_t precision, double millimetres) {
    if (!imperial) return numberText(precision, millimetres);
    const double inches = millimetres / 25.4;
    const double scaled = std::round(inches * 64);
    // Beyond about 10^15 mm (or not finite) the count of sixty-fourths is no
    // longer an exact integer: write decimals instead of converting.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.0e15) return numberText(3, inches) + "\"";
    const auto n = static_cast<std::int64_t>(scaled);
    if (std::fabs(inches * 64 - static_cast<double>(n)) >= 0.005 || n == 0) return numberText(3, inches) + "\"";
    const std::int64_t k = n < 0 ? -n : n;
    std::int64_t denominator = 64, units = k;
    while (denominator > 1 && units % 2 == 0) {
        units /= 2;
        denominator /= 2;
    }
    const std::string sign = n < 0 ? "-" : "";
    const std::int64_t whole = units / denominator;
    const std::int64_t numerator = units % denominator;
    if (denominator == 1) return sign + std::to_string(whole) + "\"";
    const std::string fraction = std::to_string(numerator) + "/" + std::to_string(denominator) + "\"";
    if (whole != 0) return sign + std::to_string(whole) + " " + fraction;
    return sign + fraction;
}

std::string DrawingDimension::displayText(bool imperial, bool plan) const {
    if (textOverride && !textOverride->empty()) return *textOverride;
    const double value = measuredValue();
    std::string number;
    if (kind == Kind::angle)
        number = numberText(precision, value);
    else if (!imperial && plan)
        number = numberText(0, std::round(value));
    else
        number = lengthText(imperial, precision, value);
    std::string symbol;
    if (kind == Kind::radius || kind == Kind::jogged) symbol = "R";
    if (kind == Kind::diameter) symbol = "\u2300";
    if (kind == Kind::arcLength) symbol = "\u2312";
    std::string text;
    if (countPrefix && *countPrefix >= 2) text = std::to_string(*countPrefix) + "\u00D7 ";
    text += symbol + number;
    if (kind == Kind::angle) text += "\u00B0";
    if (suffix) text += *suffix;
    if (tolerance) text += " " + *tolerance;
    return text;
}

}  // namespace morvo
