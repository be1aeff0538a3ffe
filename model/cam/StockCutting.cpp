#include "model/cam/StockCutting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "kernel/MKKernel.h"
#include "model/cam/ToolpathVectors.h"

namespace morvo {

using namespace toolpathvec;

namespace {

constexpr double kNoVolume = 0.05;  // mm³ that count as nothing

MKLoops packed(const std::vector<ProfileLoop>& loops) {
    MKLoops out;
    for (const auto& loop : loops) out.push_back(packRecords(loop));
    return out;
}

void keep(std::vector<MKShapeRef>& out, MKShapeRef solid) {
    if (solid) out.push_back(std::move(solid));
}

MKShapeRef swept(double radius, MKVec3 from, MKVec3 to) {
    KernelError ignored;
    return MKKernel::sweptToolOfRadius(radius, from.x, from.y, from.z, to.x, to.y, to.z, &ignored);
}

MKPlane movedAlongNormal(const MKPlane& plane, double by) {
    MKPlane out = plane;
    MKVec3 origin = planeOrigin(plane) + by * unit(planeNormal(plane));
    out.originX = origin.x, out.originY = origin.y, out.originZ = origin.z;
    return out;
}

std::optional<double> diameterOf(const Toolpath& path, const ToolDiameterLookup& lookup) {
    if (path.toolDiameter) return path.toolDiameter;
    if (lookup) return lookup(path.toolId);
    return std::nullopt;
}

// Holding tabs as blocks in the frame, and the height of their highest top.
std::pair<std::vector<MKShapeRef>, double> tabBlocks(const Toolpath& path) {
    std::vector<MKShapeRef> blocks;
    double top = -std::numeric_limits<double>::infinity();
    for (const auto& tab : path.tabs) {
        Point2D along = tab.along, across{tab.along.y, -tab.along.x};
        auto corner = [&](double a, double b) {
            return Point2D{tab.centre.x + a * tab.length / 2 * along.x + b * tab.width / 2 * across.x,
                           tab.centre.y + a * tab.length / 2 * along.y + b * tab.width / 2 * across.y};
        };
        Point2D c[4] = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
        ProfileLoop rectangle;
        for (int i = 0; i < 4; ++i) rectangle.push_back(profileLine(c[i].x, c[i].y, c[(i + 1) % 4].x, c[(i + 1) % 4].y));
        KernelError ignored;
        keep(blocks, MKKernel::toolBandAlongLoop(packRecords(rectangle), movedAlongNormal(*path.frame, tab.bottom + tab.height),
                                                 0, tab.height, &ignored));
        top = std::max(top, tab.bottom + tab.height);
    }
    return {blocks, top};
}

void bandSolids(const Toolpath& path, const std::vector<Toolpath::Band>& bands, double radius,
                std::vector<MKShapeRef>& out) {
    // Plunges straight down the tool axis, outside leads, tabs and ramps.
    MKVec3 from = path.start;
    for (const auto& move : path.moves) {
        if (move.kind == Toolpath::Move::Kind::feed && !move.lead && !move.tab && !move.ramp) {
            MKVec3 d = move.to - from;
            double len = length(d);
            if (len > 1e-6 &&
                (!path.frame || std::abs(dot((1.0 / len) * d, unit(planeNormal(*path.frame)))) > 0.999))
                keep(out, swept(radius, from, move.to));
        }
        from = move.to;
    }
    for (const auto& bore : path.bores) keep(out, swept(bore.radius, bore.top, bore.bottom));

    std::vector<MKShapeRef> tabs;
    double tabTop = 0;
    if (!path.tabs.empty() && path.frame) std::tie(tabs, tabTop) = tabBlocks(path);
    for (const auto& band : bands) {
        KernelError ignored;
        MKBytes loop = packRecords(band.loop);
        MKShapeRef solid = band.closed ? MKKernel::toolBandAlongLoop(loop, band.plane, path.envelopes.empty() ? radius : 0,
                                                                    band.thickness, &ignored)
                                       : MKKernel::toolBandAlongRun(loop, band.plane, radius, band.thickness, &ignored);
        if (!solid) continue;
        if (!tabs.empty()) {
            double bottom = dot(planeOrigin(band.plane) - planeOrigin(*path.frame), unit(planeNormal(*path.frame))) -
                            band.thickness;
            if (bottom < tabTop - 1e-9)
                if (auto cut = MKKernel::cutAll(tabs, solid, "tab", &ignored)) solid = cut;
        }
        out.push_back(solid);
    }
}

void chamferSolids(const Toolpath::ChamferSweep& chamfer, std::vector<MKShapeRef>& out) {
    const CutProfile& bottom = chamfer.bottom;
    const MKPlane lower = movedAlongNormal(bottom.plane, -chamfer.depth);
    for (std::size_t k = 0; k < bottom.loops.size() && k < chamfer.top.loops.size(); ++k) {
        KernelError ignored;
        auto loft = MKKernel::loftLoops({packRecords(bottom.loops[k])}, lower, {packRecords(chamfer.top.loops[k])},
                                        bottom.plane, "chamfer", &ignored);
        if (!loft) continue;
        if (k > 0) {
            out.push_back(loft);  // the countersink of a hole
            continue;
        }
        auto prism = MKKernel::extrudeLoops({packRecords(bottom.loops[0])}, bottom.plane, -chamfer.depth, false,
                                            "chamfer", &ignored);
        if (prism) keep(out, MKKernel::cutAll({loft}, prism, "chamfer", &ignored));
    }
}

[[noreturn]] void fail(KernelError error, const char* fallback) {
    if (error.sentence.empty()) error.sentence = fallback;
    throw StockCutError(std::move(error));
}

MKShapeRef stockBox(const MKVec3& min, const MKVec3& max) {
    KernelError error;
    auto box = MKKernel::boxFromX(min.x, min.y, min.z, max.x, max.y, max.z, &error);
    if (!box) fail(error, "The stock has no size");
    return box;
}

// Part material no longer inside the cut stock; 0 when the kernel fails.
double gougeOf(const MKShapeRef& part, const MKShapeRef& cut) {
    KernelError ignored;
    auto gouged = MKKernel::cutAll({cut}, part, "gouge", &ignored);
    return gouged ? MKKernel::volumeOf(gouged) : 0;
}

}  // namespace

StockCutError::StockCutError(KernelError kernel) : std::runtime_error(kernel.sentence), error(std::move(kernel)) {}

std::vector<MKShapeRef> sweptSolids(const std::vector<Toolpath>& toolpaths, const ToolDiameterLookup& lookup) {
    std::vector<MKShapeRef> out;
    for (const auto& path : toolpaths) {
        auto diameter = diameterOf(path, lookup);
        if (!diameter) continue;
        if (path.sweptSolid) {
            out.push_back(path.sweptSolid);
            continue;
        }
        if (path.notSimulated) continue;
        if (path.chamfer) {
            chamferSolids(*path.chamfer, out);
            continue;
        }
        if (!path.regions.empty()) {
            for (const auto& region : path.regions)
                for (const auto& face : region.faces) {
                    KernelError ignored;
                    keep(out, MKKernel::extrudeLoops(packed(face), region.plane, -region.thickness, false, "region",
                                                     &ignored));
                }
            continue;
        }
        auto bands = path.bands();
        if (!bands.empty()) {
            bandSolids(path, bands, *diameter / 2, out);
            continue;
        }
        for (const auto& feed : path.straightFeeds())
            if (distance(feed.from, feed.to) > 1e-6) keep(out, swept(feed.diameter.value_or(*diameter) / 2, feed.from, feed.to));
    }
    return out;
}

MKShapeRef cutStock(const MKShapeRef& stock, const std::vector<Toolpath>& toolpaths, const ToolDiameterLookup& lookup) {
    std::vector<MKShapeRef> ready;
    std::vector<Toolpath> computed;
    for (const auto& path : toolpaths) {
        if (path.sweptSolid)
            ready.push_back(path.sweptSolid);
        else
            computed.push_back(path);
    }
    MKShapeRef shape = stock;
    auto solids = sweptSolids(computed, lookup);
    KernelError error;
    if (!solids.empty()) {
        shape = MKKernel::cutAll(solids, stock, "sim", &error);
        if (!shape) fail(error, "Cut failed");
    }
    for (const auto& solid : ready) {
        shape = MKKernel::cutAll({solid}, shape, "sim", &error);
        if (!shape) fail(error, "Cut failed");
    }
    return shape;
}

MKShapeRef cutStockBox(const MKVec3& min, const MKVec3& max, const std::vector<Toolpath>& toolpaths,
                       const ToolDiameterLookup& lookup) {
    return cutStock(stockBox(min, max), toolpaths, lookup);
}

StockRest restOfStock(const MKShapeRef& stock, const MKShapeRef& part) {
    StockRest out;
    KernelError ignored;
    auto leftover = MKKernel::cutAll({part}, stock, "rest", &ignored);
    if (!leftover) return out;
    std::vector<MKShapeRef> kept;
    for (const auto& piece : MKKernel::solidsOf(leftover)) {
        double v = MKKernel::volumeOf(piece);
        if (v <= kNoVolume) continue;
        if (MKKernel::distanceBetween(piece, part) > 0.001) {
            out.free += v;
        } else {
            out.remaining += v;
            kept.push_back(piece);
        }
    }
    if (!kept.empty()) out.rest = MKKernel::compoundOf(kept);
    return out;
}

CAMCheck checkJob(const MKShapeRef& part, const std::vector<Toolpath>& toolpaths, const MKVec3& stockMin,
                  const MKVec3& stockMax, const ToolDiameterLookup& lookup) {
    CAMCheck check;
    const MKShapeRef cut = cutStockBox(stockMin, stockMax, toolpaths, lookup);

    // Chamfers cut the part's edges on purpose and are left out of the gouge.
    std::vector<Toolpath> plain;
    for (const auto& path : toolpaths)
        if (!path.chamfer) plain.push_back(path);
    if (plain.size() == toolpaths.size())
        check.gouge = gougeOf(part, cut);
    else if (!plain.empty())
        check.gouge = gougeOf(part, cutStockBox(stockMin, stockMax, plain, lookup));

    auto rest = restOfStock(cut, part);
    check.remaining = rest.remaining;
    check.free = rest.free;

    // The stock left at the end was there for every earlier rapid too.
    const double top = stockMax.z;
    for (const auto& path : plain) {
        auto diameter = diameterOf(path, lookup);
        if (!diameter) continue;
        MKVec3 from = path.start;
        for (const auto& move : path.moves) {
            if (move.kind == Toolpath::Move::Kind::rapid && distance(from, move.to) > 1e-6 &&
                (from.z < top - 1e-9 || move.to.z < top - 1e-9)) {
                KernelError ignored;
                if (auto body = swept(*diameter / 2, from, move.to))
                    if (auto hit = MKKernel::common(body, cut, "rapid", &ignored); hit && MKKernel::volumeOf(hit) > kNoVolume)
                        check.rapidCollisions.push_back({path.operationId, from, move.to});
            }
            from = move.to;
        }
    }

    if (check.gouge > kNoVolume) {
        for (const auto& path : plain) {
            try {
                double g = gougeOf(part, cutStockBox(stockMin, stockMax, {path}, lookup));
                if (g > kNoVolume) check.gougeByOperation[path.operationId] = g;
            } catch (const StockCutError&) {
                // This operation's share is not measured; the others still are.
            }
        }
    }
    return check;
}

}  // namespace morvo
