// Read-only checks of the part and the assembly: the beam strength check, the
// measure reading of the picked faces and edges, the bill of materials and
// the interference check. None pushes an undo step or changes the model.
#include <cstring>
#include <map>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/assembly/ComponentLinks.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace fs = std::filesystem;

std::optional<StrengthCheck> Document::strengthCheck(const StrengthCheck::Load& load, int stations) {
    const MKShapeRef& solid = shape();
    if (!solid) {
        messages.errorMessage.set("There is no solid to load");
        return std::nullopt;
    }
    KernelError error;
    auto sections = MKKernel::sectionPropertiesOf(solid, load.axis, stations, load.skin, load.infill, &error);
    if (!sections) {
        messages.errorMessage.set(error.sentence);
        return std::nullopt;
    }
    StrengthCheck check;
    check.load = load;
    // Seven doubles a station; a short tail is no station.
    constexpr std::size_t record = 7 * sizeof(double);
    for (std::size_t offset = 0; offset + record <= sections->size(); offset += record) {
        double fields[7];
        std::memcpy(fields, sections->data() + offset, record);
        check.stations.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]});
    }
    double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    if (MKKernel::boundingBoxOf(solid, low, high) && load.axis >= 0 && load.axis <= 2)
        check.span = {low[load.axis], high[load.axis]};
    return check;
}

std::optional<MeasureReading> Document::measureReading() {
    const MKShapeRef& solid = shape();
    if (!solid) return std::nullopt;
    const LengthTextUnit unit = lengthTextUnitNamed(lengthUnit.get()).value_or(LengthTextUnit::millimetres);
    MeasureQueries queries;
    queries.selectionDistance = [this] { return measuredDistance(); };
    queries.pickCentre = [this](std::size_t pick) { return pickCentre(pick); };
    queries.faceNormal = [this](std::int64_t faceId) { return faceNormal(faceId); };
    return measureReadingOf(solid.get(), unit, selection.selectedFaceNames.get(), selection.selectedEdgeNames.get(),
                            queries);
}

