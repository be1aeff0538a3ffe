#include "proofs/ModellingProofsB.h"

#include "model/mass/MassProperties.h"
#include "proofs/ProofSteps.h"

#include <array>
#include <limits>

namespace morvo {

using namespace proofsteps;

namespace {

double densityOf(const std::string& id) {
    const auto material = PartMaterial::withId(id);
    return material ? material->density : 0;
}

bool contains(const std::optional<std::string>& text, const std::string& part) {
    return text && text->find(part) != std::string::npos;
}

double component(const MKVec3& v, int index) { return index == 0 ? v.x : index == 1 ? v.y : v.z; }

// The position of the principal axis nearest to z: the largest |z|, the
// earlier axis on a tie; none unless there are exactly three axes.
std::optional<int> zAxisPosition(const MassProperties& properties) {
    if (properties.principalAxes.size() != 3) return std::nullopt;
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(properties.principalAxes[i].z) > std::fabs(properties.principalAxes[best].z)) best = i;
    return best;
}

double momentAboutZ(const MassProperties& properties) {
    const auto position = zAxisPosition(properties);
    return position ? component(properties.principalMoments, *position) : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

void massPropertiesProof(const DocumentServices& services) {
    // The box.
    auto box = syncDocument(services);
    rectangleSketch(*box, {0, 0}, {40, 40});
    extrude(*box, 20, MKBooleanOp::none);
    const auto boxMass = box->massProperties.get();
    if (!boxMass) {
        check(false, "mass: a built part has mass properties");
        return;
    }
    const double V = boxMass->volume;
    checkNear(V, 32000, 1e-6, "mass: the volume is the box's, to the cubic millimetre");
    checkNear(boxMass->surfaceArea, 6400, 1e-6,
              "mass: and the surface area is its six faces — what a coating or an anodising is quoted by");
    {
        // With no material the status line shows the volume and no weight.
        const std::string status = box->messages.statusMessage.get();
        const bool noWeight = status.find(" g") == std::string::npos && status.find(" kg") == std::string::npos;
        check(!box->part().partMaterialId.get() && status.find(formatVolume(V)) != std::string::npos && noWeight,
              "mass: with no material chosen there is no weight claimed");
    }
    checkNear(densityOf("al6061"), 2.7, 1e-9, "mass: aluminium 6061 is 2.70 g/cm³");
    checkNear(V / 1000 * densityOf("al6061"), 86.4, 1e-6,
              "mass: so the box weighs 86.4 g — the mm³ to cm³ step is where a factor of a thousand goes missing");
    checkNear(V / 1000 * densityOf("steel"), 251.2, 1e-6, "mass: and the same box in steel weighs its own density");

    // The L.
    {
        auto l = syncDocument(services);
        rectangleSketch(*l, {0, 0}, {80, 40});
        extrude(*l, 10, MKBooleanOp::none);
        rectangleSketch(*l, {0, 0}, {20, 40});
        extrude(*l, 50, MKBooleanOp::join);
        const auto mass = l->massProperties.get();
        if (!mass) {
            check(false, "mass: the L builds");
            return;
        }
        const double cx = mass->centreOfMass.x, cy = mass->centreOfMass.y;
        checkNear(mass->volume, 64000, 1e-6,
                  "mass: the L's volume is both boxes, counted once — the overlap is not double-counted by the join");
        checkNear(cx, 25, 1e-6, "mass: and it balances at x = 25, the volume-weighted average of the two legs");
        check(std::fabs(cx - 40) > 1,
              "mass: which is NOT the middle of the bounding box at x = 40 — the whole point of asking where a part "
              "balances is that it is not the middle of the box it fits in");
        checkNear(cy, 20, 1e-6, "mass: it is symmetric across y, so y stays in the middle");
    }

    // The drilled plate.
    {
        auto plate = syncDocument(services);
        rectangleSketch(*plate, {0, 0}, {80, 40});
        extrude(*plate, 10, MKBooleanOp::none);
        const auto before = plate->massProperties.get();
        const double V0 = before ? before->volume : 0;
        const double X0 = before ? before->centreOfMass.x : 0;
        rectangleSketch(*plate, {60, 15}, {70, 25});
        extrude(*plate, 10, MKBooleanOp::cut, {}, Feature::EndCondition::throughAll);
        const auto drilled = plate->massProperties.get();
        if (!drilled) {
            check(false, "mass: the drilled plate builds");
            return;
        }
        checkNear(drilled->volume, V0 - 1000, 1e-6, "mass: a cut takes its material OUT of the volume");
        check(before ? drilled->centreOfMass.x < X0 - 0.1 : drilled->centreOfMass.x < -0.1,
              "mass: and the plate now balances away from the hole — toward the metal that is left, which a "
              "bounding box could never tell you");

        plate->setRollbackIndex(static_cast<std::int64_t>(plate->part().features.get().size()) - 1);
        const auto rolled = plate->massProperties.get();
        checkNear(rolled ? rolled->volume : 0, V0, 1e-6,
                  "mass: rolled back before the hole, the weight is the undrilled plate's — it describes the shape "
                  "being shown");
        plate->setRollbackIndex(std::nullopt);
    }

    // The texts.
    checkEqualText(formatMass(999.9), "999.9 g", "mass: just under a kilogram still reads in grams");
    checkEqualText(formatMass(1000), "1.000 kg", "mass: and a kilogram reads as one");
    checkEqualText(formatMass(0.25), "0.250 g", "mass: a sub-gram part gets figures rather than 0.0");
    checkEqualText(formatVolume(999), "999.0 mm³", "mass: small volumes stay in cubic millimetres");
    checkEqualText(formatVolume(1000), "1.00 cm³", "mass: 1000 mm³ is exactly 1 cm³");
    checkEqualText(formatArea(10000), "100.00 cm²", "mass: 10000 mm² is exactly 100 cm²");

    // The status line and the material as an edit.
    {
        auto status = syncDocument(services);
        rectangleSketch(*status, {0, 0}, {40, 40});
        extrude(*status, 20, MKBooleanOp::none);
        const std::size_t n = status->part().features.get().size();
        status->setPartMaterial("steel");
        const auto line = [&] { return std::optional<std::string>(status->messages.statusMessage.get()); };
        check(contains(line(), "Mild steel"),
              "mass: the status strip names the material as soon as it is chosen — it is written while the shape is "
              "built, so choosing has to rebuild or the strip keeps the old weight");
        check(contains(line(), "251.2 g"), "mass: and carries the new weight, not the previous one");
        status->undo();
        check(!status->part().partMaterialId.get(), "mass: one undo takes the material back off");
        check(status->part().features.get().size() == n,
              "mass: and takes NOTHING else — without its own undo step the choice merges into the extrude before "
              "it, and one ⌘Z loses the solid as well as the material");
        status->redo();
        checkEqualText(status->part().partMaterialId.get().value_or(""), "steel", "mass: redo puts the material back");
        status->setPartMaterial("steel");
        check(contains(line(), "Mild steel"),
              "mass: setting the material it already has changes nothing and costs no undo step");
    }

    // Save and reopen.
    {
        box->setPartMaterial("al6061");
        const auto file = freshTemporaryFile("mass.morvo");
        box->save(file);
        auto reopened = syncDocument(services);
        reopened->open(file);
        const auto material = PartMaterial::withId(reopened->part().partMaterialId.get());
        checkEqualText(material ? material->id : "", "al6061", "mass: the material survives a save and reopen");
        const auto mass = reopened->massProperties.get();
        checkNear(mass && material ? mass->volume / 1000 * material->density : 0, 86.4, 1e-6,
                  "mass: and the reopened part weighs what it weighed");
    }

    check(!PartMaterial::withId("no-such-material"),
          "mass: a material id nothing recognises is no material, not a crash and not a silent aluminium");
}

void inertiaProof(const DocumentServices& services) {
    const std::string t1 = formatAxis({-1e-9, 1, -0.0});
    const std::string t2 = formatAxis({-0.0007, 0, 1});
    check(t1.find("-0.0000") == std::string::npos,
          "axis format: a rounded-away component never prints as minus zero — got " + t1);
    check(t1 == "(0.0000, 1.0000, 0.0000)", "axis format: it prints as a plain zero — got " + t1);
    check(t2.find("-0.0007") != std::string::npos,
          "axis format: a component that IS visible at four decimals keeps its sign — got " + t2);

    auto block = syncDocument(services);
    rectangleSketch(*block, {0, 0}, {40, 60});
    extrude(*block, 20, MKBooleanOp::none);
    const auto mass = block->massProperties.get();
    if (!mass) {
        check(false, "inertia: the block has mass properties");
        return;
    }

    std::array<double, 3> measured{mass->principalMoments.x, mass->principalMoments.y, mass->principalMoments.z};
    std::array<double, 3> closed{8000000, 16000000, 20800000};
    std::sort(measured.begin(), measured.end());
    for (int n = 0; n < 3; ++n) {
        checkNear(measured[n], closed[n], closed[n] * 1e-6,
                  "inertia: principal moment " + std::to_string(n + 1) +
                      " matches the closed form for a 40 × 60 × 20 block");
    }

    if (mass->principalAxes.size() == 3) {
        int largest = 0;
        for (int i = 1; i < 3; ++i)
            if (component(mass->principalMoments, i) > component(mass->principalMoments, largest)) largest = i;
        checkNear(std::fabs(mass->principalAxes[largest].z), 1, 1e-6,
                  "inertia: the largest moment is paired with the z axis — sorting the moments alone would break "
                  "that pairing");
    } else {
        check(false, "inertia: three principal axes came back");
    }

    check(axesAreModelAxes(*mass), "inertia: a block sketched on a datum plane spins about the model's own axes");
    check(!massMoments(*mass, std::nullopt),
          "inertia: with no material there is no mass moment to print — a default would be a confident wrong number");

    auto aluminium = PartMaterial::withId("al6061");
    if (!aluminium) aluminium = PartMaterial{"al6061", "Aluminium 6061", 2.70, 270};
    const auto moments = massMoments(*mass, aluminium);
    if (!moments) {
        check(false, "inertia: a material gives a mass moment");
        return;
    }
    const auto zPosition = zAxisPosition(*mass);
    checkNear(zPosition ? (*moments)[*zPosition] : std::numeric_limits<double>::quiet_NaN(), 56160, 0.001,
              "inertia: the block in aluminium is 56 160 g·mm² about z — 48 000 mm³ × (40² + 60²)/12 is 20 800 000 "
              "mm^5, and 2.70 g/cm³ is 0.0027 g/mm³, so the thousand has to be there; re-deriving it with the same "
              "expression the code uses would prove only that the line was copied");

    const double Lz = momentAboutZ(*mass);
    const double V = mass->volume;
    {
        auto bore = block->addSketch(datum(SketchPlane::Base::xy));
        const auto centre = bore->addPoint(20, 30);
        bore->addCircle(centre, 8);
        extrude(*block, 20, MKBooleanOp::cut);
    }
    const auto bored = block->massProperties.get();
    if (!bored) {
        check(false, "inertia: the bored block has mass properties");
        return;
    }
    const double Hz = momentAboutZ(*bored);
    check(Hz < Lz, "inertia: boring the block on its z axis lowers the moment about z — got " + shortestText(Hz) +
                       ", was " + shortestText(Lz));
    check(bored->volume < V, "inertia: and it is the same cut that took the volume down");

    const std::string t3 = formatInertia({1500, 2, 3});
    const std::string unit = "kg·mm²";
    check(t3.size() >= unit.size() && t3.compare(t3.size() - unit.size(), unit.size(), unit) == 0,
          "inertia: a triple with a large member is written in kg·mm²");
    check(t3.find("0.00 ·") != std::string::npos || t3.find("· 0.00") != std::string::npos,
          "inertia: and the small members are shown in that SAME unit, not quietly promoted to one of their own — "
          "got " +
              t3);
}

void massSuite(Document*, const DocumentServices& services) { massPropertiesProof(services); }
void inertiaSuite(Document*, const DocumentServices& services) { inertiaProof(services); }

}  // namespace morvo
