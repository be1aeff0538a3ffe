#pragma once
// A document's drawings: an ordered list of sheets, the current sheet, the
// one id counter of everything on them, and the drafting style, title block
// template and units every sheet shares. Plain values throughout: the
// document's sheet verbs change a copy and store it back as one step.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry/Vec2.h"
#include "sheets/model/DraftEntity.h"
#include "sheets/model/ModelView.h"
#include "sheets/model/Paper.h"
#include "sheets/model/SheetAnnotations.h"
#include "sheets/model/SheetDimension.h"
#include "sheets/model/SheetSettings.h"

namespace morvo {

struct Drawing;
struct SheetSet;

struct Sheet {
    std::int64_t id = 1;
    std::string number = "1";
    std::string name = "Sheet 1";
    PaperSize size = PaperSize::ansiB;
    PaperOrientation orientation = PaperOrientation::landscape;
    std::optional<double> created;  // seconds since 2001-01-01 00:00:00 UTC
    std::optional<PaperStyle> paperStyle;  // none draws as minimal
    std::vector<ModelView> views;
    std::vector<SheetDimension> dimensions;
    std::vector<SheetNote> notes;
    std::vector<SheetGdt> gdt;
    std::vector<SheetBalloon> balloons;
    std::vector<SheetTable> tables;
    std::vector<SheetHatch> hatches;
    std::vector<SheetCloud> clouds;
    std::vector<SheetWipeout> wipeouts;
    std::vector<SheetRevision> revisions;
    std::vector<DraftEntity> draft;
    std::map<std::string, std::string> titleFields;
    bool isCover = false;
    bool showZones = true;
    std::optional<std::string> statusStamp;
    bool print = true;
    std::vector<std::string> generalNotes;
    std::optional<Vec2> northArrowAt;  // page millimetres
    std::optional<double> northAngle;  // radians; none counts as 0
    std::optional<Vec2> scaleBarAt;
    WallFill wallFill = WallFill::solid;
    bool architecturalDims = false;

    // Width and height of the page in millimetres, portrait exchanged.
    PaperExtent pageSize() const;
    // The drawing area inside the border. The margins follow the paper size
    // alone, so a portrait sheet keeps its wide binding margin on the left.
    PageRect borderRect() const;
    // The title block at the lower right of the border, 41 high.
    PageRect titleBlockRect() const;

    // One older drawing, at `index` in its file's list, as a sheet with id
    // `id`. Its items take ids from `set`; `viewIds` gains the new id of
    // every legacy view. Items on a view that is gone are dropped.
    static Sheet fromLegacyDrawing(const Drawing& drawing, std::int64_t id, std::int64_t index,
                                   std::int64_t storeyId, SheetSet& set, std::map<std::int64_t, std::int64_t>& viewIds);

    bool operator==(const Sheet&) const = default;
    Json toJson() const;
    static Sheet fromJson(const Json& json, const std::string& path = "");
};

struct SheetSet {
    std::vector<Sheet> sheets;
    std::int64_t activeSheetId = 1;
    std::int64_t nextId = 2;
    SheetStyle style;
    TitleBlockTemplate titleTemplate;
    SheetUnits units;

    // One landscape sheet of this size with id 1, and the default settings.
    static SheetSet init(PaperSize size);

    // The drawings of an older file, one sheet each, and the new id of every
    // legacy view (a later drawing wins). Never fails.
    static std::pair<SheetSet, std::map<std::int64_t, std::int64_t>> fromLegacyDrawing(
        const Drawing& drawing, const std::vector<Drawing>& extraSheets, std::int64_t activeSheet,
        std::int64_t storeyId);

    // A copy of the first sheet whose id is activeSheetId; none without one.
    std::optional<Sheet> activeSheet() const;

    // The id for whatever is added next. A damaged or hand-edited file may
    // hold a nextId at or below ids already in use, so this hands out the
    // larger of nextId and one past the largest id anywhere in the set, and
    // stores the value after it: new items never share an id with old ones.
    std::int64_t takeId();
    // The largest id of a sheet or of anything on one, drafting included;
    // none for a set without any.
    std::optional<std::int64_t> largestId() const;

    bool operator==(const SheetSet&) const = default;
    Json toJson() const;
    static SheetSet fromJson(const Json& json, const std::string& path = "");
};

}  // namespace morvo
