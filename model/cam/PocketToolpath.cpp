#include "model/cam/PocketToolpath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "model/cam/ProfileLoopGeometry.h"
#include "model/cam/ToolpathSteps.h"
#include "model/cam/ToolpathVectors.h"

namespace morvo {

using namespace toolpathvec;
using namespace toolpathsteps;

namespace {

using Move = Toolpath::Move;
using Faces = std::vector<std::vector<ProfileLoop>>;
constexpr double kPi = std::numbers::pi;

struct PocketPass {
    std::vector<PocketRing> rings;
    std::vector<double> levels;
    double feed = 0;
    Faces faces;
    // Set per pass from its rings.
    double helixRadius = 0;
    bool helix = false;
    bool insideOut = false;
};

Faces facesAt(const PocketProfileFunction& profile, double kerf) {
    if (!profile) return {};
    auto outline = profile(kerf);
    if (!outline) return {};
    if (outline->faces) return *outline->faces;
    if (outline->loops.empty()) return {};
    return {outline->loops};
}

Polygon2D polygonOf(const ArcLengthPolyline& polyline) {
    Polygon2D out;
    out.reserve(polyline.size());
    for (const auto& p : polyline) out.push_back(p.p);
    return out;
}

// Signals that the adaptive walk ran past its work budget.
struct TooMuchWork {};

class PocketBuilder {
public:
    explicit PocketBuilder(const PocketToolpathInput& in)
        : in_(in), frame_(in.plane), r_(in.toolRadius), s_(typedStep(in.stepover)),
          h_(in.height), safeHeight_(in.height + in.safe), paths_(in.toolRadius) {
        slope_ = in.rampAngle > 0 ? std::tan(in.rampAngle * kPi / 180) : 0;
        a_ = std::max(in.allowance, 0.0);
        rest_ = in.restMaterial != nullptr;
        linking_ = !in.adaptive;
        pieceLength_ = std::max(0.5 * r_, 0.05);
    }

    Toolpath build() {
        Toolpath path;
        path.toolId = in_.toolId;
        path.operationId = in_.featureId;
        path.frame = in_.plane;
        path.materialTop = h_;
        for (double value : {r_, h_, in_.safe, a_, in_.feed, in_.plunge})
            if (!std::isfinite(value)) return std::isinf(h_) ? tooManyPasses(std::move(path)) : path;
        if (!withinPassCap(h_ - a_, typedStep(in_.stepdown))) return tooManyPasses(std::move(path));

        std::vector<PocketPass> passes;
        PocketPass roughing;
        roughing.rings = in_.adaptive && in_.parallelRings && !rest_
                             ? parallelRings(in_.profile, in_.plane, r_ + a_, s_)
                             : offsetRings(in_.profile, r_ + a_, s_);
        roughing.levels = pocketLevels(h_, in_.stepdown, a_);
        roughing.feed = in_.feed;
        roughing.faces = facesAt(in_.profile, -2 * (r_ + a_));
        passes.push_back(std::move(roughing));
        if (a_ > 0) {
            PocketPass finishing;
            finishing.rings = offsetRings(in_.profile, r_, s_);
            finishing.levels = {0};
            finishing.feed = in_.finishFeed.value_or(in_.feed);
            finishing.faces = facesAt(in_.profile, -2 * r_);
            passes.push_back(std::move(finishing));
        }
        for (auto& pass : passes) plan(pass);
        if (estimatedMoves(passes) > static_cast<double>(kMaxToolpathMoves)) return tooManyPasses(std::move(path));

        if (in_.adaptive) {
            phi0_ = std::acos(std::clamp(1 - s_ / r_, -1.0, 1.0)) * 180 / kPi;
            if (!std::isfinite(phi0_)) phi0_ = 0;
            if (in_.profile)
                if (auto outline = in_.profile(0))
                    for (const auto& loop : outline->loops) region_.add(polygonOf(loopPolyline(loop, 3)));
        }

        std::size_t totalLevels = 0;
        try {
            for (const auto& pass : passes) {
                walk(pass);
                totalLevels += pass.levels.size();
            }
        } catch (const TooMuchWork&) {
            return tooManyPasses(std::move(path));
        }

        path.start = start_;
        path.moves = straightenBadArcs(moves_, start_);
        if (linking_ && regions_.size() == totalLevels) path.regions = std::move(regions_);
        path.bores = std::move(bores_);
        if (in_.adaptive) {
            engagement_.resize(std::max(engagement_.size(), path.moves.size()), 0.0);
            path.engagement = std::move(engagement_);
        }
        return path;
    }

private:
    void plan(PocketPass& pass) const {
        const double n = static_cast<double>(pass.rings.size());
        pass.helixRadius = std::min(s_ * (n - 1), 0.8 * r_);
        bool helixAllowed = !rest_ && in_.rampAngle > 0;
        if (n > 0 && helixAllowed) {
            pass.helix = 0.1 * r_ < pass.helixRadius;
            pass.insideOut = pass.helix || in_.adaptive;
        } else {
            pass.helix = false;
            pass.insideOut = in_.adaptive && !rest_;
        }
        if (pass.insideOut) std::reverse(pass.rings.begin(), pass.rings.end());
    }

