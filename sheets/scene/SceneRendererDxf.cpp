// The DXF text of a sheet: AutoCAD 2000 ASCII in millimetres, a 1:1 copy of
// the display list. Every group is a code line and a value line, each ending
// in a line feed; reals have six decimals in the C locale whatever the
// desktop's. Handles are counted in the order objects are written.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "platform/text/NumberText.h"
#include "sheets/scene/SceneRenderer.h"

namespace morvo::SceneRenderer {

namespace {

// The counter's start; the first counted handle is one above it.
constexpr std::int64_t kFirstHandleBase = 0x30;

void pair(std::string& out, int code, std::string_view value) {
    std::string made = std::to_string(code);
    made += '\n';
    made += value;
    made += '\n';
    out += made;
}

void integer(std::string& out, int code, long long value) { pair(out, code, std::to_string(value)); }

// Non-finite numbers have no DXF spelling; a damaged value is written as 0
// rather than as text no reader takes.
void real(std::string& out, int code, double value) {
    pair(out, code, cformat("%.6f", std::isfinite(value) ? value : 0.0));
}

std::string hex(std::int64_t handle) { return cformat("%llX", static_cast<unsigned long long>(handle)); }

std::string nextHandle(std::int64_t& handle) { return hex(++handle); }

void point(std::string& out, int code, Vec2 p) {
    real(out, code, p.x);
    real(out, code + 10, p.y);
    real(out, code + 20, 0.0);
}

struct Layer {
    const char* name;
    int colour;
    const char* lineType;
    int weight;
};

constexpr std::array<Layer, 11> kLayers{{
    {"0", 7, "CONTINUOUS", 30},
    {"VISIBLE", 7, "CONTINUOUS", 60},
    {"HIDDEN", 8, "HIDDEN", 30},
    {"CENTER", 1, "CENTER", 30},
    {"PHANTOM", 6, "PHANTOM", 30},
    {"DIMENSIONS", 3, "CONTINUOUS", 30},
    {"CUTTING_PLANE", 7, "PHANTOM", 30},
    {"HATCH", 8, "CONTINUOUS", 30},
    {"BORDER", 7, "CONTINUOUS", 60},
    {"TEXT", 7, "CONTINUOUS", 30},
    {"DRAFT", 4, "CONTINUOUS", 30},
}};

std::string lineTypeOf(PenClass pen) {
    switch (pen) {
    case PenClass::centre:
    case PenClass::draftCentre:
        return "CENTER";
    case PenClass::hidden:
    case PenClass::draftHidden:
        return "HIDDEN";
    case PenClass::phantom:
    case PenClass::cuttingPlane:
        return "PHANTOM";
    default:
        return "CONTINUOUS";
    }
}

double degrees(double radians) { return radians * 180 / 3.141592653589793; }

void head(std::string& out, const char* type, std::int64_t& handle, const std::string& owner,
          const std::string& layer) {
    pair(out, 0, type);
    pair(out, 5, nextHandle(handle));
    pair(out, 330, owner);
    pair(out, 100, "AcDbEntity");
    pair(out, 8, layer);
}

void tableHead(std::string& out, const char* name, const char* handle, long long count) {
    pair(out, 0, "TABLE");
    pair(out, 2, name);
    pair(out, 5, handle);
    pair(out, 330, "0");
    pair(out, 100, "AcDbSymbolTable");
    integer(out, 70, count);
}

void recordHead(std::string& out, const char* type, const std::string& handle, const char* table, const char* subclass,
                const std::string& name, int handleCode = 5) {
    pair(out, 0, type);
    pair(out, handleCode, handle);
    pair(out, 330, table);
    pair(out, 100, "AcDbSymbolTableRecord");
    pair(out, 100, subclass);
    pair(out, 2, name);
}

struct LineType {
    const char* name;
    const char* description;
    std::vector<double> elements;
};

// The dashes of a style array as a pattern of `count` elements, dashes
// positive and gaps negative; none (a continuous line) when the array is too
// short or holds a value no pattern can take.
std::vector<double> pattern(const std::vector<double>& dashes, std::size_t count) {
    if (dashes.size() < count) return {};
    std::vector<double> elements;
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(dashes[i])) return {};
        elements.push_back(i % 2 == 0 ? std::fabs(dashes[i]) : -std::fabs(dashes[i]));
    }
    return elements;
}

