#pragma once
// The whole content of a document as one plain value, and its JSON form: the
// saved file, the undo steps, autosave copies and checkpoints all hold it.
// Optional members are written only when they hold a value and never as
// null; on reading, absent and null mean the same and unknown keys are
// ignored. The models of workspaces whose owners keep their own records
// (sheets, plan, board, assembly, enclosure, fastener sizes, layer changes)
// travel as their JSON, untouched.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/part/Feature.h"
#include "platform/json/Json.h"

namespace morvo {

class Sketch;

struct DocumentFile {
    // ---------------------------------------------------------- sketch records

    struct PointFile {
        int id = 0;
        double x = 0;
        double y = 0;
        bool operator==(const PointFile&) const = default;
        Json toJson() const;
        static PointFile fromJson(const Json& json, const std::string& path = "");
    };

    struct LineFile {
        int id = 0;
        int start = 0;
        int end = 0;
        std::optional<bool> construction;
        bool operator==(const LineFile&) const = default;
        Json toJson() const;
        static LineFile fromJson(const Json& json, const std::string& path = "");
    };

    struct ArcFile {
        int id = 0;
        int center = 0;
        int start = 0;
        int end = 0;
        std::optional<bool> construction;
        bool operator==(const ArcFile&) const = default;
        Json toJson() const;
        static ArcFile fromJson(const Json& json, const std::string& path = "");
    };

    struct CircleFile {
        int id = 0;
        int center = 0;
        double radius = 0;
        std::optional<bool> construction;
        std::optional<bool> inverted;
        bool operator==(const CircleFile&) const = default;
        Json toJson() const;
        static CircleFile fromJson(const Json& json, const std::string& path = "");
    };

    struct SplineFile {
        int id = 0;
        std::vector<int> points;
        std::optional<bool> closed;
        std::optional<bool> construction;
        bool operator==(const SplineFile&) const = default;
        Json toJson() const;
        static SplineFile fromJson(const Json& json, const std::string& path = "");
    };

    struct EllipseFile {
        int id = 0;
        int center = 0;
        double major = 0;
        double minor = 0;
        std::optional<double> rotation;
        std::optional<bool> construction;
        bool operator==(const EllipseFile&) const = default;
        Json toJson() const;
        static EllipseFile fromJson(const Json& json, const std::string& path = "");
    };

    struct ConstraintFile {
        int id = 0;
        int kind = 0;
        double value = 0;
        int pointA = 0;
        int pointB = 0;
        int entityA = 0;
        int entityB = 0;
        std::optional<int> other;
        std::optional<int> other2;
        std::optional<bool> driven;
        std::optional<double> offset;
        bool operator==(const ConstraintFile&) const = default;
        Json toJson() const;
        static ConstraintFile fromJson(const Json& json, const std::string& path = "");
    };

    struct SketchFile {
        // Entries other than two numbers are kept here and skipped when the
        // sketch is made.
        std::optional<std::vector<std::vector<double>>> invertedSeeds;
        int id = 0;
        int nextEntityId = 1;
        std::string planeKind = "datum";
        std::optional<std::string> planeBase;
        std::optional<double> planeOffset;
        std::optional<std::string> planeFaceName;
        std::vector<PointFile> points;
        std::vector<LineFile> lines;
        std::vector<ArcFile> arcs;
        std::vector<CircleFile> circles;
        std::optional<std::vector<SplineFile>> splines;
        std::optional<std::vector<EllipseFile>> ellipses;
        std::vector<ConstraintFile> constraints;

        bool operator==(const SketchFile&) const = default;
        Json toJson() const;
        static SketchFile fromJson(const Json& json, const std::string& path = "");

        static SketchFile fromSketch(const Sketch& sketch);
        // A new sketch, solved, without constraints that name missing ids;
        // its id counter is raised past every id it holds.
        std::shared_ptr<Sketch> makeSketch() const;
    };

    // --------------------------------------------------------- feature record

    // One step of the history, stored sparsely: fields a feature does not
    // use carry no key. Enumerations are kept as their stored names so that
    // names the program does not know can be reported rather than guessed.
    struct FeatureFile {
        int id = 0;
        std::string kind;
        std::optional<int> sketchId;
        std::optional<int> secondSketchId;
        std::optional<std::vector<int>> loftSectionIds;
        std::optional<bool> loftIsRuled;
        double value = 0;
        int op = 0;
        // Written for older readers; never read back.
        bool symmetric = false;
        std::optional<std::string> endCondition;
        bool axisIsVertical = false;
        std::optional<bool> followsDragDirection;
        std::vector<std::string> edgeNames;
        std::optional<std::vector<std::string>> faceNames;
        bool suppressed = false;
        std::optional<std::string> holeSize;
        std::optional<std::string> holeStyle;
        std::optional<int> patternSource;
        std::optional<std::string> patternKind;
        std::optional<int> patternCount;
        std::optional<double> patternDX;
        std::optional<double> patternDY;
        std::optional<double> patternCX;
        std::optional<double> patternCY;
        std::optional<double> patternAngle;
        std::optional<double> moveX;
        std::optional<double> moveY;
        std::optional<double> moveZ;
        std::optional<int> moveAxis;
        std::optional<double> moveAngle;
        std::optional<std::string> textString;
        std::optional<double> textHeight;
        std::optional<double> textX;
        std::optional<double> textY;
        std::optional<double> textAngle;
        std::optional<std::string> textFont;
        std::optional<std::string> artworkName;
        std::optional<std::string> valueExpression;
        std::optional<std::string> name;
        std::optional<std::string> brep;
        // Set only by the package writer, which moves the body text out.
        std::optional<std::string> brepRef;
        std::optional<std::vector<std::vector<double>>> regionSeeds;
        std::optional<double> thinThickness;
        std::optional<double> draftNeutralZ;
        std::optional<double> latticeDiameter;
        std::optional<double> domeRadius;
        std::optional<std::string> channelProfile;
        std::optional<double> channelCable;
        std::optional<double> channelGrip;
        std::optional<double> channelBendRadius;
        std::optional<bool> holeTeardrop;
        std::optional<std::string> textInlayColour;
        std::optional<double> holeBridgeLayer;
        std::optional<double> threadClearance;
        std::optional<bool> threadInside;
        std::optional<double> threadNominal;
        std::optional<std::string> latticeStyle;
        std::optional<double> latticeMargin;
        std::optional<double> latticeDepth;
        std::optional<int> splitKeep;
        std::optional<bool> ribFlip;
        std::optional<double> channelWidth;
        std::optional<double> channelCavityWidth;
        std::optional<double> channelLip;
        std::optional<double> gearModule;
        std::optional<int> gearTeeth;
        std::optional<double> gearPressureAngle;
        std::optional<double> gearBore;
        std::optional<double> radiusEnd;
        std::optional<double> endOffset;
        std::optional<double> startOffset;
        std::optional<std::string> startFaceName;
        std::optional<std::string> directionEdgeName;
        std::optional<double> secondDepth;
        std::optional<bool> secondThroughAll;
        std::optional<double> draftAngle;
        std::optional<Json> cam;
        std::optional<std::string> generatedBy;

