#include "sheets/model/SheetSet.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace morvo {

using sheetjson::Either;

template <class V>
static void visitFields(Either<Sheet> auto& r, V& v) {
    v("id", r.id);
    v("number", r.number);
    v("name", r.name);
    v("size", r.size);
    v("orientation", r.orientation);
    v("created", r.created);
    v("paperStyle", r.paperStyle);
    v("views", r.views);
    v("dimensions", r.dimensions);
    v("notes", r.notes);
    v("gdt", r.gdt);
    v("balloons", r.balloons);
    v("tables", r.tables);
    v("hatches", r.hatches);
    v("clouds", r.clouds);
    v("wipeouts", r.wipeouts);
    v("revisions", r.revisions);
    v("draft", r.draft);
    v("titleFields", r.titleFields);
    v("isCover", r.isCover);
    v("showZones", r.showZones);
    v("statusStamp", r.statusStamp);
    v("print", r.print);
    v("generalNotes", r.generalNotes);
    v("northArrowAt", r.northArrowAt);
    v("northAngle", r.northAngle);
    v("scaleBarAt", r.scaleBarAt);
    v("wallFill", r.wallFill);
    v("architecturalDims", r.architecturalDims);
}

template <class V>
static void visitFields(Either<SheetSet> auto& r, V& v) {
    v("sheets", r.sheets);
    v("activeSheetId", r.activeSheetId);
    v("nextId", r.nextId);
    v("style", r.style);
    v("titleTemplate", r.titleTemplate);
    v("units", r.units);
}

Json Sheet::toJson() const { return sheetjson::encodeRecord(*this); }
Sheet Sheet::fromJson(const Json& json, const std::string& path) { return sheetjson::decodeRecord<Sheet>(json, path); }

Json SheetSet::toJson() const { return sheetjson::encodeRecord(*this); }
SheetSet SheetSet::fromJson(const Json& json, const std::string& path) {
    return sheetjson::decodeRecord<SheetSet>(json, path);
}

PaperExtent Sheet::pageSize() const {
    const PaperExtent landscape = millimetres(size);
    if (orientation == PaperOrientation::landscape) return landscape;
    return {landscape.height, landscape.width};
}

PageRect Sheet::borderRect() const {
    double left = 20, margin = 10;
    if (!isIsoSize(size)) {
        const bool small = familyStep(size) <= 1;
        left = small ? 10 : 12.7;
        margin = small ? 6 : 12.7;
    }
    const PaperExtent page = pageSize();
    return {{left, margin}, {page.width - margin, page.height - margin}};
}

PageRect Sheet::titleBlockRect() const {
    const int step = familyStep(size);
    const double width = step >= 3 ? 200 : 159;
    const double inset = step == 0 ? 0 : 6;
    const PageRect border = borderRect();
    const double x1 = border.max.x - inset;
    const double y0 = border.min.y + inset;
    return {{x1 - width, y0}, {x1, y0 + 41}};
}

SheetSet SheetSet::init(PaperSize size) {
    SheetSet set;
    Sheet first;
    first.size = size;
    set.sheets.push_back(std::move(first));
    return set;
}

std::optional<Sheet> SheetSet::activeSheet() const {
    for (const auto& sheet : sheets)
        if (sheet.id == activeSheetId) return sheet;
    return std::nullopt;
}

namespace {

template <class List>
void raiseTo(std::optional<std::int64_t>& largest, const List& list) {
    for (const auto& item : list) {
        std::int64_t id = 0;
        if constexpr (requires { item.id(); })
            id = item.id();
        else
            id = item.id;
        if (!largest || id > *largest) largest = id;
    }
}

}  // namespace

std::optional<std::int64_t> SheetSet::largestId() const {
    std::optional<std::int64_t> largest;
    raiseTo(largest, sheets);
    for (const auto& sheet : sheets) {
        raiseTo(largest, sheet.views);
        for (const auto& view : sheet.views) raiseTo(largest, view.draft);
        raiseTo(largest, sheet.dimensions);
        raiseTo(largest, sheet.notes);
        raiseTo(largest, sheet.gdt);
        raiseTo(largest, sheet.balloons);
        raiseTo(largest, sheet.tables);
        raiseTo(largest, sheet.hatches);
        raiseTo(largest, sheet.clouds);
        raiseTo(largest, sheet.wipeouts);
        raiseTo(largest, sheet.revisions);
        raiseTo(largest, sheet.draft);
    }
    return largest;
}

std::int64_t SheetSet::takeId() {
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    std::int64_t id = nextId;
    if (const auto largest = largestId()) {
        // An id at the very top leaves nothing unused above it to hand out.
        if (*largest >= highest - 1) throw std::overflow_error("The drawing has no ids left to give.");
        id = std::max(id, *largest + 1);
    }
    if (id >= highest) throw std::overflow_error("The drawing has no ids left to give.");
    nextId = id + 1;
    return id;
}

}  // namespace morvo