void blockPair(std::string& out, std::int64_t& handle, const std::string& record, const std::string& name,
               bool anonymous, const std::function<void()>& content) {
    pair(out, 0, "BLOCK");
    pair(out, 5, nextHandle(handle));
    pair(out, 330, record);
    pair(out, 100, "AcDbEntity");
    pair(out, 8, "0");
    pair(out, 100, "AcDbBlockBegin");
    pair(out, 2, name);
    integer(out, 70, anonymous ? 1 : 0);
    point(out, 10, {0, 0});
    pair(out, 3, name);
    pair(out, 1, "");
    content();
    pair(out, 0, "ENDBLK");
    pair(out, 5, nextHandle(handle));
    pair(out, 330, record);
    pair(out, 100, "AcDbEntity");
    pair(out, 8, "0");
    pair(out, 100, "AcDbBlockEnd");
}

struct DimensionBlock {
    std::string handle;
    std::string name;
};

void dimensionEntity(std::string& out, std::int64_t& handle, const SceneDimensionRecord& r,
                     const DimensionBlock& block) {
    using Kind = SceneDimensionRecord::Kind;
    head(out, "DIMENSION", handle, "1F", "DIMENSIONS");
    pair(out, 100, "AcDbDimension");
    pair(out, 2, block.name);
    // The definition point by kind: a radius is measured from its centre, a
    // diameter across from its far end, an ordinate from its datum.
    Vec2 definition = r.line;
    if (std::holds_alternative<Kind::Radius>(r.kind.value) || std::holds_alternative<Kind::Ordinate>(r.kind.value))
        definition = r.a;
    point(out, 10, definition);
    point(out, 11, r.textAt);
    int type = 33;
    if (std::holds_alternative<Kind::Rotated>(r.kind.value)) type = 32;
    if (std::holds_alternative<Kind::Diameter>(r.kind.value)) type = 35;
    if (std::holds_alternative<Kind::Radius>(r.kind.value)) type = 36;
    if (std::holds_alternative<Kind::Angular3Point>(r.kind.value)) type = 37;
    if (const auto* ordinate = std::get_if<Kind::Ordinate>(&r.kind.value)) type = ordinate->isX ? 102 : 38;
    integer(out, 70, type);
    integer(out, 71, 5);
    pair(out, 1, dxfString(r.text));
    pair(out, 3, "STANDARD");
    if (const auto* rotated = std::get_if<Kind::Rotated>(&r.kind.value)) {
        pair(out, 100, "AcDbAlignedDimension");
        point(out, 13, r.a);
        point(out, 14, r.b);
        real(out, 50, rotated->degrees);
        pair(out, 100, "AcDbRotatedDimension");
    } else if (std::holds_alternative<Kind::Aligned>(r.kind.value)) {
        pair(out, 100, "AcDbAlignedDimension");
        point(out, 13, r.a);
        point(out, 14, r.b);
    } else if (std::holds_alternative<Kind::Ordinate>(r.kind.value)) {
        pair(out, 100, "AcDbOrdinateDimension");
        point(out, 13, r.b);
        point(out, 14, r.c.value_or(r.b));
    } else if (std::holds_alternative<Kind::Radius>(r.kind.value)) {
        pair(out, 100, "AcDbRadialDimension");
        point(out, 15, r.b);
        real(out, 40, 0.0);
    } else if (std::holds_alternative<Kind::Diameter>(r.kind.value)) {
        pair(out, 100, "AcDbDiametricDimension");
        point(out, 15, r.a);
        real(out, 40, 0.0);
    } else {
        pair(out, 100, "AcDb3PointAngularDimension");
        point(out, 13, r.a);
        point(out, 14, r.b);
        point(out, 15, r.c.value_or(Vec2{0, 0}));
    }
}