    // An upper bound of the moves, to refuse runaway settings before making them.
    double estimatedMoves(const std::vector<PocketPass>& passes) const {
        bool dense = in_.adaptive || rest_ || in_.islands;
        double total = 0;
        for (const auto& pass : passes) {
            double perLevel = 0;
            for (const auto& ring : pass.rings)
                for (const auto& loop : ring) {
                    perLevel += static_cast<double>(loop.size()) + 8;
                    if (dense && !loop.empty()) perLevel += 2 * loopPolyline(loop, 3).back().s / pieceLength_ + 4;
                }
            double previous = h_;
            for (double z : pass.levels) {
                total += perLevel + 4;
                if (pass.helix) total += 24 * turnsFor(pass, previous - z) + 4;
                previous = z;
            }
        }
        return total;
    }

    double turnsFor(const PocketPass& pass, double drop) const {
        double perTurn = std::max(slope_ * 2 * kPi * pass.helixRadius, 1e-9);
        return std::max(1.0, std::ceil(drop / perTurn));
    }

    MKVec3 at(Point2D p, double z) const { return frame_.at(p.x, p.y, z); }
    MKVec3 safeAbove(Point2D p) const { return at(p, safeHeight_); }

    void record(double value) {
        if (moves_.empty()) return;
        engagement_.resize(std::max(engagement_.size(), moves_.size() - 1), 0.0);
        engagement_.push_back(value);
    }

    // Measures the move just made at its end, records it and eases its feed.
    void measure(Point2D point, const PreparedRegion& cleared, const PreparedRegion* rest, double feed) {
        samples_ += 72;
        if (samples_ > kMaxEngagementSamples) throw TooMuchWork{};
        double e = engagementAngle(cleared, paths_, rest, region_, point, r_);
        record(e);
        if (phi0_ > 0 && e > phi0_ + 1e-9) moves_.back().feed = std::max(0.25 * feed, feed * phi0_ / e);
    }

    void entryAbove(Point2D p) {
        if (firstEntry_) {
            start_ = safeAbove(p);
            firstEntry_ = false;
        } else {
            moves_.push_back(rapidTo(safeAbove(p)));
        }
    }

    void walk(const PocketPass& pass) {
        double previous = h_;
        std::vector<double> sectionHeights{h_};
        sectionHeights.insert(sectionHeights.end(), pass.levels.begin(), pass.levels.end());
        for (double z : pass.levels) {
            paths_.clear();
            PolygonSet restPolygons;
            if (rest_) restPolygons = sectionPolygons(in_.restMaterial, in_.plane, z);
            PolygonSet islands = sectionPolygonsAbove(sectionHeights, in_.islands, sections_, in_.plane, z);
            if (rest_ || !islands.empty())
                clippedLevel(pass, z, restPolygons, islands);
            else
                ringLevel(pass, z, previous);
            previous = z;
        }
    }

    void ringLevel(const PocketPass& pass, double z, double previous) {
        const double drop = previous - z;
        const double rho = pass.helixRadius;
        const double turns = turnsFor(pass, drop);
        bool begun = false;
        bool firstLoop = true;
        Point2D lastEnd;
        PreparedRegion cleared;
        for (const auto& ring : pass.rings) {
            for (const auto& original : ring) {
                if (original.empty()) continue;
                ProfileLoop loop = original;
                bool link = false;
                if (linking_ && begun) {
                    std::size_t nearest = 0;
                    double best = std::numeric_limits<double>::infinity();
                    for (std::size_t i = 0; i < loop.size(); ++i) {
                        double d = std::hypot(loop[i].x1 - lastEnd.x, loop[i].y1 - lastEnd.y);
                        if (d < best) best = d, nearest = i;
                    }
                    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(nearest), loop.end());
                    link = best <= std::min(1.5 * r_, 1.5 * s_) + 1e-9;
                }
                const Point2D s0{loop.front().x1, loop.front().y1};
                if (link) {
                    moves_.push_back(feedTo(at(s0, z), pass.feed));
                } else {
                    if (firstEntry_) {
                        start_ = safeAbove(s0);
                        firstEntry_ = false;
                    } else {
                        if (linking_ && begun) moves_.push_back(rapidTo(safeAbove(lastEnd)));
                        moves_.push_back(rapidTo(safeAbove(s0)));
                    }
                    if (pass.helix && firstLoop) {
                        helix(s0, z, previous, rho, turns, pass.feed);
                        if (in_.adaptive) cleared.add(circlePoints(s0, r_ + rho));
                    } else {
                        if (z + 1e-9 < previous + 0.5) moves_.push_back(rapidTo(at(s0, previous + 0.5)));
                        moves_.push_back(feedTo(at(s0, z), in_.plunge));
                    }
                }
                firstLoop = false;
                cutLoop(loop, z, pass.feed, cleared);
                if (linking_) {
                    lastEnd = {loop.back().x2, loop.back().y2};
                    begun = true;
                } else {
                    moves_.push_back(rapidTo(safeAbove(s0)));
                }
            }
        }
        if (linking_ && begun) {
            moves_.push_back(rapidTo(safeAbove(lastEnd)));
            MKPlane plane = in_.plane;
            MKVec3 origin = frame_.at(0, 0, previous);
            plane.originX = origin.x, plane.originY = origin.y, plane.originZ = origin.z;
            auto faces = regionFaces(pass.faces, r_, plane);
            if (!faces) {
                regions_.clear();
            } else {
                regions_.push_back({plane, std::move(*faces), std::max(previous - z, 0.01),
                                    static_cast<std::int64_t>(moves_.size()) - 1});
            }
        }
    }

