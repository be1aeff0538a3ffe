#include "sheets/model/SheetAnnotations.h"

namespace morvo {

using sheetjson::Either;

template <class V>
static void visitFields(Either<SheetNote> auto& r, V& v) {
    v("id", r.id);
    v("viewId", r.viewId);
    v("text", r.text);
    v("anchor", r.anchor);
    v("anchorFraction", r.anchorFraction);
    v("offset", r.offset);
}

template <class V>
static void visitFields(Either<SheetGdt> auto& r, V& v) {
    v("id", r.id);
    v("viewId", r.viewId);
    v("anchor", r.anchor);
    v("anchorFraction", r.anchorFraction);
    v("offset", r.offset);
    v("isDatum", r.isDatum);
    v("symbol", r.symbol);
    v("tolerance", r.tolerance);
    v("datums", r.datums);
    v("letter", r.letter);
}

template <class V>
static void visitFields(Either<SheetBalloon> auto& r, V& v) {
    v("id", r.id);
    v("itemNumber", r.itemNumber);
    v("viewId", r.viewId);
    v("anchor", r.anchor);
    v("anchorFraction", r.anchorFraction);
    v("offset", r.offset);
}

template <class V>
static void visitFields(Either<SheetTable> auto& r, V& v) {
    v("id", r.id);
    v("title", r.title);
    v("columns", r.columns);
    v("rows", r.rows);
    v("at", r.at);
    v("kind", r.kind);
}

template <class V>
static void visitFields(Either<SheetHatch> auto& r, V& v) {
    v("id", r.id);
    v("viewId", r.viewId);
    v("seed", r.seed);
    v("material", r.material);
}

template <class V>
static void visitFields(Either<SheetCloud> auto& r, V& v) {
    v("id", r.id);
    v("min", r.min);
    v("max", r.max);
    v("tag", r.tag);
}

template <class V>
static void visitFields(Either<SheetWipeout> auto& r, V& v) {
    v("id", r.id);
    v("min", r.min);
    v("max", r.max);
}

template <class V>
static void visitFields(Either<SheetRevision> auto& r, V& v) {
    v("id", r.id);
    v("rev", r.rev);
    v("note", r.note);
    v("date", r.date);
}

#define MORVO_SHEET_RECORD_JSON(Type)                                         \
    Json Type::toJson() const { return sheetjson::encodeRecord(*this); }      \
    Type Type::fromJson(const Json& json, const std::string& path) {          \
        return sheetjson::decodeRecord<Type>(json, path);                     \
    }

MORVO_SHEET_RECORD_JSON(SheetNote)
MORVO_SHEET_RECORD_JSON(SheetGdt)
MORVO_SHEET_RECORD_JSON(SheetBalloon)
MORVO_SHEET_RECORD_JSON(SheetTable)
MORVO_SHEET_RECORD_JSON(SheetHatch)
MORVO_SHEET_RECORD_JSON(SheetCloud)
MORVO_SHEET_RECORD_JSON(SheetWipeout)
MORVO_SHEET_RECORD_JSON(SheetRevision)
#undef MORVO_SHEET_RECORD_JSON

namespace {

constexpr std::array<std::string_view, 12> kTableKinds{
    "generic",        "holeTable",       "partsList",      "schedule", "panelSchedule",    "panelScheduleFor",
    "loadCalculation", "panelDirectory", "panelElevation", "oneLine",  "electricalLegend", "plantingSchedule"};

// The payload object of one kind: its one id, or nothing.
struct KindPayload {
    Json operator()(const SheetTable::Kind::HoleTable& k) const { return {{"viewId", k.viewId}}; }
    Json operator()(const SheetTable::Kind::PanelScheduleFor& k) const { return {{"panelId", k.panelId}}; }
    Json operator()(const SheetTable::Kind::PanelDirectory& k) const { return {{"panelId", k.panelId}}; }
    Json operator()(const SheetTable::Kind::PanelElevation& k) const { return {{"panelId", k.panelId}}; }
    Json operator()(const auto&) const { return Json::object(); }
};

}  // namespace

Json SheetTable::Kind::toJson() const {
    return sheetjson::caseJson(kTableKinds[value.index()], std::visit(KindPayload{}, value));
}

SheetTable::Kind SheetTable::Kind::fromJson(const Json& json, const std::string& path) {
    const auto c = sheetjson::readCase(json, path, kTableKinds);
    using sheetjson::member;
    switch (c.index) {
        case 0: return {Generic{}};
        case 1: return {HoleTable{member<std::int64_t>(c, "viewId")}};
        case 2: return {PartsList{}};
        case 3: return {Schedule{}};
        case 4: return {PanelSchedule{}};
        case 5: return {PanelScheduleFor{member<std::int64_t>(c, "panelId")}};
        case 6: return {LoadCalculation{}};
        case 7: return {PanelDirectory{member<std::int64_t>(c, "panelId")}};
        case 8: return {PanelElevation{member<std::int64_t>(c, "panelId")}};
        case 9: return {OneLine{}};
        case 10: return {ElectricalLegend{}};
        default: return {PlantingSchedule{}};
    }
}

}  // namespace morvo