// The next code point of UTF-8 text from `at`, which moves past it; none for
// a byte that starts no valid sequence (it is passed over alone).
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return std::nullopt;
    }
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3F);
    }
    at += length;
    return value;
}

}  // namespace

std::string dxfString(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = nextCodePoint(text, at);
        if (!c) {
            out += '?';
        } else if (*c == 0x2300) {
            out += "%%c";
        } else if (*c == 0xB1) {
            out += "%%p";
        } else if (*c == 0xB0) {
            out += "%%d";
        } else if (*c < 0x20) {
            // A raw line break would end the value and break the group structure.
            out += '^';
            out += static_cast<char>(*c + 0x40);
        } else if (*c < 0x80) {
            out += static_cast<char>(*c);
        } else if (*c <= 0xFFFF) {
            // Readers take the file in the header's code page; the escape
            // keeps every other character whole.
            out += cformat("\\U+%04X", static_cast<unsigned>(*c));
        } else {
            out += '?';
        }
    }
    return out;
}

std::string dxfLayer(PenClass pen) {
    switch (pen) {
    case PenClass::screenOnly:
        return "0";
    case PenClass::visible:
    case PenClass::draftVisible:
        return "VISIBLE";
    case PenClass::hidden:
    case PenClass::draftHidden:
        return "HIDDEN";
    case PenClass::centre:
    case PenClass::draftCentre:
        return "CENTER";
    case PenClass::phantom:
        return "PHANTOM";
    case PenClass::dimension:
    case PenClass::extensionLine:
    case PenClass::leader:
        return "DIMENSIONS";
    case PenClass::cuttingPlane:
        return "CUTTING_PLANE";
    case PenClass::hatch:
        return "HATCH";
    case PenClass::border:
    case PenClass::zone:
    case PenClass::titleThick:
    case PenClass::titleThin:
        return "BORDER";
    case PenClass::text:
    case PenClass::label:
        return "TEXT";
    case PenClass::draftThin:
        return "DRAFT";
    }
    return "0";
}

void dxfPath(const ScenePath& path, const SceneItem& item, const std::string& layer, const std::string& lineType,
             const std::string& owner, std::string& out, std::int64_t& handle) {
    auto entity = [&](const char* type) {
        head(out, type, handle, owner, layer);
        if (lineType != "CONTINUOUS") pair(out, 6, lineType);
    };
    if (const auto* line = std::get_if<ScenePath::Line>(&path.value)) {
        entity("LINE");
        pair(out, 100, "AcDbLine");
        point(out, 10, line->from);
        point(out, 11, line->to);
    } else if (const auto* arc = std::get_if<ScenePath::Arc>(&path.value)) {
        auto angle = [](double radians) {
            double d = degrees(radians);
            if (std::isfinite(d) && d < 0) d += 360 * std::ceil(-d / 360);
            return d;
        };
        entity("ARC");
        pair(out, 100, "AcDbCircle");
        point(out, 10, arc->centre);
        real(out, 40, arc->radius);
        pair(out, 100, "AcDbArc");
        real(out, 50, angle(arc->start));
        real(out, 51, angle(arc->end));
    } else if (const auto* circle = std::get_if<ScenePath::Circle>(&path.value)) {
        entity("CIRCLE");
        pair(out, 100, "AcDbCircle");
        point(out, 10, circle->centre);
        real(out, 40, circle->radius);
    } else if (const auto* ellipse = std::get_if<ScenePath::Ellipse>(&path.value)) {
        entity("ELLIPSE");
        pair(out, 100, "AcDbEllipse");
        point(out, 10, ellipse->centre);
        point(out, 11, {ellipse->major * ellipse->axis.x, ellipse->major * ellipse->axis.y});
        real(out, 40, ellipse->minor / ellipse->major);
        real(out, 41, ellipse->start);
        real(out, 42, ellipse->end);
    } else if (const auto* polyline = std::get_if<ScenePath::Polyline>(&path.value)) {
        const bool solid = item.fill && std::holds_alternative<SceneFill::Solid>(item.fill->value);
        if (solid && polyline->points.size() == 3) {
            entity("SOLID");
            pair(out, 100, "AcDbTrace");
            point(out, 10, polyline->points[0]);
            point(out, 11, polyline->points[1]);
            point(out, 12, polyline->points[2]);
            point(out, 13, polyline->points[2]);
        } else {
            entity("LWPOLYLINE");
            pair(out, 100, "AcDbPolyline");
            integer(out, 90, static_cast<long long>(polyline->points.size()));
            integer(out, 70, polyline->closed ? 1 : 0);
            for (Vec2 p : polyline->points) {
                real(out, 10, p.x);
                real(out, 20, p.y);
            }
        }
    }
}

