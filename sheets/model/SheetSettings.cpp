#include "sheets/model/SheetSettings.h"

namespace morvo {

using sheetjson::Either;

template <class V>
static void visitFields(Either<SheetStyle> auto& r, V& v) {
    v("name", r.name);
    v("thickPen", r.thickPen);
    v("thinPen", r.thinPen);
    v("hiddenDash", r.hiddenDash);
    v("centreDash", r.centreDash);
    v("phantomDash", r.phantomDash);
    v("cuttingPlaneDash", r.cuttingPlaneDash);
    v("centreMarkArm", r.centreMarkArm);
    v("centreMarkOvershoot", r.centreMarkOvershoot);
    v("hatchPitch", r.hatchPitch);
    v("hatchAngleDegrees", r.hatchAngleDegrees);
    v("arrowLength", r.arrowLength);
    v("arrowWidth", r.arrowWidth);
    v("textHeight", r.textHeight);
    v("labelTextHeight", r.labelTextHeight);
    v("dimensionFirstOffset", r.dimensionFirstOffset);
    v("dimensionStack", r.dimensionStack);
    v("extensionGap", r.extensionGap);
    v("extensionOvershoot", r.extensionOvershoot);
    v("textGap", r.textGap);
}

template <class V>
static void visitFields(Either<SheetUnits> auto& r, V& v) {
    v("dual", r.dual);
    v("precision", r.precision);
    v("angularPrecision", r.angularPrecision);
}

template <class V>
static void visitFields(Either<TitleBlockTemplate::Field> auto& r, V& v) {
    v("id", r.id);
    v("label", r.label);
    v("placeholder", r.placeholder);
}

template <class V>
static void visitFields(Either<TitleBlockTemplate> auto& r, V& v) {
    v("fields", r.fields);
    v("toleranceNote", r.toleranceNote);
    v("thirdAngle", r.thirdAngle);
}

Json SheetStyle::toJson() const { return sheetjson::encodeRecord(*this); }
SheetStyle SheetStyle::fromJson(const Json& json, const std::string& path) {
    return sheetjson::decodeRecord<SheetStyle>(json, path);
}

Json SheetUnits::toJson() const { return sheetjson::encodeRecord(*this); }
SheetUnits SheetUnits::fromJson(const Json& json, const std::string& path) {
    return sheetjson::decodeRecord<SheetUnits>(json, path);
}

Json TitleBlockTemplate::Field::toJson() const { return sheetjson::encodeRecord(*this); }
TitleBlockTemplate::Field TitleBlockTemplate::Field::fromJson(const Json& json, const std::string& path) {
    return sheetjson::decodeRecord<Field>(json, path);
}

Json TitleBlockTemplate::toJson() const { return sheetjson::encodeRecord(*this); }
TitleBlockTemplate TitleBlockTemplate::fromJson(const Json& json, const std::string& path) {
    return sheetjson::decodeRecord<TitleBlockTemplate>(json, path);
}

std::vector<TitleBlockTemplate::Field> TitleBlockTemplate::defaultFields() {
    return {
        {"company", "COMPANY", std::nullopt},
        {"title", "TITLE", "UNTITLED"},
        {"cage", "CAGE CODE", std::nullopt},
        {"dwgNo", "DWG NO", std::nullopt},
        {"rev", "REV", "A"},
        {"scale", "SCALE", std::nullopt},
        {"weight", "WEIGHT", std::nullopt},
        {"drawn", "DRAWN", std::nullopt},
        {"drawnDate", "DATE", std::nullopt},
        {"checked", "CHECKED", std::nullopt},
        {"checkedDate", "DATE", std::nullopt},
        {"approved", "APPROVED", std::nullopt},
        {"approvedDate", "DATE", std::nullopt},
        {"material", "MATERIAL", std::nullopt},
        {"finish", "FINISH", std::nullopt},
        {"notes", "NOTES", std::nullopt},
    };
}

const TitleBlockTemplate::Field* TitleBlockTemplate::field(const std::string& id) const {
    for (const auto& f : fields)
        if (f.id == id) return &f;
    return nullptr;
}

}  // namespace morvo
