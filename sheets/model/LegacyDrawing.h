#pragma once
// The single-sheet drawing of older documents. It is read only so that such
// files still open: loading turns it into a sheet set, and nothing writes it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry/Vec2.h"
#include "sheets/model/Hatching.h"
#include "sheets/model/ModelView.h"
#include "sheets/model/Paper.h"
#include "sheets/model/SheetCoding.h"
#include "sheets/model/SheetSettings.h"

namespace morvo {

// A view of the older drawing.
struct DrawingView {
    enum class Direction { front, back, left, right, top, bottom, isometric, custom };

    std::int64_t id = 0;
    std::string label;
    Direction direction = Direction::front;
    Vec2 centre;
    double scale = 1;
    bool showHidden = false;
    bool showCentreMarks = false;
    SheetVector customNormal;
    SheetVector customUp;
    std::optional<std::int64_t> sectionSourceId;
    bool sectionVertical = false;
    double sectionPosition = 0;
    std::optional<std::string> sectionLabel;
    bool isPlan = false;
    std::optional<Vec2> planAnchorStored;
    bool isElevation = false;
    std::optional<PlanElevation::Facing> elevationFacingStored;

    bool operator==(const DrawingView&) const = default;
    Json toJson() const;
    static DrawingView fromJson(const Json& json, const std::string& path = "");
};

template <>
struct SheetEnumNames<DrawingView::Direction> {
    static constexpr std::array<std::string_view, 8> names{"front",  "back",   "left",      "right",
                                                           "top",    "bottom", "isometric", "custom"};
};

struct TitleBlock {
    std::string partName = "Untitled";
    std::string drawnBy;
    std::string date;
    std::string material;
    std::string finish;
    std::string notes;
    std::string revision = "A";
    std::string scaleLabel = "1:1";

    bool operator==(const TitleBlock&) const = default;
    Json toJson() const;
    static TitleBlock fromJson(const Json& json, const std::string& path = "");
};

struct RevisionEntry {
    std::string id;  // a UUID in its text form
    std::string rev = "A";
    std::string note;
    std::string date;

    // A fresh random id, revision "A".
    static RevisionEntry make();

    bool operator==(const RevisionEntry&) const = default;
    Json toJson() const;
    static RevisionEntry fromJson(const Json& json, const std::string& path = "");
};

struct DrawingDimension {
    enum class Kind { horizontal, vertical, aligned, radius, diameter, angle, ordinateX, ordinateY, jogged, arcLength };

    std::int64_t id = 0;
    std::int64_t viewId = 0;
    Kind kind = Kind::horizontal;
    Vec2 a;
    Vec2 b;
    double offset = 12;
    std::optional<std::string> textOverride;
    std::int64_t precision = 2;
    std::optional<std::string> tolerance;
    std::optional<Vec2> aFraction;
    std::optional<Vec2> bFraction;
    std::optional<Vec2> vertex;
    std::optional<std::int64_t> countPrefix;
    std::optional<std::string> suffix;

    // The measured value, from the points alone.
    double measuredValue() const;

    // `decimals` clamped to 0…4, trailing zeros dropped, never "-0".
    static std::string numberText(std::int64_t decimals, double value);
    // Millimetres as metric text, or inches as a sixty-fourths fraction.
    static std::string lengthText(bool imperial, std::int64_t precision, double millimetres);
    // Value, kind symbol, count, suffix and tolerance; `plan` writes metric
    // lengths in whole millimetres.
    std::string displayText(bool imperial, bool plan) const;

    bool operator==(const DrawingDimension&) const = default;
    Json toJson() const;
    static DrawingDimension fromJson(const Json& json, const std::string& path = "");
};

template <>
struct SheetEnumNames<DrawingDimension::Kind> {
    static constexpr std::array<std::string_view, 10> names{"horizontal", "vertical",  "aligned",   "radius",
                                                            "diameter",   "angle",     "ordinateX", "ordinateY",
                                                            "jogged",     "arcLength"};
};

struct BalloonNote {
    std::int64_t id = 0;
    std::int64_t itemNumber = 0;
    std::int64_t viewId = 0;
    Vec2 anchor;
    std::optional<Vec2> anchorFraction;
    Vec2 offset;

