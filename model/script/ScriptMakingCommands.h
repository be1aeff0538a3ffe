#pragma once
// The rows that set up and check machining (setup, surface, cam, simulate)
// and prepare a part for printing (splitbed through printsim), for the
// command table, plus the interfaces the workspaces that make hinges, snap
// fits, coupons, pockets, orientations, bed chamfers, the stock simulation
// and the slicer hand-off install for them.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/script/ScriptRunner.h"

namespace morvo {
struct PrinterProfile;
}

namespace morvo::ScriptRunner {

using MakingAnswer = std::optional<std::string>;

namespace making {
MakingAnswer setup(Document* document, const Words& words);
MakingAnswer surface(Document* document, const Words& words);
MakingAnswer cam(Document* document, const Words& words);
MakingAnswer simulate(Document* document, const Words& words);

MakingAnswer splitbed(Document* document, const Words& words);
MakingAnswer hinge(Document* document, const Words& words);
MakingAnswer pocket(Document* document, const Words& words);
MakingAnswer colourchange(Document* document, const Words& words);
MakingAnswer pauses(Document* document, const Words& words);
MakingAnswer thread(Document* document, const Words& words);
MakingAnswer snapfit(Document* document, const Words& words);
MakingAnswer fitcoupon(Document* document, const Words& words);
MakingAnswer slicer(Document* document, const Words& words);
MakingAnswer mouseears(Document* document, const Words& words);
MakingAnswer bridge(Document* document, const Words& words);
MakingAnswer teardrop(Document* document, const Words& words);
MakingAnswer orient(Document* document, const Words& words);
MakingAnswer bedchamfer(Document* document, const Words& words);
MakingAnswer printsim(Document* document, const Words& words);
}  // namespace making

// ---- what the print rows hand to the generators

// A captive pocket's kind: a nut by its metric size, or a round magnet.
struct CaptivePocketKind {
    enum class Shape { nut, magnet };
    Shape shape = Shape::nut;
    std::string size;  // "M3", upper case (nuts)
    double diameter = 0;
    double thickness = 0;  // magnets
    bool operator==(const CaptivePocketKind&) const = default;
};
// "nut" and M2, M2.5, M3, M4, M5, M6, M8 or M10, or "magnet" and "DxT" (any
// case); none otherwise.
std::optional<CaptivePocketKind> parsePocketKind(std::string_view first, std::string_view second);
// "M3 nut", "6 × 3 magnet".
std::string pocketKindText(const CaptivePocketKind& kind);

struct HingeSpec {
    double length = 40;
    double leaf = 18;
    double thickness = 2;
    double knuckle = 0;  // 0: the generator's own choice
    int knuckles = 5;
    double pin = 0;  // 0: the generator's own choice
};

struct SnapFitSpec {
    double thickness = 2;
    double undercut = 1;
    double width = 8;
    std::string materialId = "pla";
    double entryAngle = 30;
    double margin = 0.8;
};

// One way the part can lie on the bed, as the ranking measured it.
struct OrientationChoice {
    std::string name;  // "as it stands", "on its +X side", …
    double overhang = 0;    // mm² over air
    double bedContact = 0;  // mm² on the bed
    double height = 0;
};

// One installed slicer: its shown name and its application file, when known.
struct InstalledSlicer {
    std::string name;
    std::optional<std::filesystem::path> application;
};

// Filled by the workspaces that build each thing; a row whose member is
// empty reads and checks its words, then answers that this build cannot do
// it yet.
struct MakingServices {
    // Cuts the stock with every toolpath; the check's one-line summary. Its
    // per-operation findings go into the document's CAM warnings. Throws an
    // exception whose description is the failure ("Set up the stock first").
    std::function<std::string(Document&)> simulateAndCheck;
    // True when built as the document's part; refusals in errorMessage.
    std::function<bool(Document&, const HingeSpec&, const PrinterProfile&)> generateHinge;
    // The pocket's feature id, or none with the refusal in errorMessage.
    std::function<std::optional<int>(Document&, const CaptivePocketKind&, const std::string& face,
                                     const PrinterProfile&)>
        addCaptivePocket;
    std::function<bool(Document&, const SnapFitSpec&)> generateSnapFit;
    // The bending strain a material allows, or none.
    std::function<std::optional<double>(const std::string& materialId)> allowedStrain;
    std::function<bool(Document&, double pegDiameter)> generateFitCoupon;
    // Best first; the turns that fail to slice are left out.
    std::function<std::vector<OrientationChoice>(const MKShapeRef&, double layerHeight, double overhangAngle)>
        rankedOrientations;
    // True when the part moved; otherwise the note or the refusal is in the
    // document's messages.
    std::function<bool(Document&, const OrientationChoice&)> standBestWayUp;
    // The number of edges chamfered; 0 with the reason in errorMessage.
    std::function<int(Document&, double size)> addBedChamfer;
    // The installed slicers in their fixed order.
    std::function<std::vector<InstalledSlicer>()> installedSlicers;
    // Writes the part where Send to Slicer writes it: the message and the
    // file, or the reason and no file.
    std::function<std::pair<std::string, std::optional<std::filesystem::path>>(Document&)> exportForSlicer;
};

MakingServices& makingServices();

}  // namespace morvo::ScriptRunner
