// Turning single features into kernel steps and their cache-key text.
#include <algorithm>
#include <cstring>

#include "model/part/FeatureFields.h"
#include "model/replay/BuildReplay.h"
#include "model/replay/PatternCopies.h"
#include "model/replay/StepGeometry.h"
#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"
#include "platform/digest/Digest.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace {

using Kind = Feature::Kind;
using Step = ReplayStep;

const char* flag(bool value) { return value ? "true" : "false"; }

// The text of one field's value in the cache key, by its type. Seeds are
// rounded: a pick anywhere in the same region selects the same profile.
template <class T>
std::string keyText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return flag(value);
    } else if constexpr (std::is_same_v<T, MKBooleanOp>) {
        return std::to_string(static_cast<int>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return std::string(storedName(value));
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return shortestText(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, Json>) {
        try {
            return value.dump();
        } catch (const std::exception&) {
            // A record that cannot be written adds nothing.
            return "";
        }
    } else if constexpr (std::is_same_v<T, CAMParameters>) {
        return keyText(value.toJson());
    } else if constexpr (std::is_same_v<T, std::pair<double, double>>) {
        return cformat("%.1f,%.1f", value.first, value.second);
    } else if constexpr (requires { value.has_value(); }) {
        return value ? keyText(*value) : std::string();
    } else {
        std::string out;
        bool first = true;
        for (const auto& item : value) {
            if (!first) out += ',';
            first = false;
            out += keyText(item);
        }
        return out;
    }
}

bool isCam(Kind kind) { return static_cast<int>(kind) >= static_cast<int>(Kind::camSetup); }

std::optional<std::string> firstFace(const Feature& f) {
    if (f.faceNames.empty()) return std::nullopt;
    return f.faceNames.front();
}

// Text and artwork outlines stand on the sketch as a plain extrude.
Step::Extrude outlineExtrude(const Sketch& sketch, MKLoops loops, double height, MKBooleanOp op) {
    Step::Extrude e;
    e.sketchId = static_cast<int>(sketch.id);
    e.loops = std::move(loops);
    e.plane = planeSource(sketch);
    e.height = height;
    e.op = op;
    return e;
}

}  // namespace

MKBooleanOp StepPlanner::effectiveOp(const Feature& feature) const {
    if (!bodyBefore) return MKBooleanOp::none;
    if (feature.followsDragDirection) return feature.value < 0 ? MKBooleanOp::cut : MKBooleanOp::join;
    return feature.op;
}

