#include "model/mass/StrengthCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text/NumberText.h"

namespace morvo {

std::string_view StrengthCheck::rawValue(Pull pull) {
    switch (pull) {
        case Pull::acrossU: return "acrossU";
        case Pull::acrossV: return "acrossV";
        case Pull::along: return "along";
    }
    return "acrossV";
}

std::optional<StrengthCheck::Pull> StrengthCheck::pullFromRaw(std::string_view raw) {
    for (Pull pull : {Pull::acrossU, Pull::acrossV, Pull::along})
        if (rawValue(pull) == raw) return pull;
    return std::nullopt;
}

const std::vector<std::string>& StrengthCheck::printedMaterialIds() {
    static const std::vector<std::string> ids{"pla", "abs", "petg", "nylon", "pc", "pom"};
    return ids;
}

namespace {

double stressAt(const StrengthCheck& check, const StrengthCheck::Station& station) {
    const auto& load = check.load;
    if (load.pull == StrengthCheck::Pull::along) return std::abs(load.newtons) / station.area;
    const bool acrossV = load.pull == StrengthCheck::Pull::acrossV;
    const double c = acrossV ? station.fibreV : station.fibreU;
    const double moment = acrossV ? station.momentU : station.momentV;
    const double infinite = std::numeric_limits<double>::infinity();
    if (!(c > 1e-9)) return infinite;
    const double modulus = moment / c;
    if (!(modulus > 1e-9)) return infinite;
    // The load acts at the free end, opposite the held one.
    const double freeEnd = load.heldAtLowEnd ? check.span.second : check.span.first;
    const double bending = load.newtons * (freeEnd - station.at);
    return std::abs(bending) / modulus;
}

// The section modulus the summary shows: the bending one for acrossV,
// otherwise the one about V (also for a pull along the axis).
double shownModulus(const StrengthCheck::Load& load, const StrengthCheck::Station& station) {
    if (load.pull == StrengthCheck::Pull::acrossV)
        return station.fibreV > 1e-9 ? station.momentU / station.fibreV : 0;
    return station.fibreU > 1e-9 ? station.momentV / station.fibreU : 0;
}

bool isPrintedMaterial(const std::string& id) {
    const auto& ids = StrengthCheck::printedMaterialIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::optional<std::pair<StrengthCheck::Station, double>> StrengthCheck::worst() const {
    std::optional<std::pair<Station, double>> found;
    for (const Station& station : stations) {
        if (!(station.area > 1e-9)) continue;
        const double sigma = stressAt(*this, station);
        if (!std::isfinite(sigma)) continue;
        if (!found || sigma > found->second) found = {station, sigma};
    }
    return found;
}

PartMaterial StrengthCheck::material() const {
    if (auto material = PartMaterial::withId(load.materialId)) return *material;
    return *PartMaterial::withId(std::string("pla"));
}

double StrengthCheck::slenderness() const {
    double thickest = 0;
    for (const Station& station : stations)
        thickest = std::max(thickest, 2 * std::max(station.fibreV, station.fibreU));
    if (!(thickest > 1e-9)) return 0;
    return (span.second - span.first) / thickest;
}

std::vector<std::string> StrengthCheck::notes() const {
    std::vector<std::string> notes;
    const double ratio = slenderness();
    if (ratio < 3)
        notes.push_back(cformat("This part is only %.1f times longer than it is thick. Beam theory wants three or "
                                "more; take the number as an indication, not a result.",
                                ratio));
    notes.push_back(
        "Stress concentrations are not in this: an inside corner, a hole or a step will be worse than the figure "
        "above. Round them.");
    const PartMaterial made = material();
    const bool printed = isPrintedMaterial(made.id);
    if (load.skin > 0)
        notes.push_back(cformat("Read as printed: a %.2f skin round %.0f%% infill, the infill counted at its density. "
                                "A slicer's pattern is stronger one way than another; this is the average.",
                                load.skin, load.infill * 100));
    else if (printed)
        notes.push_back(
            "Read as SOLID. A printed part is a skin round sparse infill — choose Printed to see what that does "
            "to it.");
    if (printed)
        notes.push_back(made.name +
                        " is quoted here along the layers. A printed part loaded ACROSS its layers is often half as "
                        "strong — print it so the load runs along them, or halve the safety factor.");
    return notes;
}

std::string StrengthCheck::summary() const {
    const auto found = worst();
    if (!found || !(found->second > 1e-9)) return "Nothing to carry the load — no section found";
    const auto& [station, sigma] = *found;
    const PartMaterial made = material();
    return cformat("worst at %.2f · %.1f mm² · Z %.0f mm³ · σ %.1f MPa · %s yields at %.0f · safety ×%.2f", station.at,
                   station.area, shownModulus(load, station), sigma, made.name.c_str(), made.yieldStrength,
                   made.yieldStrength / sigma);
}

}  // namespace morvo
