#include "model/print/PrintSimulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "model/mass/MassProperties.h"
#include "model/print/PrinterProfile.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

// The density of the printing material, or PLA's for an id not built in.
double densityOf(const std::string& materialId) {
    if (auto material = PartMaterial::withId(materialId)) return material->density;
    return 1.24;
}

double firstArea(const std::vector<PrintSimulation::Layer>& layers) { return layers.empty() ? 0 : layers.front().area; }

double unsupportedTotal(const std::vector<PrintSimulation::Layer>& layers) {
    double total = 0;
    for (const auto& layer : layers) total += layer.unsupported;
    return total;
}

}  // namespace

PrintSimulation::Settings PrintSimulation::Settings::forPrinter(const PrinterProfile& printer) {
    Settings s;
    s.layerHeight = printer.layerHeight;
    s.extrusionWidth = printer.nozzle * 1.05;
    s.walls = 2;
    s.infill = 0.15;
    s.speed = printer.speed;
    s.firstLayerSpeed = printer.firstLayerSpeed;
    s.filamentDiameter = printer.filamentDiameter;
    s.overhead = 0.12;
    s.materialId = printer.materialId;
    s.overhangAngle = printer.overhangAngle;
    s.pricePerKg = printer.pricePerKg;
    s.checksThinWalls = true;
    return s;
}

std::optional<PrintSimulation> PrintSimulation::slice(const MKShapeRef& shape, const MKShapeRef& reference,
                                                      const Settings& settings, KernelError* error) {
    const double thinWall = settings.checksThinWalls ? settings.extrusionWidth : 0;
    auto profile = MKKernel::printProfileOf(shape, settings.layerHeight, settings.overhangAngle, thinWall, error);
    if (!profile) return std::nullopt;
    PrintSimulation simulation;
    simulation.settings = settings;
    const auto records = unpackRecords<std::array<double, 7>>(*profile);
    for (const auto& r : records) simulation.layers.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6]});
    if (reference) {
        // The reference leaves out what a planned stop or a modelled thread
        // would hang over air only in the model, not in the print.
        auto referenceProfile = MKKernel::printProfileOf(reference, settings.layerHeight, settings.overhangAngle);
        if (referenceProfile) {
            const auto referenceLayers = unpackRecords<std::array<double, 4>>(*referenceProfile);
            if (referenceLayers.size() == simulation.layers.size()) {
                for (std::size_t i = 0; i < referenceLayers.size(); ++i)
                    simulation.layers[i].unsupported = referenceLayers[i][3];
            }
        }
    }
    return simulation;
}

double PrintSimulation::pathLength() const {
    const double w = settings.extrusionWidth;
    const double n = settings.walls;
    double total = 0;
    for (const auto& layer : layers) {
        total += n * layer.perimeter + settings.infill * std::max(0.0, layer.area - layer.perimeter * w * n) / w;
    }
    return total;
}

double PrintSimulation::grams() const {
    return densityOf(settings.materialId) * pathLength() * settings.layerHeight * settings.extrusionWidth / 1000;
}

double PrintSimulation::filamentMetres() const {
    const double radius = settings.filamentDiameter / 2;
    return settings.layerHeight * settings.extrusionWidth * pathLength() / (std::numbers::pi * radius * radius) / 1000;
}

double PrintSimulation::cost() const { return settings.pricePerKg * grams() / 1000; }

double PrintSimulation::minutes() const {
    if (layers.empty()) return 0;
    const double w = settings.extrusionWidth;
    const double n = settings.walls;
    const Layer& first = layers.front();
    const double inside = std::max(0.0, first.area - first.perimeter * w * n);
    const double firstLayer = (n * first.perimeter + inside / w) / settings.firstLayerSpeed;
    const double rest =
        std::max(0.0, pathLength() - (n * first.perimeter + settings.infill * inside / w)) / settings.speed;
    return (1 + settings.overhead) * (firstLayer + rest) / 60;
}

std::optional<PrintSimulation::Layer> PrintSimulation::worstOverhangLayer() const {
    if (layers.empty()) return std::nullopt;
    const Layer* worst = &layers.front();
    for (const auto& layer : layers) {
        if (layer.unsupported > worst->unsupported) worst = &layer;
    }
    return *worst;
}