std::optional<ReplayStep::Kind> StepPlanner::stepKind(const Feature& f) const {
    const auto sketch = input.sketchWithId(f.sketchId);
    const int sketchId = sketch ? static_cast<int>(sketch->id) : 0;
    const StepLookups& lookups = input.lookups;

    switch (f.kind) {
    case Kind::sketch:
        if (!sketch) return std::nullopt;
        return Step::DefineSketch{sketchId, planeSource(*sketch)};

    case Kind::extrude: {
        if (!sketch) return std::nullopt;
        MKLoops loops;
        if (f.thinThickness) {
            const double t = *f.thinThickness;
            std::optional<std::vector<MKProfileSeg>> band;
            if (auto path = sketch->openPath()) band = Sketch::thickenPath(*path, t);
            if (band) {
                loops = {packRecords(*band)};
            } else {
                auto picked = pickedRegionLoops(*sketch, f.regionSeeds);
                if (!picked || picked->empty()) return std::nullopt;
                auto outer = unpackSegments(picked->front());
                auto inset = insetLoop(outer, t);
                if (!inset) return std::nullopt;
                loops = {picked->front(), packRecords(*inset)};
            }
        } else {
            auto picked = pickedRegionLoops(*sketch, f.regionSeeds);
            if (!picked) return std::nullopt;
            loops = std::move(*picked);
        }
        using EC = Feature::EndCondition;
        const EC ec = f.endCondition;
        Step::Extrude e;
        e.sketchId = sketchId;
        e.loops = std::move(loops);
        e.plane = planeSource(*sketch);
        e.height = f.value;
        e.symmetric = ec == EC::symmetric || ec == EC::throughAllBoth;
        e.op = effectiveOp(f);
        e.through = ec == EC::throughAll       ? Step::ThroughAll::forward
                    : ec == EC::throughAllBoth ? Step::ThroughAll::both
                                               : Step::ThroughAll::no;
        if (ec == EC::upToFace || ec == EC::offsetFromSurface) e.upTo = firstFace(f);
        e.upToNext = ec == EC::upToNext;
        e.endOffset = ec == EC::offsetFromSurface ? f.endOffset.value_or(0) : 0;
        // A second side or a symmetric spread starts on the sketch plane.
        const bool twoSided = f.secondThroughAll || f.secondDepth.value_or(0) > 0 || e.symmetric;
        if (!twoSided) {
            e.startOffset = f.startOffset.value_or(0);
            e.startFace = f.startFaceName;
        }
        e.directionEdge = plainDirectionEdge(f);
        e.secondDepth = f.secondDepth.value_or(0);
        e.secondThrough = f.secondThroughAll;
        e.draftAngle = f.draftAngle.value_or(0);
        e.expectSeparate = expectsSeparateBodies(f, input.features);
        return e;
    }

    case Kind::revolve: {
        if (!sketch) return std::nullopt;
        auto loops = pickedRegionLoops(*sketch, f.regionSeeds);
        if (!loops) return std::nullopt;
        return Step::Revolve{sketchId,
                             std::move(*loops),
                             planeSource(*sketch),
                             f.value,
                             f.axisIsVertical,
                             f.op,
                             expectsSeparateBodies(f, input.features)};
    }

    case Kind::loft: {
        const auto second = input.sketchWithId(f.secondSketchId);
        if (!sketch || !second) return std::nullopt;
        auto loopsA = pickedRegionLoops(*sketch, {});
        auto loopsB = pickedRegionLoops(*second, {});
        if (!loopsA || !loopsB) return std::nullopt;
        Step::Loft l;
        l.sketchAId = sketchId;
        l.loopsA = std::move(*loopsA);
        l.planeA = planeSource(*sketch);
        l.sketchBId = static_cast<int>(second->id);
        l.loopsB = std::move(*loopsB);
        l.planeB = planeSource(*second);
        l.op = effectiveOp(f);
        for (int id : f.loftSectionIds) {
            const auto section = input.sketchWithId(id);
            if (!section) return std::nullopt;
            auto loops = pickedRegionLoops(*section, {});
            if (!loops) return std::nullopt;
            l.extraSections.push_back({static_cast<int>(section->id), std::move(*loops), planeSource(*section)});
        }
        l.ruled = f.loftIsRuled;
        return l;
    }

    case Kind::sweep: {
        const auto pathSketch = input.sketchWithId(f.secondSketchId);
        if (!sketch || !pathSketch) return std::nullopt;
        auto loops = pickedRegionLoops(*sketch, {});
        auto path = pathSketch->openPath();
        if (!loops || !path) return std::nullopt;
        return Step::Sweep{sketchId,           std::move(*loops),        static_cast<int>(pathSketch->id),
                           packRecords(*path), planeSource(*pathSketch), effectiveOp(f)};
    }

    case Kind::hole: {
        if (!sketch || !f.holeSize || !f.holeStyle) return std::nullopt;
        const auto found = input.fastenerSizes.find(*f.holeSize);
        if (found == input.fastenerSizes.end()) return std::nullopt;
        const FastenerSize* size = &found->second;
        std::vector<MKPoint2> points;
        for (const SketchPoint& p : sketch->standalonePoints()) points.push_back({p.x, p.y});
        if (points.empty()) return std::nullopt;
        const HoleGeometry g = size->holeGeometry(*f.holeStyle);
        Step::Hole h;
        h.sketchId = sketchId;
        h.points = packRecords(points);
        h.plane = planeSource(*sketch);
        h.diameter = g.diameter;
        h.depth = f.value;
        h.cboreDiameter = g.cboreDiameter;
        h.cboreDepth = g.cboreDepth;
        h.cskDiameter = g.cskDiameter;
        h.cskAngle = g.cskAngle;
        h.teardrop = f.holeTeardrop;
        h.bridgeLayer = f.holeBridgeLayer;
        return h;
    }

    case Kind::fillet:
        return Step::Fillet{f.value, f.edgeNames, f.radiusEnd};
    case Kind::chamfer:
        return Step::Chamfer{f.value, f.edgeNames};
    case Kind::shell:
        return Step::Shell{f.value, f.faceNames};
    case Kind::draft:
        return Step::Draft{f.value, f.faceNames, f.draftNeutralZ.value_or(0)};
    case Kind::pattern:
        return std::nullopt;

    case Kind::text: {
        if (!sketch || !f.textString || f.textString->empty() || !lookups.textOutlineLoops) return std::nullopt;
        MKLoops loops =
            lookups.textOutlineLoops(*f.textString, f.textFont, f.textHeight, f.textX, f.textY, f.textAngle);
        if (loops.empty()) return std::nullopt;
        if (f.textInlayColour) return Step::Inlay{sketchId, std::move(loops), planeSource(*sketch), f.value};
        // A cut goes into the face the text sits on.
        const double height = f.op == MKBooleanOp::cut ? -f.value : f.value;
        return outlineExtrude(*sketch, std::move(loops), height, effectiveOp(f));
    }

    case Kind::artwork: {
        if (!sketch || !f.textString || f.textString->empty() || !lookups.artworkLoops) return std::nullopt;
        MKLoops loops = lookups.artworkLoops(*f.textString, f.textHeight, f.textX, f.textY, f.textAngle);
        if (loops.empty()) return std::nullopt;
        const double height = f.op == MKBooleanOp::cut ? -f.value : f.value;
        return outlineExtrude(*sketch, std::move(loops), height, effectiveOp(f));
    }

    case Kind::gear: {
        if (!sketch || f.value <= 0 || !lookups.gearProblem || !lookups.involuteToothOutline) return std::nullopt;
        if (lookups.gearProblem(f.gearModule, f.gearTeeth, f.gearPressureAngle, f.value, f.gearBore))
            return std::nullopt;
        MKLoops loops = lookups.involuteToothOutline(f.gearTeeth, f.gearModule, f.gearPressureAngle, f.gearBore);
        // The first gear stands as a body; later ones follow the drag or their own op.
        MKBooleanOp op = !bodyBefore ? MKBooleanOp::none : f.followsDragDirection ? MKBooleanOp::join : f.op;
        return outlineExtrude(*sketch, std::move(loops), f.value, op);
    }

    case Kind::imported:
        if (!f.brep) return std::nullopt;
        return Step::Imported{*f.brep, f.op};

    case Kind::lattice:
        if (f.faceNames.empty() || f.value <= 0 || f.latticeDiameter <= 0) return std::nullopt;
        return Step::Lattice{f.faceNames,       f.value,
                             f.latticeDiameter, f.latticeStyle.value_or(LatticeStyle::dimples),
                             f.latticeMargin,   f.latticeDepth};

    case Kind::mirrorBody:
        return Step::MirrorBody{mirrorPlaneSource(f), f.op == MKBooleanOp::join};
    case Kind::splitBody:
        return Step::SplitBody{mirrorPlaneSource(f), f.splitKeep};

    case Kind::rib: {
        if (!sketch || f.value <= 0) return std::nullopt;
        auto path = sketch->openPath();
        if (!path || path->empty()) return std::nullopt;
        return Step::Rib{sketchId, packRecords(*path), planeSource(*sketch), f.value, f.ribFlip};
    }

    case Kind::dome:
        if (f.faceNames.empty() || f.value == 0) return std::nullopt;
        return Step::Dome{f.faceNames.front(), f.value, f.domeRadius};

    case Kind::thread:
        if (f.faceNames.empty() || f.value <= 0) return std::nullopt;
        return Step::Thread{f.faceNames.front(), f.value, f.threadClearance};

    case Kind::channel: {
        if (!sketch || f.value <= 0) return std::nullopt;
        if (!f.channelProfile && f.channelWidth <= 0) return std::nullopt;
        auto run = sketchSingleRun(*sketch);
        if (!run) return std::nullopt;
        Step::Channel c;
        c.sketchId = sketchId;
        c.path = packRecords(run->path);
        c.closed = run->closed;
        c.plane = planeSource(*sketch);
        c.width = f.channelWidth;
        c.depth = f.value;
        c.cavityWidth = f.channelCavityWidth;
        c.lip = f.channelLip;
        if (f.channelProfile) {
            const auto profile = *f.channelProfile;
            const double size = profile == ChannelProfile::groove ? f.channelWidth : f.channelCable;
            c.section = Step::ChannelSection{Json{{"profile", std::string(storedName(profile))},
                                                  {"size", size},
                                                  {"requestedDepth", f.value},
                                                  {"grip", f.channelGrip}}};
        }
        c.bendRadius = f.channelBendRadius;
        return c;
    }

    case Kind::moveFace:
        if (f.faceNames.empty()) return std::nullopt;
        return Step::MoveFace{f.faceNames.front(), f.value};

    case Kind::moveBody:
        return Step::MoveBody{f.moveX, f.moveY, f.moveZ, f.moveAxis, f.moveAngle, firstFace(f)};

    case Kind::camSetup:
    case Kind::camManual:
        // Their settings reach the operations through the document.
        return std::nullopt;
    case Kind::camContour:
    case Kind::camPocket:
    case Kind::camDrill:
    case Kind::camFace:
    case Kind::camEngrave:
    case Kind::camSurface:
        return camStepKind(input, f);
    }
    return std::nullopt;
}