std::vector<BOMRow> Document::billOfMaterials() {
    std::vector<BOMRow> rows;
    if (!assembly->has_value()) return rows;
    const AssemblyModel model = *assembly.get();
    std::map<std::string, std::size_t> rowOfFile;
    for (const Occurrence& occurrence : model.occurrences) {
        const fs::path url = componentURL(occurrence);
        // The component store's key, so two paths to one file are one row.
        const std::string key = resolvedFilePath(url).string();
        if (auto found = rowOfFile.find(key); found != rowOfFile.end()) {
            BOMRow& row = rows[found->second];
            ++row.quantity;
            row.occurrenceIds.push_back(occurrence.id);
            continue;
        }
        BOMRow row;
        row.item = static_cast<int>(rows.size()) + 1;
        row.name = url.stem().string();
        row.quantity = 1;
        row.occurrenceIds = {occurrence.id};
        row.missing = true;
        auto loaded = componentStore().load(url);
        if (auto* component = std::get_if<std::shared_ptr<Document>>(&loaded); component && *component) {
            Document& part = **component;
            row.missing = false;
            row.name = part.displayName();
            const std::optional<std::string> materialId = part.part().partMaterialId.get();
            if (auto material = PartMaterial::withId(materialId)) {
                row.material = material->name;
                if (const auto& mass = part.massProperties.get())
                    row.massEach = material->density * mass->volume / 1000;
            } else {
                row.material = materialId;
            }
        }
        rowOfFile.emplace(key, rows.size());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<int> Document::bomItem(std::int64_t occurrenceId) {
    for (const BOMRow& row : billOfMaterials())
        for (std::int64_t id : row.occurrenceIds)
            if (id == occurrenceId) return row.item;
    return std::nullopt;
}

std::optional<double> Document::assemblyMass() {
    const auto rows = billOfMaterials();
    if (rows.empty()) return std::nullopt;
    double total = 0;
    for (const BOMRow& row : rows) {
        if (!row.massEach) return std::nullopt;
        total += *row.massEach * row.quantity;
    }
    return total;
}

namespace {

struct Placed {
    std::int64_t id = 0;
    MKShapeRef shape;
    double lo[3] = {0, 0, 0};
    double hi[3] = {0, 0, 0};
};

// The kernel's answer for an intersection with nothing in it.
constexpr int kEmptyIntersection = 101;

}  // namespace

InterferenceReport Document::interferenceReport() {
    InterferenceReport report;
    if (!assembly->has_value()) return report;
    const AssemblyModel model = *assembly.get();
    const auto& problems = assemblies.occurrenceProblems.get();

    // Occurrences that cannot be loaded, placed or boxed are left out of the check.
    std::vector<Placed> placed;
    for (const Occurrence& occurrence : model.occurrences) {
        if (!occurrence.visible || problems.contains(occurrence.id)) continue;
        auto loaded = componentStore().load(componentURL(occurrence));
        auto* component = std::get_if<std::shared_ptr<Document>>(&loaded);
        if (!component || !*component || !(*component)->shape()) continue;
        const Quaternion& q = occurrence.placement.rotation;
        const MKVec3& t = occurrence.placement.translation;
        MKShapeRef solid = MKKernel::placeShape((*component)->shape(), q.w, q.x, q.y, q.z, t.x, t.y, t.z);
        if (!solid) continue;
        Placed entry{occurrence.id, solid};
        if (!MKKernel::boundingBoxOf(solid, entry.lo, entry.hi)) continue;
        placed.push_back(std::move(entry));
    }

    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            bool meet = true;
            for (int axis = 0; axis < 3; ++axis) meet = meet && b.hi[axis] >= a.lo[axis] && a.hi[axis] >= b.lo[axis];
            if (!meet) continue;
            ++report.pairsChecked;
            KernelError error;
            if (MKShapeRef common = MKKernel::common(a.shape, b.shape, "interference", &error)) {
                const double volume = MKKernel::volumeOf(common);
                if (volume > 0.001) report.interferences.push_back({a.id, b.id, std::move(common), volume});
            } else if (error.code != kEmptyIntersection) {
                report.undecided.push_back({a.id, b.id, error.sentence});
            }
        }
    }
    return report;
}

namespace {

std::string occurrenceName(const std::optional<AssemblyModel>& model, std::int64_t id) {
    if (model)
        if (auto occurrence = model->occurrenceWithId(id)) return occurrence->name;
    return "?";
}

}  // namespace

std::string Document::describeInterference(const Interference& interference) const {
    const auto& model = assembly.get();
    return occurrenceName(model, interference.occurrenceA) + " × " + occurrenceName(model, interference.occurrenceB) +
           " " + cformat("%.1f mm³", interference.volume);
}

std::string Document::checkInterference() {
    if (!assembly->has_value()) return "Only an assembly has parts to interfere";
    InterferenceReport report = interferenceReport();
    assemblies.lastInterference.set(report);
    const auto& model = assembly.get();
    std::string answer;
    if (!report.interferences.empty()) {
        const std::size_t count = report.interferences.size();
        double total = 0;
        std::string words;
        for (const Interference& interference : report.interferences) {
            total += interference.volume;
            words += (words.empty() ? "" : ", ") + describeInterference(interference);
        }
        answer = std::to_string(count) + " interference" + (count == 1 ? "" : "s") + ", " + cformat("%.1f mm³", total) +
                 ": " + words;
    } else {
        answer = report.undecided.empty() ? "No interference" : "No interference found";
    }
    if (!report.undecided.empty()) {
        std::string pairs;
        for (const auto& pair : report.undecided)
            pairs += (pairs.empty() ? "" : ", ") + occurrenceName(model, pair.occurrenceA) + " × " +
                     occurrenceName(model, pair.occurrenceB);
        answer += " · could not check " + pairs;
    }
    return answer;
}

}  // namespace morvo
