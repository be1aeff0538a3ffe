// Small services of the document that the workspaces call: the first-part
// guide, whether a face lies in the edited sketch's plane, the operations
// with a toolpath, step tags, and pruning the plan's picks.
#include <cmath>
#include <exception>
#include <memory>

#include "kernel/MKShape.h"
#include "model/document/CarriedModels.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/sketch/Sketch.h"
#include "platform/defaults/UserDefaults.h"

namespace morvo {

namespace {

constexpr double kParallelTolerance = 1e-6;
constexpr double kInPlaneTolerance = 0.001;

std::optional<int> stillThere(const std::optional<int>& id, const std::set<int>& existing) {
    if (id && existing.count(*id)) return id;
    return std::nullopt;
}

std::set<int> stillThere(const std::set<int>& ids, const std::set<int>& existing) {
    std::set<int> kept;
    for (int id : ids)
        if (existing.count(id)) kept.insert(id);
    return kept;
}

bool sheetsHoldCloud(const std::optional<SheetSet>& sheetSet, int cloudId) {
    if (!sheetSet) return false;  // a new sheet set has no clouds
    for (const Sheet& sheet : sheetSet->sheets)
        for (const SheetCloud& cloud : sheet.clouds)
            if (cloud.id == cloudId) return true;
    return false;
}

}  // namespace

std::vector<std::string> featureTags(const std::set<int>& featureIds) {
    std::vector<std::string> tags;
    for (int id : featureIds) tags.push_back("F" + std::to_string(id));
    return tags;
}

void Document::startFirstPartGuide() {
    if (!services_->guides.firstPartGuideSteps) {
        messages.noteMessage.set(kGuidesNotBuilt);
        return;
    }
    auto firstPart = std::make_shared<Guide>(services_->guides.firstPartGuideSteps(), "First part", 0);
    view.guide.set(firstPart);
    try {
        standardUserDefaults().set("guideOpened", true);
    } catch (const std::exception&) {
        // Settings that cannot be written leave the guide running; it is
        // only offered again next time.
    }
    firstPart->advance(*this);
}

bool Document::faceIsSketchPlane(const std::string& faceName) const {
    if (mode() != Mode::sketching) return false;
    const auto& sketch = controller_->sketch.get();
    if (!sketch) return false;
    const PlaneRef& ref = sketch->planeRef.get();
    if (ref.kind == PlaneRef::Kind::face && ref.faceName == faceName) return true;
    if (!shape()) return false;
    const auto face = shape()->planeForFaceNamed(faceName);
    if (!face) return false;

    const MKPlane& p = face->plane();
    const double length = std::sqrt(p.normalX * p.normalX + p.normalY * p.normalY + p.normalZ * p.normalZ);
    if (length == 0) return false;
    const SketchPlane& plane = sketch->plane.get();
    const MKVec3 m = plane.normal();
    const double cosine = (p.normalX * m.x + p.normalY * m.y + p.normalZ * m.z) / length;
    if (!(std::abs(std::abs(cosine) - 1) < kParallelTolerance)) return false;
    const MKVec3 o = plane.origin();
    const double apart = (p.originX - o.x) * m.x + (p.originY - o.y) * m.y + (p.originZ - o.z) * m.z;
    return std::abs(apart) < kInPlaneTolerance;
}

std::optional<int> Document::toolpathOperation(int featureId) const {
    if (machining.toolpaths->count(featureId)) return featureId;
    return std::nullopt;
}

void Document::prunePlanSelection() {
    if (!hasPlan()) {
        plans.planPick.set(PlanPick{});
        plans.planSelection.set(PlanSelection{});
        return;
    }
    const Json& plan = *this->plan.get();
    const std::set<int> walls = planItemIds(plan, "walls"), fixtures = planItemIds(plan, "fixturesStored"),
                        openings = planItemIds(plan, "openings"), notes = planItemIds(plan, "notesStored"),
                        lines = planItemIds(plan, "sketchLines"), rooms = planItemIds(plan, "rooms"),
                        lots = planItemIds(plan, "parkingLotsStored");

    PlanPick pick = plans.planPick.get();
    pick.wallId = stillThere(pick.wallId, walls);
    pick.fixtureId = stillThere(pick.fixtureId, fixtures);
    pick.openingId = stillThere(pick.openingId, openings);
    pick.noteId = stillThere(pick.noteId, notes);
    // Clouds live on the sheets, not in the plan.
    if (pick.cloudId && !sheetsHoldCloud(sheets.sheetSet.get(), *pick.cloudId)) pick.cloudId = std::nullopt;
    pick.lineId = stillThere(pick.lineId, lines);
    pick.roomId = stillThere(pick.roomId, rooms);
    pick.parkingLotId = stillThere(pick.parkingLotId, lots);
    plans.planPick.set(pick);

    PlanSelection selection = plans.planSelection.get();
    selection.wallIds = stillThere(selection.wallIds, walls);
    selection.fixtureIds = stillThere(selection.fixtureIds, fixtures);
    selection.lineIds = stillThere(selection.lineIds, lines);
    selection.openingIds = stillThere(selection.openingIds, openings);
    plans.planSelection.set(selection);
}

}  // namespace morvo
