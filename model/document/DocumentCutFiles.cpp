// Cut files of the selected flat faces: one face's outline, or several nested
// on a sheet, as DXF or SVG for a laser cutter or router. Nothing here
// changes the document.
#include <algorithm>
#include <cctype>
#include <exception>

#include "exchange/cut/CutSheet.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "platform/files/Files.h"
#include "platform/text/NumberText.h"
#include "platform/ui/core/KeyNames.h"

namespace morvo {

namespace {

bool isSvg(const std::filesystem::path& url) {
    std::string extension = url.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".svg";
}

std::string kerfSuffix(double kerf) { return kerf > 0 ? cformat(", kerf %.2f mm", kerf) : std::string(); }

}  // namespace

bool Document::cutsFromModel() const {
    return (mode() == Mode::modeling || mode() == Mode::manufacture) && shape();
}

std::string Document::exportCutProfile(const std::filesystem::path& url, double kerf) {
    if (!cutsFromModel()) return "Select a flat face of the model first";
    const auto& faces = selection.selectedFaceNames.get();
    if (faces.size() != 1) return "Select one flat face — the outline to cut";
    try {
        const CutProfile profile = CutProfile::init(*shape(), faces.front(), kerf);
        const std::string text = isSvg(url) ? profile.svgText() : CutProfile::dxfText(profile.loops);
        writeFileAtomically(url, text);
        const std::size_t loops = profile.loops.size();
        return "Wrote " + url.filename().string() + " — " + std::to_string(loops) + " loop" +
               (loops == 1 ? "" : "s") + kerfSuffix(kerf);
    } catch (const std::exception& error) {
        return std::string("Could not write the cut profile: ") + error.what();
    }
}

std::variant<CutSheet, std::string> Document::makeCutSheet(double kerf, double gap, int copies) const {
    if (!cutsFromModel()) return std::string("Select the flat faces to cut first");
    const auto& faces = selection.selectedFaceNames.get();
    if (faces.empty())
        return ui::platformKeyText("Select one or more flat faces — ⇧-click adds to the selection");
    std::vector<std::pair<std::string, CutProfile>> entries;
    for (const std::string& face : faces) {
        std::optional<CutProfile> profile;
        try {
            profile = CutProfile::init(*shape(), face, kerf);
        } catch (const CutProfileError&) {
            return face + " is not a flat face — a cut sheet takes flat outlines";
        }
        if (copies < 2) {
            entries.emplace_back(face, *profile);
            continue;
        }
        for (int copy = 1; copy <= copies; ++copy) entries.emplace_back(face + " ×" + std::to_string(copy), *profile);
    }
    return CutSheet::layout(entries, std::nullopt, gap, kerf);
}

std::string Document::exportCutSheet(const std::filesystem::path& url, double kerf, double gap, int copies) {
    auto made = makeCutSheet(kerf, gap, copies);
    if (auto* refusal = std::get_if<std::string>(&made)) return *refusal;
    const CutSheet& sheet = std::get<CutSheet>(made);
    try {
        writeFileAtomically(url, isSvg(url) ? sheet.svgText() : CutProfile::dxfText(sheet.allLoops()));
    } catch (const std::exception& error) {
        return std::string("Could not write the cut sheet: ") + error.what();
    }
    const MKPoint2 extent = sheet.extent();
    const int parts = static_cast<int>(sheet.parts.size());
    return cformat("Wrote %s — %d part%s on %.0f × %.0f mm", url.filename().string().c_str(), parts,
                   parts == 1 ? "" : "s", extent.u, extent.v) +
           kerfSuffix(kerf);
}

}  // namespace morvo