    bool operator==(const BalloonNote&) const = default;
    Json toJson() const;
    static BalloonNote fromJson(const Json& json, const std::string& path = "");
};

// A tolerance frame, a datum flag, or a plain leader note when isNote.
struct GdtNote {
    std::int64_t id = 0;
    std::int64_t viewId = 0;
    Vec2 anchor;
    std::optional<Vec2> anchorFraction;
    Vec2 offset;
    bool isDatum = false;
    bool isNote = false;
    std::string noteText;
    std::string symbol;
    std::string tolerance;
    std::string datums;
    std::string letter;

    bool operator==(const GdtNote&) const = default;
    Json toJson() const;
    static GdtNote fromJson(const Json& json, const std::string& path = "");
};

struct RevisionCloud {
    std::int64_t id = 0;
    Vec2 min;
    Vec2 max;
    std::int64_t tag = 0;

    bool operator==(const RevisionCloud&) const = default;
    Json toJson() const;
    static RevisionCloud fromJson(const Json& json, const std::string& path = "");
};

struct DrawingHatch {
    std::int64_t id = 0;
    std::int64_t viewId = 0;
    Vec2 seed;
    MaterialHatch material = MaterialHatch::none;

    bool operator==(const DrawingHatch&) const = default;
    Json toJson() const;
    static DrawingHatch fromJson(const Json& json, const std::string& path = "");
};

struct DrawingTable {
    std::int64_t id = 0;
    std::string title;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    Vec2 at;

    bool operator==(const DrawingTable&) const = default;
    Json toJson() const;
    static DrawingTable fromJson(const Json& json, const std::string& path = "");
};

struct DrawingWipeout {
    std::int64_t id = 0;
    Vec2 min;
    Vec2 max;

    bool operator==(const DrawingWipeout&) const = default;
    Json toJson() const;
    static DrawingWipeout fromJson(const Json& json, const std::string& path = "");
};

struct Drawing {
    enum class SheetSize { a4, a3, a2, a1, a0, letter, tabloid, archD, archE };
    enum class Orientation { landscape, portrait };

    std::optional<PaperStyle> paperStyleStored;
    std::optional<WallFill> wallFillStored;
    std::optional<bool> architecturalDimsStored;
    std::optional<Vec2> northArrowAt;
    std::optional<double> northAngleStored;
    std::optional<Vec2> scaleBarAt;
    std::optional<std::vector<DrawingWipeout>> wipeoutsStored;
    std::optional<std::vector<DrawingTable>> tablesStored;
    std::optional<std::vector<DrawingHatch>> hatchesStored;
    std::optional<std::vector<RevisionCloud>> revisionCloudsStored;
    std::optional<std::string> statusStamp;
    std::optional<std::string> sheetNumberStored;
    std::optional<bool> isCoverStored;
    std::optional<std::vector<std::string>> generalNotesStored;
    std::optional<bool> showRoomLegendStored;
    std::optional<bool> showWallLegendStored;
    std::optional<bool> imperialStored;
    SheetSize sheet = SheetSize::a3;
    Orientation orientation = Orientation::landscape;
    TitleBlock title;
    std::optional<bool> nextViewShowsHiddenStored;
    std::optional<bool> nextViewShowsCentreMarksStored;
    std::optional<std::int64_t> nextDimensionPrecisionStored;
    std::optional<double> nextDimensionOffsetStored;
    std::vector<DrawingView> views;
    std::vector<DrawingDimension> dimensions;
    std::optional<std::int64_t> holeTableViewId;
    bool showZones = false;
    std::vector<RevisionEntry> revisions;
    bool showPartsList = false;
    bool showSchedule = false;
    std::vector<GdtNote> gdtNotes;
    std::int64_t nextGdtId = 1;
    std::vector<BalloonNote> balloons;
    std::int64_t nextBalloonId = 1;
    std::int64_t nextViewId = 1;
    std::int64_t nextDimensionId = 1;

    // Views and dimensions not in the earlier lists take the settings for
    // items placed next.
    void applyNewViewDefaults(const std::vector<DrawingView>& before);
    void applyNewDimensionDefaults(const std::vector<DrawingDimension>& before);

    bool operator==(const Drawing&) const = default;
    Json toJson() const;
    static Drawing fromJson(const Json& json, const std::string& path = "");
};

template <>
struct SheetEnumNames<Drawing::SheetSize> {
    static constexpr std::array<std::string_view, 9> names{"a4",     "a3",      "a2",    "a1",   "a0",
                                                           "letter", "tabloid", "archD", "archE"};
};

template <>
struct SheetEnumNames<Drawing::Orientation> {
    static constexpr std::array<std::string_view, 2> names{"landscape", "portrait"};
};

}  // namespace morvo
