// The bodies of a part: the split of the shape into its solids, the names,
// hidden flags and colours stored per body, and what the viewport shows of
// them.
#include <algorithm>
#include <cstring>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/FilamentColours.h"
#include "model/part/PartModel.h"

namespace morvo {

MKTessellation meshHiding(const MKTessellation& mesh, const std::set<std::int64_t>& faceIds,
                          const std::set<std::int64_t>& edgeIds) {
    MKTessellation out;
    out.positions = mesh.positions;
    out.normals = mesh.normals;
    out.skippedFaces = mesh.skippedFaces;
    constexpr std::size_t kIndexBytes = 4;
    for (const MKTessFace& face : mesh.faces) {
        if (faceIds.count(face.faceId)) continue;
        const std::size_t from = static_cast<std::size_t>(face.indexStart) * kIndexBytes;
        const std::size_t bytes = static_cast<std::size_t>(face.indexCount) * kIndexBytes;
        // A damaged run is left out rather than read past the list.
        if (face.indexStart < 0 || face.indexCount < 0 || from + bytes > mesh.indices.size()) continue;
        MKTessFace kept = face;
        kept.indexStart = static_cast<std::int64_t>(out.indices.size() / kIndexBytes);
        out.indices.insert(out.indices.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(from),
                           mesh.indices.begin() + static_cast<std::ptrdiff_t>(from + bytes));
        out.faces.push_back(kept);
    }
    for (const MKTessEdge& edge : mesh.edges) {
        if (!edgeIds.count(edge.edgeId)) out.edges.push_back(edge);
    }
    return out;
}

namespace {

std::string defaultBodyName(int lump) { return "Body " + std::to_string(lump + 1); }

std::string trimmed(const std::string& text) {
    const char* blank = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blank);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

std::optional<BodyRow> rowOf(std::vector<BodyRow> rows, int lump) {
    for (BodyRow& row : rows) {
        if (row.lump == lump) return std::move(row);
    }
    return std::nullopt;
}

}  // namespace

const std::optional<Document::BodyStructure>& Document::bodyStructure() {
    static const std::optional<BodyStructure> none;
    const MKShapeRef& current = shape();
    if (!current) return none;
    if (bodyStructureCache && bodyStructureCache->shape == current) return bodyStructureCache;
    BodyStructure structure;
    structure.shape = current;
    for (std::int64_t lump : current->lumpOfEachFace()) structure.faceLumps.push_back(static_cast<int>(lump));
    structure.faceNames = current->faceNamesById();
    const auto solids = MKKernel::solidsOf(current);
    std::vector<std::vector<std::int64_t>> faceIds(solids.size());
    for (std::size_t i = 0; i < structure.faceLumps.size(); ++i) {
        const int lump = structure.faceLumps[i];
        if (lump >= 0 && static_cast<std::size_t>(lump) < solids.size())
            faceIds[static_cast<std::size_t>(lump)].push_back(static_cast<std::int64_t>(i + 1));
    }
    for (std::size_t j = 0; j < solids.size(); ++j) {
        BodyStructure::Lump lump;
        lump.faceIds = std::move(faceIds[j]);
        if (!lump.faceIds.empty()) {
            const auto first = static_cast<std::size_t>(lump.faceIds.front() - 1);
            if (first < structure.faceNames.size()) lump.anchorFaceName = structure.faceNames[first];
        }
        lump.volume = MKKernel::volumeOf(solids[j]);
        structure.lumps.push_back(std::move(lump));
    }
    bodyStructureCache = std::move(structure);
    return bodyStructureCache;
}

std::optional<int> Document::lumpOfFace(const std::string& faceName) {
    const auto& structure = bodyStructure();
    if (!structure) return std::nullopt;
    const std::int64_t id = structure->shape->faceIdForName(faceName);
    if (id < 1 || id > static_cast<std::int64_t>(structure->faceLumps.size())) return std::nullopt;
    return structure->faceLumps[static_cast<std::size_t>(id - 1)];
}

std::map<int, std::pair<std::string, std::string>> Document::anchorsByLump(
    const std::map<std::string, std::string>& stored) {
    // A std::map already walks its names in plain byte order.
    std::map<int, std::pair<std::string, std::string>> out;
    for (const auto& [name, value] : stored) {
        if (auto lump = lumpOfFace(name)) out.emplace(*lump, std::pair{name, value});
    }
    return out;
}

std::map<int, std::string> Document::anchorsByLump(const std::set<std::string>& stored) {
    std::map<int, std::string> out;
    for (const std::string& name : stored) {
        if (auto lump = lumpOfFace(name)) out.emplace(*lump, name);
    }
    return out;
}

std::vector<BodyRow> Document::bodyRows() {
    const auto& structure = bodyStructure();
    if (!structure || structure->lumps.size() < 2) return {};
    const auto colours = bodyColourByLump(structure->shape);
    const auto names = anchorsByLump(part_->bodyNames.get());
    const auto hidden = anchorsByLump(part_->hiddenBodies.get());
    std::vector<BodyRow> rows;
    const auto& lumps = bodyStructure()->lumps;
    for (std::size_t i = 0; i < lumps.size(); ++i) {
        const int lump = static_cast<int>(i);
        BodyRow row;
        row.lump = lump;
        const auto name = names.find(lump);
        const auto hide = hidden.find(lump);
        row.anchor = name != names.end()   ? name->second.first
                     : hide != hidden.end() ? hide->second
                                            : lumps[i].anchorFaceName;
        row.name = name != names.end() ? name->second.second : defaultBodyName(lump);
        if (auto colour = colours.find(lump); colour != colours.end()) row.colour = colour->second;
        row.hidden = hide != hidden.end();
        row.volume = lumps[i].volume;
        row.faceIds = lumps[i].faceIds;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::set<int> Document::hiddenLumps() {
    std::set<int> out;
    for (const std::string& name : part_->hiddenBodies.get()) {
        if (auto lump = lumpOfFace(name)) out.insert(*lump);
    }
    return out;
}

void Document::renameBody(int lump, const std::string& text) {
    const auto row = rowOf(bodyRows(), lump);
    if (!row) return;
    const std::string name = trimmed(text);
    pushUndoStep();
    auto names = part_->bodyNames.get();
    std::erase_if(names, [&](const auto& entry) { return lumpOfFace(entry.first) == lump; });
    if (!name.empty() && name != defaultBodyName(lump)) names[row->anchor] = name;
    part_->bodyNames.set(std::move(names));
}

void Document::setBodyHidden(int lump, bool hidden) {
    const auto row = rowOf(bodyRows(), lump);
    if (!row) return;
    pushUndoStep();
    auto names = part_->hiddenBodies.get();
    std::erase_if(names, [&](const std::string& name) { return lumpOfFace(name) == lump; });
    if (hidden) names.insert(row->anchor);
    part_->hiddenBodies.set(std::move(names));
    refreshBodyDisplay();
}

void Document::showOnlyBody(int lump) {
    const auto rows = bodyRows();
    const auto row = rowOf(rows, lump);
    if (!row) return;
    bool isolated = !row->hidden;
    for (const BodyRow& other : rows) {
        if (other.lump != lump && !other.hidden) isolated = false;
    }
    pushUndoStep();
    std::set<std::string> hidden;
    if (!isolated) {
        for (const BodyRow& other : rows) {
            if (other.lump != lump) hidden.insert(other.anchor);
        }
    }
    part_->hiddenBodies.set(std::move(hidden));
    refreshBodyDisplay();
}

void Document::refreshBodyDisplay() {
    if (hasBoard() || !fullMesh) return;
    const std::set<int> hidden = hiddenLumps();
    if (hidden.empty()) {
        renderer_->setMesh(fullMesh, false);
    } else {
        std::set<std::int64_t> faces, edges;
        const auto& structure = bodyStructure();
        if (structure) {
            for (std::size_t k = 0; k < structure->faceLumps.size(); ++k) {
                if (hidden.count(structure->faceLumps[k])) faces.insert(static_cast<std::int64_t>(k + 1));
            }
            const auto edgeLumps = structure->shape->lumpOfEachEdge();
            for (std::size_t k = 0; k < edgeLumps.size(); ++k) {
                if (hidden.count(static_cast<int>(edgeLumps[k]))) edges.insert(static_cast<std::int64_t>(k + 1));
            }
        }
        auto filtered = std::make_shared<const MKTessellation>(meshHiding(*fullMesh, faces, edges));
        renderer_->setMesh(filtered->indices.empty() ? nullptr : filtered, false);
    }
    if (hasBodyColours()) applyBodyTints();
    pruneSelection();
    if (renderer_->redraw) renderer_->redraw();
}

void Document::highlightBody(const std::optional<BodyRow>& row) {
    if (tools.armedBodyMove->has_value()) return;
    renderer_->bodyFaceIds = row && !row->hidden ? row->faceIds : std::vector<std::int64_t>{};
    if (renderer_->redraw) renderer_->redraw();
}

bool Document::exportBodySTL(int lump, const std::filesystem::path& url) {
    if (!shape()) return false;
    const auto solids = MKKernel::solidsOf(shape());
    if (lump < 0 || static_cast<std::size_t>(lump) >= solids.size()) {
        messages.errorMessage.set("There is no body " + std::to_string(lump + 1) + " to export");
        return false;
    }
    KernelError error;
    if (MKKernel::writeSTL(solids[static_cast<std::size_t>(lump)], url.string(), 0.02, &error)) return true;
    messages.errorMessage.set("Body " + std::to_string(lump + 1) + " could not be written: " + error.sentence);
    return false;
}

bool Document::hasBodyColours() const {
    if (!part_->bodyColours->empty()) return true;
    for (const Feature& feature : part_->features.get()) {
        if (!feature.suppressed && feature.textInlayColour) return true;
    }
    return false;
}

std::map<int, std::string> Document::bodyColourByLump(const MKShapeRef& of) const {
    std::map<int, std::string> out;
    if (!of || !hasBodyColours()) return out;
    const auto faceLumps = of->lumpOfEachFace();
    std::vector<std::pair<std::string, std::string>> inlays;
    for (const Feature& feature : part_->features.get()) {
        if (feature.textInlayColour)
            inlays.emplace_back("F" + std::to_string(feature.id) + "t|", *feature.textInlayColour);
    }
    if (!inlays.empty()) {
        const auto faceNames = of->faceNamesById();
        for (std::size_t i = 0; i < faceLumps.size() && i < faceNames.size(); ++i) {
            for (const auto& [prefix, colour] : inlays) {
                if (faceNames[i].rfind(prefix, 0) == 0) {
                    out[static_cast<int>(faceLumps[i])] = colour;
                    break;
                }
            }
        }
    }
    for (const auto& [name, colour] : part_->bodyColours.get()) {
        const std::int64_t id = of->faceIdForName(name);
        if (id >= 1 && id <= static_cast<std::int64_t>(faceLumps.size()))
            out[static_cast<int>(faceLumps[static_cast<std::size_t>(id - 1)])] = colour;
    }
    return out;
}

std::vector<DocumentRenderer::FaceColour> Document::faceTints() const {
    std::vector<DocumentRenderer::FaceColour> tints;
    const MKShapeRef& current = shape();
    if (!current || !hasBodyColours()) return tints;
    const auto faceLumps = current->lumpOfEachFace();
    const auto colours = bodyColourByLump(current);
    for (std::size_t i = 0; i < faceLumps.size(); ++i) {
        const auto colour = colours.find(static_cast<int>(faceLumps[i]));
        if (colour == colours.end()) continue;
        const auto rgb = rgbFromHex(colour->second);
        if (!rgb) continue;
        tints.push_back({static_cast<std::int64_t>(i + 1),
                         {static_cast<float>((*rgb)[0]), static_cast<float>((*rgb)[1]),
                          static_cast<float>((*rgb)[2]), 1.0f}});
    }
    return tints;
}

void Document::applyBodyTints() {
    if (hasBoard()) return;
    renderer_->faceTints = faceTints();
    renderer_->tintRuns.reset();
    if (renderer_->redraw) renderer_->redraw();
}

void Document::colourBody(const std::string& faceName, const std::optional<std::string>& colour) {
    const MKShapeRef current = shape();
    const std::int64_t id = current ? current->faceIdForName(faceName) : 0;
    const auto faceLumps = current ? current->lumpOfEachFace() : std::vector<std::int64_t>{};
    if (id < 1 || id > static_cast<std::int64_t>(faceLumps.size())) {
        messages.errorMessage.set(std::string("Pick a face on the body to colour"));
        return;
    }
    pushUndoStep();
    const std::int64_t body = faceLumps[static_cast<std::size_t>(id - 1)];
    auto colours = part_->bodyColours.get();
    std::erase_if(colours, [&](const auto& entry) {
        const std::int64_t other = current->faceIdForName(entry.first);
        return other >= 1 && other <= static_cast<std::int64_t>(faceLumps.size()) &&
               faceLumps[static_cast<std::size_t>(other - 1)] == body;
    });
    if (colour) colours[faceName] = *colour;
    part_->bodyColours.set(std::move(colours));
    applyBodyTints();
}

}  // namespace morvo