std::optional<ReplayStep::Kind> StepPlanner::patternInstanceKind(const Feature& source, const Feature& pattern,
                                                                 int n) const {
    std::optional<SketchPlane> plane;
    if (auto sketch = input.sketchWithId(source.sketchId)) plane = sketch->plane.get();
    auto kind = stepKind(source);
    if (!kind) return std::nullopt;

    if (auto* hole = std::get_if<Step::Hole>(&*kind)) {
        MKBytes& bytes = hole->points;
        for (std::size_t at = 0; at + sizeof(MKPoint2) <= bytes.size(); at += sizeof(MKPoint2)) {
            MKPoint2 p;
            std::memcpy(&p, bytes.data() + at, sizeof p);
            auto q = patternPoint(pattern, n, plane, {p.u, p.v});
            p = {q[0], q[1]};
            std::memcpy(bytes.data() + at, &p, sizeof p);
        }
        return kind;
    }
    if (auto* extrude = std::get_if<Step::Extrude>(&*kind)) {
        extrude->loops = patternLoops(pattern, n, plane, extrude->loops);
        // Copies of a new body or a join join the body; cuts stay cuts.
        if (extrude->op == MKBooleanOp::none || extrude->op == MKBooleanOp::join) extrude->op = MKBooleanOp::join;
        return kind;
    }
    return std::nullopt;
}