void dxfItem(const SceneItem& item, const std::string& owner, std::string& out, std::int64_t& handle,
             const SheetStyle& style) {
    const std::string layer = dxfLayer(item.pen);
    if (item.hatchLoops && !item.hatchLoops->empty()) {
        head(out, "HATCH", handle, owner, layer);
        pair(out, 100, "AcDbHatch");
        point(out, 10, {0, 0});
        real(out, 210, 0.0);
        real(out, 220, 0.0);
        real(out, 230, 1.0);
        pair(out, 2, "ANSI31");
        integer(out, 70, 0);
        integer(out, 71, 0);
        integer(out, 91, static_cast<long long>(item.hatchLoops->size()));
        for (const auto& loop : *item.hatchLoops) {
            integer(out, 92, 3);
            integer(out, 72, 1);
            integer(out, 73, 1);
            integer(out, 93, static_cast<long long>(loop.size()));
            for (Vec2 p : loop) {
                real(out, 10, p.x);
                real(out, 20, p.y);
            }
            integer(out, 97, 0);
        }
        const double theta = style.hatchAngleDegrees * std::numbers::pi / 180;
        integer(out, 75, 0);
        integer(out, 76, 1);
        real(out, 52, style.hatchAngleDegrees);
        real(out, 41, style.hatchPitch / 3.175);
        integer(out, 77, 0);
        integer(out, 78, 1);
        real(out, 53, style.hatchAngleDegrees);
        real(out, 43, 0.0);
        real(out, 44, 0.0);
        real(out, 45, -std::sin(theta) * style.hatchPitch);
        real(out, 46, std::cos(theta) * style.hatchPitch);
        integer(out, 79, 0);
        real(out, 47, 1.0);
        integer(out, 98, 0);
        return;
    }
    const std::string lineType = lineTypeOf(item.pen);
    for (const ScenePath& path : item.paths) dxfPath(path, item, layer, lineType, owner, out, handle);
    const std::string textLayer = layer == "0" ? "TEXT" : layer;
    for (const SceneText& text : item.texts) {
        head(out, "TEXT", handle, owner, textLayer);
        pair(out, 100, "AcDbText");
        point(out, 10, text.at);
        real(out, 40, text.height);
        pair(out, 1, dxfString(text.text));
        if (text.angle != 0) real(out, 50, degrees(text.angle));
        pair(out, 7, "STANDARD");
        integer(out, 72, text.anchor == TextAnchor::centre ? 1 : text.anchor == TextAnchor::left ? 0 : 2);
        point(out, 11, text.at);
        pair(out, 100, "AcDbText");
        integer(out, 73, 2);
    }
}

