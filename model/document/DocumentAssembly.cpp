// The assembly side of the document: its component store, the links to the
// part files, the rebuild that solves and draws the placed parts, and the
// verbs that place, move, show and mate them.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/assembly/AssemblySolver.h"
#include "model/assembly/ComponentLinks.h"
#include "model/assembly/MergedMesh.h"
#include "model/assembly/PlacedMesh.h"
#include "model/document/Document.h"
#include "model/persistence/package/DocumentPackage.h"
#include "platform/bookmarks/Bookmarks.h"

namespace morvo {

namespace fs = std::filesystem;

namespace {

// The tints handed to part files, in order of first appearance.
const std::array<Tint, 6>& componentPalette() {
    static const std::array<Tint, 6> palette{{
        {0.62f, 0.68f, 0.76f, 1},
        {0.80f, 0.66f, 0.44f, 1},
        {0.52f, 0.70f, 0.56f, 1},
        {0.74f, 0.56f, 0.62f, 1},
        {0.58f, 0.58f, 0.78f, 1},
        {0.72f, 0.72f, 0.52f, 1},
    }};
    return palette;
}

const char* const kNotAPlacement = "Not a placement: the rotation or the offset is not a number";

std::string fileNameOf(const fs::path& url) {
    const fs::path name = url.filename();
    return name.empty() ? url.parent_path().filename().string() : name.string();
}

bool fileExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error) && !error;
}

// Whether a file is at the path, looked at with access started as a
// security-scoped file needs it.
bool fileExistsWithAccess(const fs::path& path) {
    const bool access = bookmarks::startAccess(path);
    const bool exists = fileExists(path);
    if (access) bookmarks::stopAccess(path);
    return exists;
}