        bool operator==(const FeatureFile&) const = default;
        Json toJson() const;
        static FeatureFile fromJson(const Json& json, const std::string& path = "");

        static FeatureFile fromFeature(const Feature& feature);
        // Nothing when the kind is not one the program knows.
        std::optional<Feature> makeFeature() const;
    };

    // ---------------------------------------------------------- small records

    struct VariableFile {
        std::string name;
        double value = 0;
        bool operator==(const VariableFile&) const = default;
        Json toJson() const;
        static VariableFile fromJson(const Json& json, const std::string& path = "");
    };

    // The orbit camera of a saved view: millimetres and radians.
    struct CameraBookmarkFile {
        std::int64_t slot = 0;
        double targetX = 0;
        double targetY = 0;
        double targetZ = 0;
        double distance = 0;
        double azimuth = 0;
        double elevation = 0;
        bool operator==(const CameraBookmarkFile&) const = default;
        Json toJson() const;
        static CameraBookmarkFile fromJson(const Json& json, const std::string& path = "");
    };

    // ------------------------------------------------------------ the file

    static constexpr std::int64_t newestVersion = 5;
    static constexpr std::int64_t namingScheme = 2;

    std::int64_t version = 3;
    std::optional<std::int64_t> namingVersion;
    std::optional<std::string> occtVersion;
    std::vector<SketchFile> sketches;
    std::vector<FeatureFile> features;
    int nextSketchId = 1;
    int nextFeatureId = 1;
    std::optional<std::int64_t> rollbackIndex;
    std::optional<std::string> partMaterial;
    std::optional<std::string> lengthUnit;
    // Older files only: read so they can be carried over, never written by
    // the program's snapshots.
    std::optional<Json> drawing;
    std::optional<std::vector<Json>> extraSheets;
    std::optional<std::int64_t> activeSheet;
    std::optional<std::vector<CameraBookmarkFile>> cameraBookmarks;
    std::optional<std::vector<VariableFile>> variables;
    std::optional<Json> plan;
    std::optional<Json> board;
    std::optional<std::vector<Json>> customFastenerSizes;
    std::optional<Json> sheetSet;
    std::optional<Json> enclosure;
    std::optional<std::map<std::string, std::string>> bodyColours;
    std::optional<std::vector<Json>> layerChanges;
    std::optional<std::map<std::string, std::string>> bodyNames;
    // Written sorted, so equal sets give equal files and digests.
    std::optional<std::vector<std::string>> hiddenBodies;
    std::optional<Json> assembly;

    bool operator==(const DocumentFile&) const = default;

    Json toJson() const;
    // Throws JsonError describing the first place that is not a document file.
    static DocumentFile fromJson(const Json& json);

    // Pretty text for saved files; throws JsonError on a non-finite number.
    std::string encoded() const;
    // Parses and decodes; throws JsonError.
    static DocumentFile decode(const std::string& text);

    // The lowest format version that holds this content.
    std::int64_t minimumVersion(bool flatFile) const;
    // What the program cannot understand, each once, sorted.
    std::vector<std::string> unknownParts() const;
    // Why a decoded file must not be opened here: written by a newer version,
    // or holding parts the program does not know. fileName is the name shown.
    std::optional<std::string> openRefusal(const std::string& fileName) const;
    // Lower-case SHA-256 of the compact sorted JSON; empty when the value
    // cannot be encoded.
    std::string digest() const;

    // What changed from one snapshot to the next, as the undo history names
    // it: "Add Extrude", "Delete Hole", "Edit sketch", … "Edit".
    static std::string changeLabel(const DocumentFile& before, const DocumentFile& after);
};

// The sheet set's own naming of a change between two saved sheet sets,
// installed by the drawing sheets; while empty a sheet change reads as the
// not-available sentence for it.
std::function<std::string(const Json& before, const Json& after)>& sheetSetChangeLabel();

// A fresh random (version 4) UUID in upper-case text.
std::string newUuidText();

}  // namespace morvo