std::string dxfText(const SheetDisplayList& list, const SheetStyle& style) {
    std::string out;
    std::int64_t handle = kFirstHandleBase;
    const double width = list.page.x, height = list.page.y;

    pair(out, 999, "Morvo.Co sheet");
    pair(out, 0, "SECTION");
    pair(out, 2, "HEADER");
    pair(out, 9, "$ACADVER");
    pair(out, 1, "AC1015");
    pair(out, 9, "$HANDSEED");
    pair(out, 5, "FFFF");
    pair(out, 9, "$INSUNITS");
    integer(out, 70, 4);
    pair(out, 9, "$LTSCALE");
    real(out, 40, 1.0);
    pair(out, 9, "$EXTMIN");
    point(out, 10, {0, 0});
    pair(out, 9, "$EXTMAX");
    point(out, 10, {width, height});
    pair(out, 0, "ENDSEC");

    pair(out, 0, "SECTION");
    pair(out, 2, "CLASSES");
    pair(out, 0, "ENDSEC");

    pair(out, 0, "SECTION");
    pair(out, 2, "TABLES");

    tableHead(out, "VPORT", "8", 1);
    recordHead(out, "VPORT", nextHandle(handle), "8", "AcDbViewportTableRecord", "*ACTIVE");
    integer(out, 70, 0);
    real(out, 10, 0.0);
    real(out, 20, 0.0);
    real(out, 11, 1.0);
    real(out, 21, 1.0);
    real(out, 12, width / 2);
    real(out, 22, height / 2);
    real(out, 13, 0.0);
    real(out, 23, 0.0);
    real(out, 14, 10.0);
    real(out, 24, 10.0);
    real(out, 15, 10.0);
    real(out, 25, 10.0);
    real(out, 16, 0.0);
    real(out, 26, 0.0);
    real(out, 36, 1.0);
    real(out, 17, 0.0);
    real(out, 27, 0.0);
    real(out, 37, 0.0);
    real(out, 40, height);
    // A page without height has no aspect ratio: a square one stands in.
    real(out, 41, height != 0 ? width / height : 1.0);
    real(out, 42, 50.0);
    real(out, 43, 0.0);
    real(out, 44, 0.0);
    real(out, 50, 0.0);
    real(out, 51, 0.0);
    integer(out, 71, 0);
    integer(out, 72, 100);
    integer(out, 73, 1);
    integer(out, 74, 3);
    integer(out, 75, 0);
    integer(out, 76, 0);
    integer(out, 77, 0);
    integer(out, 78, 0);
    pair(out, 0, "ENDTAB");

    tableHead(out, "LTYPE", "5", 6);
    for (const char* name : {"ByBlock", "ByLayer"}) {
        recordHead(out, "LTYPE", nextHandle(handle), "5", "AcDbLinetypeTableRecord", name);
        integer(out, 70, 0);
        pair(out, 3, "");
        integer(out, 72, 65);
        integer(out, 73, 0);
        real(out, 40, 0.0);
    }
    const std::array<LineType, 4> lineTypes{{
        {"CONTINUOUS", "Solid line", {}},
        {"HIDDEN", "Hidden __ __ __", pattern(style.hiddenDash, 2)},
        {"CENTER", "Center ____ _ ____ _", pattern(style.centreDash, 4)},
        {"PHANTOM", "Phantom ____ _ _ ____", pattern(style.phantomDash, 6)},
    }};
    for (const LineType& type : lineTypes) {
        recordHead(out, "LTYPE", nextHandle(handle), "5", "AcDbLinetypeTableRecord", type.name);
        integer(out, 70, 0);
        pair(out, 3, type.description);
        integer(out, 72, 65);
        integer(out, 73, static_cast<long long>(type.elements.size()));
        double length = 0;
        for (double e : type.elements) length += std::fabs(e);
        real(out, 40, length);
        for (double e : type.elements) {
            real(out, 49, e);
            integer(out, 74, 0);
        }
    }
    pair(out, 0, "ENDTAB");

    tableHead(out, "LAYER", "2", static_cast<long long>(kLayers.size()));
    for (const Layer& layer : kLayers) {
        recordHead(out, "LAYER", nextHandle(handle), "2", "AcDbLayerTableRecord", layer.name);
        integer(out, 70, 0);
        integer(out, 62, layer.colour);
        pair(out, 6, layer.lineType);
        integer(out, 370, layer.weight);
        pair(out, 390, "F");
    }
    pair(out, 0, "ENDTAB");

    tableHead(out, "STYLE", "3", 1);
    recordHead(out, "STYLE", nextHandle(handle), "3", "AcDbTextStyleTableRecord", "STANDARD");
    integer(out, 70, 0);
    real(out, 40, 0.0);
    real(out, 41, 1.0);
    real(out, 50, 0.0);
    integer(out, 71, 0);
    real(out, 42, 2.5);
    pair(out, 3, "arial.ttf");
    pair(out, 4, "");
    pair(out, 0, "ENDTAB");

    tableHead(out, "VIEW", "6", 0);
    pair(out, 0, "ENDTAB");
    tableHead(out, "UCS", "7", 0);
    pair(out, 0, "ENDTAB");

    tableHead(out, "APPID", "9", 1);
    recordHead(out, "APPID", nextHandle(handle), "9", "AcDbRegAppTableRecord", "ACAD");
    integer(out, 70, 0);
    pair(out, 0, "ENDTAB");

    tableHead(out, "DIMSTYLE", "A", 1);
    recordHead(out, "DIMSTYLE", nextHandle(handle), "A", "AcDbDimStyleTableRecord", "STANDARD", 105);
    integer(out, 70, 0);
    pair(out, 0, "ENDTAB");

    // The dimension blocks, in ascending id order (the map's own).
    std::map<std::int64_t, DimensionBlock> blocks;
    std::int64_t k = 0;
    for (const auto& [id, record] : list.dimensionRecords)
        blocks[id] = {nextHandle(handle), "*D" + std::to_string(++k)};

    tableHead(out, "BLOCK_RECORD", "1", 2 + static_cast<long long>(blocks.size()));
    recordHead(out, "BLOCK_RECORD", "1F", "1", "AcDbBlockTableRecord", "*Model_Space");
    recordHead(out, "BLOCK_RECORD", "1B", "1", "AcDbBlockTableRecord", "*Paper_Space");
    for (const auto& [id, block] : blocks)
        recordHead(out, "BLOCK_RECORD", block.handle, "1", "AcDbBlockTableRecord", block.name);
    pair(out, 0, "ENDTAB");
    pair(out, 0, "ENDSEC");

    pair(out, 0, "SECTION");
    pair(out, 2, "BLOCKS");
    blockPair(out, handle, "1F", "*Model_Space", false, [] {});
    blockPair(out, handle, "1B", "*Paper_Space", false, [] {});
    for (const auto& [id, block] : blocks) {
        blockPair(out, handle, block.handle, block.name, true, [&, id = id, owner = block.handle] {
            for (const SceneItem& item : list.items)
                if (item.owner.which == SceneOwner::Case::dimension && item.owner.id == id &&
                    item.pen != PenClass::screenOnly)
                    dxfItem(item, owner, out, handle, style);
        });
    }
    pair(out, 0, "ENDSEC");

    pair(out, 0, "SECTION");
    pair(out, 2, "ENTITIES");
    std::vector<const SceneItem*> order;
    for (const SceneItem& item : list.items) order.push_back(&item);
    std::stable_sort(order.begin(), order.end(), [](const SceneItem* a, const SceneItem* b) { return a->z < b->z; });
    for (const SceneItem* item : order) {
        if (item->pen == PenClass::screenOnly) continue;
        if (item->owner.which == SceneOwner::Case::dimension && blocks.contains(item->owner.id)) continue;
        dxfItem(*item, "1F", out, handle, style);
    }
    for (const auto& [id, block] : blocks) dimensionEntity(out, handle, list.dimensionRecords.at(id), block);
    pair(out, 0, "ENDSEC");

    pair(out, 0, "SECTION");
    pair(out, 2, "OBJECTS");
    pair(out, 0, "DICTIONARY");
    pair(out, 5, "C");
    pair(out, 330, "0");
    pair(out, 100, "AcDbDictionary");
    integer(out, 281, 1);
    pair(out, 3, "ACAD_GROUP");
    pair(out, 350, "D");
    pair(out, 0, "DICTIONARY");
    pair(out, 5, "D");
    pair(out, 330, "C");
    pair(out, 100, "AcDbDictionary");
    integer(out, 281, 1);
    pair(out, 0, "ENDSEC");
    pair(out, 0, "EOF");
    return out;
}

}  // namespace morvo::SceneRenderer