// The smallest and largest x of a mesh's vertices, in single precision.
std::optional<std::pair<float, float>> xBounds(const MKTessellation& mesh) {
    const std::size_t count = mesh.positions.size() / 12;
    if (count == 0) return std::nullopt;
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (std::size_t i = 0; i < count; ++i) {
        float x;
        std::memcpy(&x, mesh.positions.data() + i * 12, 4);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return std::pair{lo, hi};
}

// The box of a mesh's vertices, in single precision widened to double.
std::pair<MKVec3, MKVec3> bounds(const MKTessellation& mesh) {
    const std::size_t count = mesh.positions.size() / 12;
    if (count == 0) return {};
    std::array<float, 3> lo{}, hi{};
    for (std::size_t i = 0; i < count; ++i) {
        float v[3];
        std::memcpy(v, mesh.positions.data() + i * 12, 12);
        for (int k = 0; k < 3; ++k) {
            lo[k] = i == 0 ? v[k] : std::min(lo[k], v[k]);
            hi[k] = i == 0 ? v[k] : std::max(hi[k], v[k]);
        }
    }
    return {{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}};
}

double length(const MKVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

std::string counted(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::shared_ptr<Document>* loadedDocument(std::variant<std::shared_ptr<Document>, ComponentProblem>& loaded) {
    return std::get_if<std::shared_ptr<Document>>(&loaded);
}

}  // namespace

// ---- the component store

std::variant<DocumentFile, ComponentProblem> ComponentStore::read(const fs::path& url) {
    const bool access = bookmarks::startAccess(url);
    auto finish = [&] {
        if (access) bookmarks::stopAccess(url);
    };
    const std::string name = fileNameOf(url);
    std::error_code error;
    const fs::file_status status = fs::status(url, error);
    if (!fs::exists(status)) {
        finish();
        return Problem::missing(name);
    }
    // A pipe or a device would block the reader; only files and package
    // folders are documents.
    if (!fs::is_regular_file(status) && !(fs::is_directory(status) && DocumentPackage::isPackage(url))) {
        finish();
        return Problem::refused("Open failed: " + name + " is not a Morvo document");
    }
    auto read = Document::readDocumentFile(url);
    finish();
    if (auto* refusal = std::get_if<Document::OpenRefusal>(&read)) return Problem::refused(refusal->message);
    return std::move(std::get<DocumentFile>(read));
}

std::variant<std::shared_ptr<Document>, ComponentProblem> ComponentStore::load(const fs::path& url) {
    const std::string key = resolvedFilePath(url).string();
    if (auto found = entries.find(key); found != entries.end()) return found->second.document;
    auto read = ComponentStore::read(url);
    if (auto* problem = std::get_if<Problem>(&read)) return *problem;
    const DocumentFile& file = std::get<DocumentFile>(read);
    if (file.assembly) return Problem::refused(fileNameOf(url) + " is an assembly — placing one inside another comes later");

    auto document = Document::make(renderer);
    // Read-only from here on: nothing autosaves, drafts, checkpoints or
    // watches it, and it builds before this returns.
    document->isComponent.set(true);
    document->rebuildState.rebuildsSynchronously.set(true);
    document->clearUndoHistory();
    document->applyDocumentFile(file);
    document->files.fileURL.set(url);
    document->markClean();
    entries[key] = Entry{document, url, CheckpointStore::digest(file)};
    return document;
}

bool ComponentStore::isStale(const fs::path& url) {
    const auto found = entries.find(resolvedFilePath(url).string());
    if (found == entries.end()) return false;
    const auto read = ComponentStore::read(found->second.url);
    if (std::holds_alternative<Problem>(read)) return true;
    return CheckpointStore::digest(std::get<DocumentFile>(read)) != found->second.digest;
}

std::vector<fs::path> ComponentStore::staleURLs() {
    std::vector<fs::path> stale;
    for (const auto& [key, entry] : entries)
        if (isStale(entry.url)) stale.push_back(entry.url);
    return stale;
}

std::optional<ComponentProblem> ComponentStore::reload(const fs::path& url) {
    const auto found = entries.find(resolvedFilePath(url).string());
    if (found == entries.end()) return std::nullopt;
    Entry& entry = found->second;
    auto read = ComponentStore::read(entry.url);
    if (auto* problem = std::get_if<Problem>(&read)) return *problem;
    const DocumentFile& file = std::get<DocumentFile>(read);
    const std::string digest = CheckpointStore::digest(file);
    if (digest == entry.digest) return std::nullopt;
    entry.document->clearUndoHistory();
    entry.document->applyDocumentFile(file);
    entry.document->files.fileURL.set(entry.url);
    entry.document->markClean();
    entry.digest = digest;
    return std::nullopt;
}

// ---- links to the part files

fs::path Document::componentURL(const Occurrence& occurrence) const {
    if (occurrence.bookmark) {
        if (auto resolved = bookmarks::resolve(*occurrence.bookmark); resolved && fileExistsWithAccess(*resolved))
            return *resolved;
    }
    // Only a path that is relative counts as one; it is taken from beside
    // this document's own file.
    if (occurrence.relativePath && files.fileURL.get()) {
        const fs::path relative(*occurrence.relativePath);
        if (!relative.empty() && relative.is_relative()) {
            const fs::path candidate = (files.fileURL.get()->parent_path() / relative).lexically_normal();
            if (fileExists(candidate)) return candidate;
        }
    }
    return fs::path(occurrence.path);
}

void Document::refreshComponentPaths(const fs::path& destination) {
    if (!assembly->has_value() || assembly.get()->occurrences.empty()) return;
    const fs::path folder = destination.parent_path();
    AssemblyModel model = *assembly.get();
    for (Occurrence& occurrence : model.occurrences) {
        const fs::path found = componentURL(occurrence);
        if (!fileExistsWithAccess(found)) continue;
        occurrence.path = found.string();
        occurrence.relativePath = relativeFilePath(found, folder);
    }
    if (model != *assembly.get()) assembly.set(std::move(model));
}

// ---- the rebuild

Document::AssemblySolve Document::solveAssembly(const std::vector<Occurrence>& occurrences,
                                                const std::vector<AssemblyConstraint>& constraints,
                                                const AssemblyComponents& components) const {
    double scale = 1;
    std::vector<AssemblySolver::Body> bodies;
    std::map<std::int64_t, std::size_t> bodyOf;
    for (const Occurrence& occurrence : occurrences) {
        const auto found = components.find(occurrence.id);
        if (found == components.end() || bodyOf.count(occurrence.id)) continue;
        const auto& mesh = found->second.first->fullMesh;
        const auto [lo, hi] = mesh ? bounds(*mesh) : std::pair<MKVec3, MKVec3>{};
        scale = std::max(scale, length({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}));
        bodyOf[occurrence.id] = bodies.size();
        bodies.push_back({occurrence.id, occurrence.placement, occurrence.grounded,
                          {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}});
    }

    AssemblySolve answer;
    std::vector<AssemblySolver::Term> terms;
    for (const AssemblyConstraint& constraint : constraints) {
        if (constraint.suppressed) continue;
        const auto bodyA = bodyOf.find(constraint.a.occurrenceId);
        const auto bodyB = bodyOf.find(constraint.b.occurrenceId);
        // A constraint on a part not found waits for it.
        if (bodyA == bodyOf.end() || bodyB == bodyOf.end()) continue;
        const auto& shapeA = components.at(constraint.a.occurrenceId).first->shape();
        const auto& shapeB = components.at(constraint.b.occurrenceId).first->shape();
        if (!shapeA || !shapeB) continue;
        const auto a = AssemblyPrimitive::fromShape(constraint.a.face, constraint.a.edge, *shapeA);
        const auto b = AssemblyPrimitive::fromShape(constraint.b.face, constraint.b.edge, *shapeB);
        if (!a || !b) {
            answer.broken[constraint.id] = "a face or edge it held is gone from its part";
            continue;
        }
        if (auto misfit = AssemblyConstraint::refusal(constraint.kind, *a, *b)) {
            answer.broken[constraint.id] = *misfit;
            continue;
        }
        terms.push_back({constraint, *a, *b, bodyA->second, bodyB->second});
    }

    AssemblySolver::Solution solution = AssemblySolver::solve(std::move(bodies), terms, scale);
    answer.placements = std::move(solution.placements);
    answer.unmet = std::move(solution.unmet);
    answer.freedom = std::move(solution.freedom);
    return answer;
}

void Document::rebuildAssembly() {
    if (!assembly->has_value()) return;
    const AssemblyModel model = *assembly.get();

    AssemblyComponents components;
    std::map<std::int64_t, ComponentProblem> problems;
    for (const Occurrence& occurrence : model.occurrences) {
        const fs::path url = componentURL(occurrence);
        auto loaded = componentStore().load(url);
        auto* component = loadedDocument(loaded);
        if (!component) {
            problems[occurrence.id] = std::get<ComponentProblem>(loaded);
        } else if (!(*component)->shape() || !(*component)->displayMesh()) {
            problems[occurrence.id] = ComponentProblem::refused(fileNameOf(url) + " has no solid");
        } else {
            components[occurrence.id] = {*component, resolvedFilePath(url).string()};
        }
    }

    AssemblySolve solve = solveAssembly(model.occurrences, model.constraints, components);
    AssemblyModel solved = model;
    for (Occurrence& occurrence : solved.occurrences)
        if (auto found = solve.placements.find(occurrence.id); found != solve.placements.end())
            occurrence.placement = found->second;
    // The solved placements are what the file keeps; no undo step.
    if (solved != model) assembly.set(solved);

    files.checkLastGoodAfterBuild.set(false);
    assemblies.lastInterference.set(std::nullopt);
    assemblies.unmetConstraints.set(solve.unmet);
    assemblies.brokenConstraints.set(solve.broken);
    assemblies.occurrenceFreedom.set(solve.freedom);

    std::vector<std::pair<PlacedMesh, Tint>> drawn;
    std::vector<MKShapeRef> placedSolids;
    std::map<std::string, Tint> tints;
    std::vector<AssemblyFaceRange> ranges;
    std::int64_t offset = 0;
    for (const Occurrence& occurrence : solved.occurrences) {
        if (!occurrence.visible) continue;
        const auto found = components.find(occurrence.id);
        if (found == components.end()) continue;
        const auto& [component, path] = found->second;
        const Placement& placement = occurrence.placement;
        const Quaternion& q = placement.rotation;
        const MKVec3& t = placement.translation;
        // A placement the kernel refuses leaves the solid out, not the drawing.
        if (auto solid = MKKernel::placeShape(component->shape(), q.w, q.x, q.y, q.z, t.x, t.y, t.z))
            placedSolids.push_back(std::move(solid));
        auto tint = tints.find(path);
        if (tint == tints.end())
            tint = tints.emplace(path, componentPalette()[tints.size() % componentPalette().size()]).first;
        drawn.emplace_back(placedMesh(component->fullMesh, placement), tint->second);
        const auto& faces = component->fullMesh->faces;
        if (!faces.empty()) {
            std::int64_t lo = faces.front().faceId, hi = lo;
            for (const MKTessFace& face : faces) {
                lo = std::min(lo, face.faceId);
                hi = std::max(hi, face.faceId);
            }
            ranges.push_back({lo + offset, hi + offset, lo, occurrence.id, component});
            offset = mergedIdOffsetAfter(offset, hi);
        }
    }
    assemblies.occurrenceProblems.set(problems);
    assemblies.assemblyFaces = std::move(ranges);

    if (!drawn.empty()) {
        const bool first = !renderer_->mesh();
        MergedMesh merged = mergePlacedMeshes(drawn);
        fullMesh = std::make_shared<const MKTessellation>(std::move(merged.mesh));
        renderer_->setMesh(fullMesh, first);
        renderer_->faceTints.clear();
        for (const auto& [faceId, rgba] : merged.faceTints) renderer_->faceTints.push_back({faceId, rgba});
    } else {
        fullMesh = nullptr;
        renderer_->setMesh(nullptr, false);
        renderer_->faceTints.clear();
    }
    renderer_->tintRuns = std::nullopt;

    std::set<std::string> paths;
    for (const auto& [id, entry] : components) paths.insert(entry.second);
    std::string status = model.occurrences.empty()
                             ? std::string("An empty assembly — place a part")
                             : counted(model.occurrences.size(), "occurrence") + " of " + counted(paths.size(), "part");
    if (!problems.empty()) status += " · " + std::to_string(problems.size()) + " not found";
    if (const std::size_t unmet = solve.broken.size() + solve.unmet.size(); unmet > 0)
        status += " · " + counted(unmet, "constraint") + " not met";

    setShape(placedSolids.empty() ? nullptr : MKKernel::compoundOf(placedSolids));
    messages.statusMessage.set(status);
}

// ---- the verbs

void Document::newAssembly() {
    newDocument();
    assembly.set(AssemblyModel{});
    setMode(Mode::assembly);
    markClean();
    rebuild();
}

std::string Document::placePart(const fs::path& url, std::optional<Placement> placement) {
    if (!assembly->has_value()) return "Only an assembly places parts";
    if (placement && !placement->isFinite()) return kNotAPlacement;
    auto loaded = componentStore().load(url);
    auto* found = loadedDocument(loaded);
    if (!found) return "Couldn't place it — " + std::get<ComponentProblem>(loaded).description();
    const std::shared_ptr<Document> component = *found;
    if (!component->shape()) return fileNameOf(url) + " has no solid to place";

    AssemblyModel model = *assembly.get();
    const bool first = model.occurrences.empty();
    Occurrence occurrence;
    occurrence.id = model.nextOccurrenceId;
    occurrence.name = model.nextOccurrenceName(fs::path(fileNameOf(url)).stem().string());
    occurrence.bookmark = bookmarks::make(url);
    if (const auto& own = files.fileURL.get()) occurrence.relativePath = relativeFilePath(url, own->parent_path());
    std::error_code error;
    const fs::path absolute = fs::absolute(url, error);
    occurrence.path = (error ? url : absolute).string();
    occurrence.placement = placement ? *placement : first ? Placement::identity() : newOccurrencePlacement(*component);
    occurrence.grounded = first;
    occurrence.visible = true;

    pushUndoStep();
    const std::string name = occurrence.name;
    model.occurrences.push_back(std::move(occurrence));
    model.nextOccurrenceId += 1;
    assembly.set(std::move(model));
    rebuild();
    return "Placed " + name;
}

Placement Document::newOccurrencePlacement(Document& component) {
    const auto& drawn = renderer_->mesh();
    if (!drawn || !assembly->has_value() || assembly.get()->occurrences.empty()) return Placement::identity();
    const auto& own = component.displayMesh();
    if (!own) return Placement::identity();
    const auto drawnX = xBounds(*drawn);
    const auto ownX = xBounds(*own);
    if (!drawnX || !ownX) return Placement::identity();
    const float x = drawnX->second - ownX->first;
    return Placement({0, 0, 0, 1}, {static_cast<double>(x) + 10, 0, 0});
}

std::string Document::moveOccurrence(std::int64_t id, const Placement& placement) {
    if (!assembly->has_value()) return "No such part";
    AssemblyModel model = *assembly.get();
    const auto found = std::find_if(model.occurrences.begin(), model.occurrences.end(),
                                    [&](const Occurrence& occurrence) { return occurrence.id == id; });
    if (found == model.occurrences.end()) return "No such part";
    if (found->grounded) return found->name + " is grounded — unground it to move it";
    if (!placement.isFinite()) return kNotAPlacement;
    if (placement.isNear(found->placement, 1e-9)) return "";
    pushUndoStep();
    found->placement = placement;
    const std::string name = found->name;
    assembly.set(std::move(model));
    rebuild();
    return "Moved " + name;
}

void Document::setOccurrenceVisible(std::int64_t id, bool visible) {
    if (!assembly->has_value()) return;
    AssemblyModel model = *assembly.get();
    const auto found = std::find_if(model.occurrences.begin(), model.occurrences.end(),
                                    [&](const Occurrence& occurrence) { return occurrence.id == id; });
    if (found == model.occurrences.end() || found->visible == visible) return;
    pushUndoStep();
    found->visible = visible;
    assembly.set(std::move(model));
    rebuild();
}

std::string Document::addConstraint(AssemblyConstraint::Kind kind, const GeometryRef& a, const GeometryRef& b,
                                    double offset) {
    if (!assembly->has_value()) return "Only an assembly has constraints";
    if (a.occurrenceId == b.occurrenceId) return "A constraint joins two different parts";
    AssemblyModel model = *assembly.get();
    const auto occurrenceA = model.occurrenceWithId(a.occurrenceId);
    const auto occurrenceB = model.occurrenceWithId(b.occurrenceId);
    const char* const notFound = "Both parts must be in the assembly and found";
    if (!occurrenceA || !occurrenceB) return notFound;
    auto loadedA = componentStore().load(componentURL(*occurrenceA));
    auto loadedB = componentStore().load(componentURL(*occurrenceB));
    auto* componentA = loadedDocument(loadedA);
    auto* componentB = loadedDocument(loadedB);
    if (!componentA || !componentB || !(*componentA)->shape() || !(*componentB)->shape()) return notFound;

    const auto primitiveA = AssemblyPrimitive::fromShape(a.face, a.edge, *(*componentA)->shape());
    const auto primitiveB = AssemblyPrimitive::fromShape(b.face, b.edge, *(*componentB)->shape());
    if (!primitiveA || !primitiveB) return "That face or edge is not on the part";
    if (auto refusal = AssemblyConstraint::refusal(kind, *primitiveA, *primitiveB)) return *refusal;

    bool aligned = false;
    if ((kind == AssemblyConstraint::Kind::mate || kind == AssemblyConstraint::Kind::insert) &&
        primitiveA->kind == AssemblyPrimitive::Case::circle) {
        const MKVec3 na = primitiveA->transformed(occurrenceA->placement).normal;
        const MKVec3 nb = primitiveB->transformed(occurrenceB->placement).normal;
        aligned = na.x * nb.x + na.y * nb.y + na.z * nb.z > 0;
    }

    AssemblyConstraint constraint;
    constraint.id = model.nextConstraintId;
    constraint.kind = kind;
    constraint.a = a;
    constraint.b = b;
    constraint.offset = offset;
    constraint.aligned = aligned;
    constraint.suppressed = false;

    pushUndoStep();
    model.constraints.push_back(constraint);
    model.nextConstraintId += 1;
    assembly.set(std::move(model));
    rebuild();

    std::string kindName = AssemblyConstraint::kindText(kind);
    kindName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kindName[0])));
    if (assemblies.brokenConstraints->count(constraint.id) || assemblies.unmetConstraints->count(constraint.id))
        return kindName + " added, but it cannot be met as the parts stand";
    return kindName + " " + occurrenceA->name + " to " + occurrenceB->name;
}

void Document::updateConstraint(std::int64_t id, const std::function<void(AssemblyConstraint&)>& change) {
    if (!assembly->has_value()) return;
    AssemblyModel model = *assembly.get();
    const auto found = std::find_if(model.constraints.begin(), model.constraints.end(),
                                    [&](const AssemblyConstraint& constraint) { return constraint.id == id; });
    if (found == model.constraints.end()) return;
    AssemblyConstraint copy = *found;
    change(copy);
    if (copy == *found) return;
    pushUndoStep();
    *found = std::move(copy);
    assembly.set(std::move(model));
    rebuild();
}

std::optional<std::pair<std::int64_t, std::optional<std::string>>> Document::assemblyFace(std::int64_t faceId) {
    for (const AssemblyFaceRange& range : assemblies.assemblyFaces) {
        if (!range.holds(faceId)) continue;
        const std::int64_t own = faceId - range.lower + range.firstComponentFaceId;
        std::optional<std::string> name;
        if (range.component && range.component->shape()) name = range.component->shape()->nameForFaceId(own);
        return std::pair{range.occurrenceId, name};
    }
    return std::nullopt;
}

}  // namespace morvo