    void helix(Point2D c, double z, double previous, double rho, double turns, double feed) {
        const double drop = previous - z;
        moves_.push_back(feedTo(at({c.x + rho, c.y}, previous), in_.plunge));
        const double steps = 24 * turns;
        for (double k = 1; k <= steps; ++k) {
            double angle = 2 * kPi * k / 24;
            Move m = feedTo(at({c.x + rho * std::cos(angle), c.y + rho * std::sin(angle)}, previous - k / steps * drop),
                            in_.plunge);
            m.ramp = true;
            moves_.push_back(m);
        }
        for (Point2D to : {Point2D{c.x - rho, c.y}, Point2D{c.x + rho, c.y}}) {
            Move m = arcTo(true, at(to, z), at(c, z), feed);
            m.ramp = true;
            moves_.push_back(m);
        }
        Move lead = feedTo(at(c, z), feed);
        lead.lead = true;
        moves_.push_back(lead);
        bores_.push_back({at(c, z), r_ + rho, at(c, previous), at(c, z)});
    }

    void cutLoop(const ProfileLoop& loop, double z, double feed, PreparedRegion& cleared) {
        if (!in_.adaptive) {
            for (const auto& seg : loop) {
                if (seg.kind == MKProfileSeg::arc)
                    moves_.push_back(arcTo(seg.counterClockwise != 0, at({seg.x2, seg.y2}, z), at({seg.cx, seg.cy}, z), feed));
                else
                    moves_.push_back(feedTo(at({seg.x2, seg.y2}, z), feed));
            }
            return;
        }
        Point2D current{loop.front().x1, loop.front().y1};
        paths_.beginPath();
        paths_.addPoint(current);
        for (const auto& seg : loop) {
            Point2D end{seg.x2, seg.y2};
            if (seg.kind == MKProfileSeg::arc) {
                moves_.push_back(arcTo(seg.counterClockwise != 0, at(end, z), at({seg.cx, seg.cy}, z), feed));
                auto points = loopPolyline({seg}, 10);
                for (std::size_t i = 1; i + 1 < points.size(); ++i) paths_.addPoint(points[i].p);
                measure(end, cleared, nullptr, feed);
                paths_.addPoint(end);
            } else {
                double length = std::hypot(end.x - current.x, end.y - current.y);
                double n = std::max(1.0, std::ceil(length / pieceLength_));
                for (double i = 1; i <= n; ++i) {
                    Point2D p{current.x + (end.x - current.x) * i / n, current.y + (end.y - current.y) * i / n};
                    moves_.push_back(feedTo(at(p, z), feed));
                    measure(p, cleared, nullptr, feed);
                    paths_.addPoint(p);
                }
            }
            current = end;
        }
        // The loop's inside is cleared; its sampled outline is a completed path.
        auto sampled = loopPolyline(loop, 3);
        cleared.add(polygonOf(sampled));
        paths_.beginPath();
        for (const auto& p : sampled) paths_.addPoint(p.p);
    }