std::string StepPlanner::featureKey(const Feature& f) {
    std::string key;
    auto add = [&](const std::string& part) {
        if (!key.empty()) key += ';';
        key += part;
    };
    auto i = [](long long v) { return std::to_string(v); };

    visitFeatureFields([&](std::string_view field, auto member, CacheKeyed keyed) {
        const auto& value = f.*member;
        if (keyed == CacheKeyed::no) return;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::optional<std::string>>) {
            if (keyed == CacheKeyed::byDigest) {
                add(value ? i(static_cast<long long>(value->size())) + ":" + sha256Hex(*value) : std::string());
                return;
            }
        }
        add(keyText(value));
        // What the replay derives from the fields just keyed.
        if (field == "followsDragDirection") add(i(static_cast<int>(effectiveOp(f))));
        if (field == "holeStyle") {
            add(input.holeSizeSignature(f).value_or(""));
            if (isCam(f.kind)) {
                std::optional<StockCorners> stock;
                if (input.camStock) stock = input.camStock();
                if (stock) {
                    const auto& [lo, hi] = *stock;
                    add(cformat("stock %.3f,%.3f,%.3f-%.3f,%.3f,%.3f", lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]));
                } else {
                    add("stock none");
                    plannedWithoutStock = true;
                }
            }
        }
    });
    if (auto sketch = input.sketchWithId(f.sketchId)) add(sketch->geometryKey());
    if (auto second = input.sketchWithId(f.secondSketchId))
        add("second→" + i(second->id) + ";" + second->geometryKey());
    for (int id : f.loftSectionIds) {
        if (auto section = input.sketchWithId(id)) add("section→" + i(id) + ";" + section->geometryKey());
    }
    return key;
}

}  // namespace morvo
