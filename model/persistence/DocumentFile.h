#pragma once
// The whole content of a document as one plain value, and its JSON form: the
// saved file, the undo steps, autosave copies and checkpoints all hold it.
// Optional members are written only when they hold a value and never as
// null; on reading, absent and null mean the same and unknown keys are
// ignored. The sheet set and the assembly are read and written through their
// own models, and a fault inside either fails the whole file; the models of
// workspaces whose owners keep their own records (plan, board, enclosure,
// fastener sizes, layer changes) travel as their JSON, untouched.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "model/assembly/AssemblyModel.h"
#include "model/part/FeatureFields.h"
#include "model/part/LayerChange.h"
#include "platform/json/Json.h"
#include "sheets/model/LegacyDrawing.h"
#include "sheets/model/SheetSet.h"

namespace morvo {

class Sketch;

// What a field of a Feature is held as in the file record, from its type and
// its stored form: an enumeration as its name (or number), a plain value
// stored sparsely as an optional one, an always-written one as itself.
template <class T>
struct FeatureStoredValue {
    using type = T;
};
template <class T>
struct FeatureStoredValue<std::optional<T>> : FeatureStoredValue<T> {};
template <class T>
requires std::is_enum_v<T>
struct FeatureStoredValue<T> {
    using type = std::string;
};

template <class T, FeatureStored S>
struct FeatureSlotOf {
    using type = std::optional<typename FeatureStoredValue<T>::type>;
};
template <class T>
struct FeatureSlotOf<T, FeatureStored::always> {
    using type = T;
};
template <class T>
struct FeatureSlotOf<T, FeatureStored::byName> {
    using type = std::string;
};
template <class T>
struct FeatureSlotOf<T, FeatureStored::byNumber> {
    using type = int;
};
template <class T>
struct FeatureSlotOf<T, FeatureStored::asPairs> {
    using type = std::optional<std::vector<std::vector<double>>>;
};

template <class T, FeatureStored S>
using FeatureSlot = typename FeatureSlotOf<T, S>::type;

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
    // A member for every field of Feature's field list, of the type its
    // stored form takes, under the same name.
    struct FeatureFile {
#define MORVO_FEATURE_FILE_SLOT(member, keyed, stored) \
    FeatureSlot<decltype(Feature::member), FeatureStored::stored> member{};
        MORVO_FEATURE_FIELDS(MORVO_FEATURE_FILE_SLOT)
#undef MORVO_FEATURE_FILE_SLOT
        // Written for older readers; never read back.
        bool symmetric = false;
        // Set only by the package writer, which moves the body text out.
        std::optional<std::string> brepRef;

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
    std::optional<Drawing> drawing;
    std::optional<std::vector<Drawing>> extraSheets;
    std::optional<std::int64_t> activeSheet;
    std::optional<std::vector<CameraBookmarkFile>> cameraBookmarks;
    std::optional<std::vector<VariableFile>> variables;
    std::optional<Json> plan;
    std::optional<Json> board;
    std::optional<std::vector<Json>> customFastenerSizes;
    // Read only when present; a set that does not read fails the whole file.
    std::optional<SheetSet> sheetSet;
    std::optional<Json> enclosure;
    std::optional<std::map<std::string, std::string>> bodyColours;
    std::optional<std::vector<LayerChange>> layerChanges;
    std::optional<std::map<std::string, std::string>> bodyNames;
    // Written sorted, so equal sets give equal files and digests.
    std::optional<std::vector<std::string>> hiddenBodies;
    std::optional<AssemblyModel> assembly;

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
std::function<std::string(const SheetSet& before, const SheetSet& after)>& sheetSetChangeLabel();

// A fresh random (version 4) UUID in upper-case text.
std::string newUuidText();

}  // namespace morvo