    void clippedLevel(const PocketPass& pass, double z, const PolygonSet& restPolygons, const PolygonSet& islands) {
        const PreparedRegion restRegion(restPolygons);
        const PreparedRegion noCleared;
        for (const auto& ring : pass.rings) {
            for (const auto& loop : ring) {
                if (loop.empty()) continue;
                auto sampled = loopPolyline(loop, 3);
                std::vector<Point2D> points;
                for (std::size_t i = 0; i < sampled.size(); ++i) {
                    if (i > 0) {
                        Point2D a = sampled[i - 1].p, b = sampled[i].p;
                        double n = std::ceil((sampled[i].s - sampled[i - 1].s) / pieceLength_);
                        for (double k = 1; k < n; ++k) points.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
                    }
                    points.push_back(sampled[i].p);
                }
                if (points.size() < 2) continue;
                std::vector<bool> keep(points.size(), false);  // keep[i]: the piece ending at point i
                for (std::size_t i = 1; i < points.size(); ++i) {
                    Point2D a = points[i - 1], b = points[i], m{(a.x + b.x) / 2, (a.y + b.y) / 2};
                    if (rest_) {
                        double d = std::min({distanceToRegion(restPolygons, m), distanceToRegion(restPolygons, b),
                                             distanceToRegion(restPolygons, a)});
                        keep[i] = !(d > r_ + 1e-6);
                    } else if (!islands.empty()) {
                        double d = std::min({distanceToRegion(islands, m), distanceToRegion(islands, b),
                                             distanceToRegion(islands, a)});
                        keep[i] = d >= r_ - 0.05;
                    } else {
                        keep[i] = true;
                    }
                }
                for (std::size_t i = 1; i < points.size();) {
                    if (!keep[i]) {
                        ++i;
                        continue;
                    }
                    std::size_t last = i;
                    while (last + 1 < points.size() && keep[last + 1]) ++last;
                    run(std::vector<Point2D>(points.begin() + static_cast<std::ptrdiff_t>(i - 1),
                                             points.begin() + static_cast<std::ptrdiff_t>(last + 1)),
                        z, pass.feed, rest_ ? &restRegion : nullptr, noCleared);
                    i = last + 1;
                }
            }
        }
    }

    void run(const std::vector<Point2D>& points, double z, double feed, const PreparedRegion* rest,
             const PreparedRegion& noCleared) {
        entryAbove(points.front());
        moves_.push_back(feedTo(at(points.front(), z), in_.plunge));
        if (in_.adaptive) {
            paths_.beginPath();
            paths_.addPoint(points.front());
            for (std::size_t i = 1; i < points.size(); ++i) {
                moves_.push_back(feedTo(at(points[i], z), feed));
                measure(points[i], noCleared, rest, feed);
                paths_.addPoint(points[i]);
            }
        } else {
            Point2D last = points.front();
            for (std::size_t i = 1; i < points.size(); ++i) {
                if (i + 1 < points.size()) {
                    Point2D a{points[i].x - last.x, points[i].y - last.y};
                    Point2D b{points[i + 1].x - points[i].x, points[i + 1].y - points[i].y};
                    if (std::abs(a.x * b.y - a.y * b.x) < 1e-9 && a.x * b.x + a.y * b.y > 0) continue;
                }
                moves_.push_back(feedTo(at(points[i], z), feed));
                last = points[i];
            }
        }
        moves_.push_back(rapidTo(safeAbove(points.back())));
    }

    const PocketToolpathInput& in_;
    UnitFrame frame_;
    double r_, s_, h_, safeHeight_;
    double slope_ = 0, a_ = 0, phi0_ = 0, pieceLength_ = 0;
    bool rest_ = false, linking_ = true, firstEntry_ = true;
    MKVec3 start_;
    std::vector<Move> moves_;
    std::vector<Toolpath::Bore> bores_;
    std::vector<Toolpath::Region> regions_;
    std::vector<double> engagement_;
    ToolCentrePaths paths_;
    PreparedRegion region_;
    SectionCache sections_;
    std::int64_t samples_ = 0;
};

}  // namespace

std::vector<double> pocketLevels(double height, double stepdown, double allowance) {
    const double a = std::max(allowance, 0.0);
    const double d = typedStep(stepdown);
    std::vector<double> levels;
    if (height > a + 1e-9) {
        double z = height;
        do {
            z = std::max(z - d, a);
            levels.push_back(z);
        } while (z > a + 1e-9);
    }
    if (levels.empty()) levels.push_back(a);
    return levels;
}

std::optional<Faces> regionFaces(const Faces& faces, double toolRadius, const MKPlane& plane) {
    Faces out;
    for (const auto& face : faces) {
        if (face.empty()) continue;
        std::vector<ProfileLoop> loops;
        for (std::size_t i = 0; i < face.size(); ++i) {
            auto bytes = MKKernel::offsetLoop(packRecords(face[i]), i == 0 ? toolRadius : -toolRadius, plane);
            auto loop = bytes ? unpackRecords<MKProfileSeg>(*bytes) : ProfileLoop{};
            if (loop.empty()) {
                if (i == 0) return std::nullopt;
                continue;
            }
            loops.push_back(std::move(loop));
        }
        if (!loops.empty()) out.push_back(std::move(loops));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

Toolpath pocketToolpath(const PocketToolpathInput& input) { return PocketBuilder(input).build(); }

}  // namespace morvo
