#include "model/print/PrinterProfile.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/json/Json.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

PrinterProfile preset(const char* id, const char* name, double x, double y, double z) {
    PrinterProfile profile;
    profile.id = id;
    profile.name = name;
    profile.bed = {x, y, z};
    return profile;
}

Json encoded(const PrinterProfile& p) {
    return Json{{"id", p.id},
                {"name", p.name},
                {"bed", Json::array({p.bed[0], p.bed[1], p.bed[2]})},
                {"nozzle", p.nozzle},
                {"layerHeight", p.layerHeight},
                {"overhangAngle", p.overhangAngle},
                {"fitClearance", p.fitClearance},
                {"filamentDiameter", p.filamentDiameter},
                {"pricePerKg", p.pricePerKg},
                {"speed", p.speed},
                {"firstLayerSpeed", p.firstLayerSpeed},
                {"materialId", p.materialId}};
}

// Every key is required and of its own kind; anything else is no profile.
std::optional<PrinterProfile> decoded(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> const Json* {
        auto found = json.find(key);
        return found != json.end() && found->is_string() ? &*found : nullptr;
    };
    auto number = [&](const char* key) -> const Json* {
        auto found = json.find(key);
        return found != json.end() && found->is_number() ? &*found : nullptr;
    };
    PrinterProfile p;
    const Json* id = text("id");
    const Json* name = text("name");
    const Json* material = text("materialId");
    auto bed = json.find("bed");
    if (!id || !name || !material || bed == json.end() || !bed->is_array() || bed->size() != 3) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(*bed)[i].is_number()) return std::nullopt;
        p.bed[i] = (*bed)[i].get<double>();
    }
    p.id = id->get<std::string>();
    p.name = name->get<std::string>();
    p.materialId = material->get<std::string>();
    const std::pair<const char*, double*> numbers[] = {
        {"nozzle", &p.nozzle},
        {"layerHeight", &p.layerHeight},
        {"overhangAngle", &p.overhangAngle},
        {"fitClearance", &p.fitClearance},
        {"filamentDiameter", &p.filamentDiameter},
        {"pricePerKg", &p.pricePerKg},
        {"speed", &p.speed},
        {"firstLayerSpeed", &p.firstLayerSpeed},
    };
    for (const auto& [key, field] : numbers) {
        const Json* value = number(key);
        if (!value) return std::nullopt;
        *field = value->get<double>();
    }
    return p;
}

}  // namespace

const std::vector<PrinterProfile>& PrinterProfile::presets() {
    static const std::vector<PrinterProfile> list{
        preset("bambu-x1-p1", "Bambu Lab X1 / P1", 256, 256, 256),
        preset("bambu-a1", "Bambu Lab A1", 256, 256, 256),
        preset("bambu-a1-mini", "Bambu Lab A1 mini", 180, 180, 180),
        preset("prusa-mk4", "Prusa MK4", 250, 210, 220),
        preset("prusa-mini", "Prusa MINI", 180, 180, 180),
        preset("ender-3-v3-se", "Creality Ender-3 V3 SE", 220, 220, 250),
        preset("custom", "Custom", 200, 200, 200),
    };
    return list;
}

PrinterProfile PrinterProfile::load(const UserDefaults& defaults) {
    if (auto stored = defaults.value(kDefaultsKey)) {
        if (auto profile = decoded(*stored)) return *profile;
    }
    return presets().front();
}

PrinterProfile PrinterProfile::load() { return load(standardUserDefaults()); }

void PrinterProfile::save(UserDefaults& defaults) const {
    try {
        defaults.setValue(kDefaultsKey, encoded(*this));
    } catch (const std::exception&) {
        // The store keeps what it had; the profile is the user's to save again.
    }
}

PrinterProfile::BedFit PrinterProfile::bedFit(const std::array<double, 3>& size) const {
    const auto [x, y, z] = size;
    const auto [bx, by, bz] = bed;
    if (x <= bx && y <= by && z <= bz) return {BedFit::Case::fits, {}};
    if (y <= bx && x <= by && z <= bz) return {BedFit::Case::fitsTurned, {}};
    std::string reasons;
    auto add = [&](const std::string& reason) { reasons += (reasons.empty() ? "" : ", ") + reason; };
    if (x > bx) add(cformat("%.0f in X (bed %.0f)", x, bx));
    if (y > by) add(cformat("%.0f in Y (bed %.0f)", y, by));
    if (z > bz) add(cformat("%.0f tall (bed %.0f)", z, bz));
    return {BedFit::Case::tooBig, reasons};
}

}  // namespace morvo
