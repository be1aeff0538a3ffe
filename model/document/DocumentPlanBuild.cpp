// The floor plan as a solid in the modelling workspace, built again only
// when the plan differs from the one it was last built from.
#include <exception>
#include <string>

#include "kernel/MKKernel.h"
#include "model/document/CarriedModels.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

constexpr double kPlanDisplayDeflection = 4.0;

struct PlanSolidsMissing : std::exception {
    const char* what() const noexcept override { return text.c_str(); }
    std::string text = notAvailableAfter("plan solids are");
};

}  // namespace

bool Document::planNeedsBuild() const {
    if (!hasPlan()) return false;
    const Json& plan = *this->plan.get();
    if (!planSolidSource->has_value()) return planHasWall(plan);
    return *planSolidSource.get() != plan;
}

std::string Document::buildPlanModel() {
    if (!hasPlan()) return "Not a floor plan";
    const Json plan = *this->plan.get();
    if (!planHasWall(plan)) return "Draw some walls first";

    // A failed build keeps the shape and the source it had, so the next
    // entry into modelling tries again.
    MKShapeRef solid;
    try {
        if (!services_->plans.buildSolid) throw PlanSolidsMissing();
        solid = services_->plans.buildSolid(plan);
    } catch (const std::exception& error) {
        std::string message = std::string("Could not build the model: ") + error.what();
        messages.errorMessage.set(message);
        return message;
    }

    if (!solid) {
        setShape(nullptr);
        planSolidSource.set(plan);
        fullMesh = nullptr;
        renderer_->setMesh(nullptr, false);
        messages.statusMessage.set("Nothing visible to build");
        return messages.statusMessage.get();
    }

    setShape(solid);
    planSolidSource.set(plan);
    messages.errorMessage.set(std::nullopt);
    if (!view.viewportStyleChosen.get()) renderer_->style = DocumentRenderer::Style::massing;
    KernelError error;
    MKTessellationRef mesh = MKKernel::tessellate(solid, kPlanDisplayDeflection, &error);
    fullMesh = mesh;
    if (mesh) {
        renderer_->setMesh(mesh, true);
        messages.statusMessage.set(std::to_string(mesh->faces.size()) + " faces · " +
                                   cformat("%.1f m³", MKKernel::volumeOf(solid) / 1e9));
    } else {
        // The solid stays for the drawings and exports; only the 3D view
        // goes without it.
        renderer_->setMesh(nullptr, false);
        messages.statusMessage.set("Built, but the model could not be drawn");
        messages.errorMessage.set(
            "The building was built but could not be tessellated for display. The drawing views still work; the 3D "
            "view cannot show it.");
    }
    if (view.sectionAxis->has_value()) refreshSectionView();
    return messages.statusMessage.get();
}

}  // namespace morvo
