#pragma once
// Small records, and the runtime objects of the editors and workspaces that
// the document holds. Each object here carries only what the document itself
// reads and writes.
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/assembly/ComponentLinks.h"
#include "platform/observe/ObservedProperty.h"
#include "model/fasteners/FastenerLibrary.h"
#include "model/mass/MassProperties.h"
#include "model/replay/ReplayResult.h"
#include "model/document/SheetTool.h"
#include "model/sketch/SketchController.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/geometry/Vec2.h"
#include "platform/json/Json.h"
#include "sheets/projection/ProjectionCache.h"

namespace morvo {

class Document;
class DocumentRenderer;
struct DocumentFile;
class Sketch;

using Clock = std::chrono::system_clock;

// A view of the orbit camera as the model keeps it.
struct OrbitView {
    MKVec3 target;
    double distance = 100;
    double azimuth = 0;
    double elevation = 0;
    bool operator==(const OrbitView&) const = default;
};

struct CameraBookmark {
    int slot = 0;
    OrbitView view;
    bool operator==(const CameraBookmark&) const = default;
};

// The drawing-sheet editor's controller; made once per document on demand.
class SheetController {
public:
    explicit SheetController(Document& document) : document_(&document) {}
    Document& document() const { return *document_; }

    // The armed tool with its pending picks; observers hear only of a
    // different tool.
    ObservedProperty<SheetTool> tool{SheetTool::Select{}};
    void setTool(SheetTool newTool) { tool.set(std::move(newTool)); }

private:
    Document* document_;
};

// Opens each part file an assembly places once, as a read-only component
// document rebuilt at once, and hands that same document to every caller
// that asks for the file. Entries live as long as the store. Main thread.
class ComponentStore {
public:
    using Problem = ComponentProblem;
    struct Entry {
        std::shared_ptr<Document> document;
        // As first given; later checks and reloads read this path.
        std::filesystem::path url;
        // The content digest of the file the document was last made from.
        std::string digest;
    };

    explicit ComponentStore(std::shared_ptr<DocumentRenderer> renderer) : renderer(std::move(renderer)) {}
    std::shared_ptr<DocumentRenderer> renderer;
    // By the resolved path of the file (resolvedFilePath).
    std::map<std::string, Entry> entries;

    // The one component for every path that resolves to the same file; a
    // cached one is handed out without looking at the file again.
    std::variant<std::shared_ptr<Document>, Problem> load(const std::filesystem::path& url);
    // Whether the file no longer matches its open component (unreadable
    // counts); false for a file never loaded.
    bool isStale(const std::filesystem::path& url);
    std::vector<std::filesystem::path> staleURLs();
    // Brings the open component up to date in place; on a problem the
    // component keeps its last build.
    std::optional<Problem> reload(const std::filesystem::path& url);
    // The one place a component file is read. Only regular files and package
    // folders are opened, so a path naming a pipe or a device cannot hang.
    static std::variant<DocumentFile, Problem> read(const std::filesystem::path& url);
};

// A guided tutorial: steps, a name and the observed index of the current step.
struct GuideStep {
    std::string title;
    std::function<bool(const Document&)> done;
    // The title of the control the step points at, whose button wears the ring.
    std::optional<std::string> target = std::nullopt;
};

class Guide {
public:
    Guide(std::vector<GuideStep> steps, std::string name, int index = 0)
        : steps(std::move(steps)), name(std::move(name)), index(index) {}
    std::vector<GuideStep> steps;
    std::string name;
    ObservedProperty<int> index;
    // Moves on while the current step is already done, never past the last
    // step; true when the index moved.
    bool advance(const Document& document);
};

// A write runs `debounce` seconds after the last change, and never later
// than `maximumDelay` seconds after the first change not yet written. What
// is written, and where, is the document's business; this only says when.
// Main thread only.
class AutoSaver {
public:
    // Shared by every document; the proofs lower them for a run.
    static inline double debounce = 2.0;
    static inline double maximumDelay = 30.0;

    AutoSaver() = default;
    AutoSaver(const AutoSaver&) = delete;
    AutoSaver& operator=(const AutoSaver&) = delete;
    ~AutoSaver();

    bool needsWrite = false;
    int writes = 0;  // successful writes
    std::optional<Clock::time_point> firstPending;
    std::optional<DelayedTask> work;
    // True when it wrote; false keeps the change pending.
    std::function<bool()> writer;

    // The content changed: schedule a write.
    void noteChange();
    // Writes now when anything is pending.
    void flush();
    // Forgets pending work without writing.
    void cancel();

private:
    void schedule();
    // When the oldest pending change was noted, on the main queue's clock.
    std::optional<SteadyTime> firstPendingTick_;
    // Held weakly by the scheduled write, so a released saver is not called.
    std::shared_ptr<AutoSaver*> self_ = std::make_shared<AutoSaver*>(this);
};

// Move Body in hand, and a body being dragged.
struct ArmedBodyMove {
    std::optional<std::string> faceName;  // the face the body was picked by; none moves the whole part
    std::vector<std::int64_t> faceIds;    // the picked or hovered body, as highlighted
    bool picked = false;
    std::int64_t lumpCount = 0;  // solids when the tool was armed
    std::optional<int> editing;  // the move feature being changed
    bool operator==(const ArmedBodyMove&) const = default;
};
struct BodyDrag {
    std::optional<int> featureId;  // none until the first movement makes one
    MKVec3 origin;                 // where the press happened
    MKVec3 delta;                  // snapped movement since the press
    MKVec3 base;                   // the move's translation when the drag began
    double step = 1;               // grid step, millimetres
    bool moved = false;
    bool operator==(const BodyDrag&) const = default;
};

}  // namespace morvo