std::vector<PrintSimulation::ThinWall> PrintSimulation::thinWalls() const {
    const double w = settings.extrusionWidth;
    const double h = settings.layerHeight;
    std::vector<ThinWall> runs;
    std::size_t i = 0;
    while (i < layers.size()) {
        if (layers[i].thin < w * w) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < layers.size() && layers[end].thin >= w * w) ++end;
        const std::size_t count = end - i;
        if (h * static_cast<double>(count) >= std::max(3 * h, 1.0) - 1e-9) {
            ThinWall run;
            run.from = layers[i].z - h / 2;
            run.to = layers[end - 1].z + h / 2;
            run.worst = layers[i];
            double thinSum = 0;
            for (std::size_t k = i; k < end; ++k) {
                if (layers[k].thin > run.worst.thin) run.worst = layers[k];
                thinSum += layers[k].thin;
            }
            run.volume = h * thinSum;
            runs.push_back(run);
        }
        i = end;
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const ThinWall& a, const ThinWall& b) { return a.volume > b.volume; });
    return runs;
}

std::vector<PrintSimulation::Warning> PrintSimulation::warnings(double overhangFloor, double bedFloor) const {
    std::vector<Warning> found;
    if (auto worst = worstOverhangLayer(); worst && worst->unsupported > overhangFloor) {
        found.push_back({"Needs supports",
                         cformat("%.0f mm\u00b2 of this part hangs over nothing, the worst of it %.0f mm\u00b2 at z "
                                 "%.2f. Printed as it stands, that area is laid onto air.",
                                 unsupportedTotal(layers), worst->unsupported, worst->z),
                         worst->z});
    }
    const auto runs = thinWalls();
    if (!runs.empty()) {
        const ThinWall& t = runs.front();
        std::string more;
        if (runs.size() > 1) {
            const int others = static_cast<int>(runs.size() - 1);
            more = cformat(" (and %d more stretch%s)", others, others == 1 ? "" : "es");
        }
        found.push_back({"Walls too thin",
                         cformat("From z %.2f to %.2f a wall is under %.2f mm \u2014 two extrusion widths \u2014 %.1f "
                                 "mm\u00b2 of it on the worst layer, round x %.1f, y %.1f%s. A slicer lays one bead "
                                 "there, or leaves it out.",
                                 t.from, t.to, 2 * settings.extrusionWidth, t.worst.thin, t.worst.thinX, t.worst.thinY,
                                 more.c_str()),
                         t.worst.z});
    }
    const double bed = firstArea(layers);
    if (bed < bedFloor) {
        found.push_back({"Barely on the bed",
                         cformat("The first layer is only %.0f mm\u00b2. A print this size holds on by that alone "
                                 "\u2014 a brim, or a flat face turned down, is the fix.",
                                 bed),
                         layers.empty() ? std::nullopt : std::optional<double>(layers.front().z)});
    }
    double widest = 0;
    for (const auto& layer : layers) widest = std::max(widest, layer.area);
    // A neck: a layer that still has a twentieth of the widest layer's area
    // standing on it, and is itself thinner than that.
    const double carried = 0.05 * widest;
    const Layer* neck = nullptr;
    for (std::size_t k = 1; k < layers.size(); ++k) {
        bool carries = false;
        for (std::size_t j = 0; j < layers.size() && !carries; ++j)
            carries = layers[j].z > layers[k].z && layers[j].area >= carried;
        if (!carries) continue;
        if (!neck || layers[k].area < neck->area) neck = &layers[k];
    }
    if (widest > 0 && neck && neck->area > 0 && neck->area < carried) {
        found.push_back({"A neck this thin",
                         cformat("At z %.2f the part is down to %.1f mm\u00b2 \u2014 %.1f%% of its widest layer. That "
                                 "is what the rest of the print is held up by.",
                                 neck->z, neck->area, neck->area / widest * 100),
                         neck->z});
    }
    return found;
}

std::string PrintSimulation::summary() const {
    std::string text = cformat(
        "%d layers \u00b7 %s \u00b7 %.1f g \u00b7 %.1f m of filament \u00b7 %.2f \u00b7 bed %.0f mm\u00b2 "
        "\u00b7 overhang %.0f mm\u00b2",
        static_cast<int>(layers.size()), printTimeText(minutes()).c_str(), grams(), filamentMetres(), cost(),
        firstArea(layers), unsupportedTotal(layers));
    const auto runs = thinWalls();
    if (!runs.empty()) {
        double volume = 0;
        for (const auto& run : runs) volume += run.volume;
        text += cformat(" \u00b7 thin wall %.1f mm\u00b3", volume);
    }
    return text;
}

std::string printTimeText(double minutes) {
    if (!std::isfinite(minutes)) return "\u2014";
    const long long m = std::llround(minutes);
    if (m > 59) return cformat("%lld h %02lld min", m / 60, m % 60);
    return std::to_string(m) + " min";
}

}  // namespace morvo
