#include "exchange/cut/CutProfile.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// How far out of the face a through-cut probe sits, and the floor probes' step.
constexpr double kProbeStep = 0.5;
constexpr int kFloorHalvings = 8;

MKVec3 unit(MKVec3 v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? MKVec3{v.x / length, v.y / length, v.z / length} : v;
}

MKVec3 cross(MKVec3 a, MKVec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

bool isArc(const MKProfileSeg& seg) { return seg.kind == MKProfileSeg::arc; }

double radiusOf(const MKProfileSeg& seg) { return std::hypot(seg.x1 - seg.cx, seg.y1 - seg.cy); }

// The plane's unit axes, so a plane point lifted along the normal can be
// asked of the solid.
struct Axes {
    MKVec3 origin, n, u, v;

    explicit Axes(const MKPlane& p)
        : origin{p.originX, p.originY, p.originZ},
          n(unit({p.normalX, p.normalY, p.normalZ})),
          u(unit({p.uX, p.uY, p.uZ})),
          v(cross(n, u)) {}

    bool inside(const MKShape& solid, MKPoint2 q, double lift) const {
        return solid.containsPointX(origin.x + q.u * u.x + q.v * v.x + lift * n.x,
                                    origin.y + q.u * u.y + q.v * v.y + lift * n.y,
                                    origin.z + q.u * u.z + q.v * v.z + lift * n.z);
    }
};

MKPoint2 centroidOf(const std::vector<MKPoint2>& points) {
    MKPoint2 sum;
    for (const MKPoint2& p : points) sum.u += p.u, sum.v += p.v;
    const double count = static_cast<double>(points.size());
    return {sum.u / count, sum.v / count};
}

std::vector<ProfileLoop> loopsOf(const MKLoops& blocks) {
    std::vector<ProfileLoop> loops;
    for (const MKBytes& block : blocks) loops.push_back(unpackRecords<MKProfileSeg>(block));
    return loops;
}

std::string number(double value) { return cformat("%.4f", value); }

// The angle an arc sweeps from its start to its end, in (0, 2π].
double sweptAngle(const MKProfileSeg& seg) {
    double a = std::atan2(seg.y1 - seg.cy, seg.x1 - seg.cx);
    double b = std::atan2(seg.y2 - seg.cy, seg.x2 - seg.cx);
    if (seg.counterClockwise) {
        while (b <= a) b += kTurn;
        return b - a;
    }
    while (a <= b) a += kTurn;
    return a - b;
}

// Quotes go, bars become hyphens, and markup characters are escaped so a
// face name cannot end the attribute.
std::string groupId(const std::string& name) {
    std::string id;
    for (char c : name) {
        if (c == '"') continue;
        if (c == '|')
            id += '-';
        else if (c == '&')
            id += "&amp;";
        else if (c == '<')
            id += "&lt;";
        else if (c == '>')
            id += "&gt;";
        else
            id += c;
    }
    return id;
}

}  // namespace

CutProfile CutProfile::init(const MKShape& solid, std::string_view faceName, double kerf) {
    CutProfile profile;
    profile.kerf = kerf;
    KernelError error;
    auto loops = solid.outlineOfFaceNamed(faceName, kerf, &profile.plane, &error);
    if (!loops) throw CutProfileError(std::move(error));
    profile.loops = loopsOf(*loops);
    return profile;
}

std::optional<std::pair<MKPoint2, MKPoint2>> CutProfile::bounds() const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    MKPoint2 lower{inf, inf}, upper{-inf, -inf};
    auto take = [&](double x, double y) {
        lower.u = std::min(lower.u, x), lower.v = std::min(lower.v, y);
        upper.u = std::max(upper.u, x), upper.v = std::max(upper.v, y);
    };
    for (const ProfileLoop& loop : loops) {
        for (const MKProfileSeg& seg : loop) {
            take(seg.x1, seg.y1);
            take(seg.x2, seg.y2);
            if (!isArc(seg)) continue;
            const double r = radiusOf(seg);
            const double a = std::atan2(seg.y1 - seg.cy, seg.x1 - seg.cx);
            const double b = std::atan2(seg.y2 - seg.cy, seg.x2 - seg.cx);
            double from = a, to = b;
            if (seg.counterClockwise) {
                while (to <= from) to += kTurn;
            } else {
                from = b, to = a;
                while (to <= from) to += kTurn;
            }
            for (int k = -4; k <= 8; ++k) {
                const double angle = k * std::numbers::pi / 2;
                if (angle > from && angle < to) take(seg.cx + r * std::cos(angle), seg.cy + r * std::sin(angle));
            }
        }
    }
    if (std::isinf(lower.u)) return std::nullopt;
    return std::pair{lower, upper};
}

CutProfile CutProfile::translated(MKPoint2 by) const {
    CutProfile moved = *this;
    for (ProfileLoop& loop : moved.loops) {
        for (MKProfileSeg& seg : loop) {
            seg.x1 += by.u, seg.y1 += by.v;
            seg.x2 += by.u, seg.y2 += by.v;
            if (isArc(seg)) seg.cx += by.u, seg.cy += by.v;
        }
    }
    return moved;
}

MKLoops CutProfile::loopData() const {
    MKLoops blocks;
    for (const ProfileLoop& loop : loops) blocks.push_back(packRecords(loop));
    return blocks;
}

std::vector<MKPoint2> CutProfile::samplePoints(const ProfileLoop& loop) {
    std::vector<MKPoint2> points;
    for (const MKProfileSeg& seg : loop) {
        points.push_back({seg.x1, seg.y1});
        if (!isArc(seg)) continue;
        const MKPoint2 b{seg.x1 - seg.cx, seg.y1 - seg.cy};
        const MKPoint2 h{seg.x2 - seg.cx, seg.y2 - seg.cy};
        const double r = std::hypot(b.u, b.v);
        const double epsilon = r > 1 ? r * 1e-9 : 1e-9;
        MKPoint2 direction;
        if (std::hypot(b.u - h.u, b.v - h.v) < epsilon) {
            direction = {-b.u, -b.v};  // a full turn: its middle is opposite the start
        } else if (std::hypot(b.u + h.u, b.v + h.v) < epsilon) {
            direction = seg.counterClockwise ? MKPoint2{-b.v, b.u} : MKPoint2{b.v, -b.u};
        } else {
            direction = {b.u + h.u, b.v + h.v};
            const double turn = b.u * h.v - b.v * h.u;
            const bool longWay = seg.counterClockwise ? turn <= 0 : turn > 0;
            if (longWay) direction = {-direction.u, -direction.v};
        }
        const double length = std::hypot(direction.u, direction.v);
        if (length > 0) points.push_back({seg.cx + r * direction.u / length, seg.cy + r * direction.v / length});
    }
    return points;
}

CutProfile CutProfile::throughCuts(const MKShape& solid) const {
    if (loops.size() < 2) return *this;
    const Axes axes(plane);
    CutProfile kept;
    kept.plane = plane;
    kept.kerf = kerf;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        bool through = true;
        if (i > 0) {
            for (const MKPoint2& point : samplePoints(loops[i])) {
                if (axes.inside(solid, point, kProbeStep)) {
                    through = false;
                    break;
                }
            }
        }
        if (through) kept.loops.push_back(loops[i]);
    }
    return kept;
}

std::map<int, double> CutProfile::floorDepths(const std::vector<ProfileLoop>& probe, double maxDepth,
                                              const MKShape& solid) const {
    std::map<int, double> depths;
    if (loops.size() < 2 || probe.size() < 2) return depths;
    std::vector<std::vector<MKPoint2>> probePoints(probe.size());
    std::vector<MKPoint2> probeCentres(probe.size());
    for (std::size_t j = 1; j < probe.size(); ++j) {
        probePoints[j] = samplePoints(probe[j]);
        probeCentres[j] = centroidOf(probePoints[j]);
    }
    const Axes axes(plane);
    const double limit = maxDepth + 1e-9;
    for (std::size_t i = 1; i < loops.size(); ++i) {
        const MKPoint2 centre = centroidOf(samplePoints(loops[i]));
        std::size_t nearest = 0;
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t j = 1; j < probe.size(); ++j) {
            const double distance = std::hypot(probeCentres[j].u - centre.u, probeCentres[j].v - centre.v);
            if (distance < best) best = distance, nearest = j;
        }
        if (nearest == 0 || limit < kProbeStep) continue;
        const auto& points = probePoints[nearest];
        auto materialAt = [&](double depth) {
            for (const MKPoint2& point : points)
                if (axes.inside(solid, point, -depth)) return true;
            return false;
        };
        double depth = kProbeStep, clear = 0;
        while (true) {
            if (materialAt(depth)) {
                double hi = depth;
                for (int k = 0; k < kFloorHalvings; ++k) {
                    const double mid = (clear + hi) / 2;
                    (materialAt(mid) ? hi : clear) = mid;
                }
                depths[static_cast<int>(i)] = clear;
                break;
            }
            clear = depth;
            depth += kProbeStep;
            if (depth > limit) break;
        }
    }
    return depths;
}

std::vector<std::vector<ProfileLoop>> CutProfile::regions() const {
    std::vector<std::vector<ProfileLoop>> out;
    for (const MKLoops& region : MKKernel::regionOfLoops(loopData(), plane)) out.push_back(loopsOf(region));
    return out;
}

std::optional<CutProfile> CutProfile::groupedIntoFaces() const {
    auto grouped = regions();
    if (grouped.empty()) return std::nullopt;
    CutProfile profile;
    profile.plane = plane;
    profile.kerf = kerf;
    for (const auto& region : grouped) profile.loops.insert(profile.loops.end(), region.begin(), region.end());
    profile.faces = std::move(grouped);
    return profile;
}

bool CutProfile::operator==(const CutProfile& other) const {
    if (kerf != other.kerf || loops.size() != other.loops.size()) return false;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].size() != other.loops[i].size()) return false;
        for (std::size_t k = 0; k < loops[i].size(); ++k) {
            const MKProfileSeg& a = loops[i][k];
            const MKProfileSeg& b = other.loops[i][k];
            if (a.kind != b.kind || a.x1 != b.x1 || a.y1 != b.y1 || a.x2 != b.x2 || a.y2 != b.y2) return false;
        }
    }
    return true;
}

// ---- cut files

std::string CutProfile::dxfText(const std::vector<ProfileLoop>& loops) {
    std::string text;
    auto pair = [&](int code, const std::string& value) {
        text += std::to_string(code);
        text += '\n';
        text += value;
        text += '\n';
    };
    pair(0, "SECTION"), pair(2, "HEADER"), pair(9, "$INSUNITS"), pair(70, "4"), pair(0, "ENDSEC");
    pair(0, "SECTION"), pair(2, "TABLES"), pair(0, "TABLE"), pair(2, "LAYER"), pair(70, "1");
    pair(0, "LAYER"), pair(2, "CUT"), pair(70, "0"), pair(62, "1"), pair(6, "CONTINUOUS");
    pair(0, "ENDTAB"), pair(0, "ENDSEC");
    pair(0, "SECTION"), pair(2, "ENTITIES");
    for (const ProfileLoop& loop : loops) {
        for (const MKProfileSeg& seg : loop) {
            if (!isArc(seg)) {
                pair(0, "LINE"), pair(8, "CUT");
                pair(10, number(seg.x1)), pair(20, number(seg.y1)), pair(30, number(0));
                pair(11, number(seg.x2)), pair(21, number(seg.y2)), pair(31, number(0));
                continue;
            }
            auto degrees = [&](double x, double y) {
                double angle = std::atan2(y - seg.cy, x - seg.cx) * 180 / std::numbers::pi;
                return angle < 0 ? angle + 360 : angle;
            };
            const double a = degrees(seg.x1, seg.y1);
            const double b = degrees(seg.x2, seg.y2);
            // DXF arcs always run counter-clockwise from 50 to 51.
            pair(0, "ARC"), pair(8, "CUT");
            pair(10, number(seg.cx)), pair(20, number(seg.cy)), pair(30, number(0));
            pair(40, number(radiusOf(seg)));
            pair(50, number(seg.counterClockwise ? a : b)), pair(51, number(seg.counterClockwise ? b : a));
        }
    }
    pair(0, "ENDSEC"), pair(0, "EOF");
    return text;
}

std::string CutProfile::svgTextOfGroups(const std::vector<Group>& groups, const std::string& comment, MKPoint2 lower,
                                        MKPoint2 upper) {
    const double width = upper.u - lower.u + 4;
    const double height = upper.v - lower.v + 4;
    auto point = [&](double x, double y) { return number(x - lower.u + 2) + " " + number(upper.v - y + 2); };
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "mm\" height=\"" + number(height) +
            "mm\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\">\n";
    text += "<!-- " + comment + " -->\n";
    for (const Group& group : groups) {
        if (group.name) text += "<g id=\"" + groupId(*group.name) + "\">\n";
        for (const ProfileLoop& loop : group.loops) {
            if (loop.empty()) continue;
            std::string data = "M " + point(loop.front().x1, loop.front().y1);
            for (const MKProfileSeg& seg : loop) {
                if (!isArc(seg)) {
                    data += " L " + point(seg.x2, seg.y2);
                    continue;
                }
                const double r = radiusOf(seg);
                const int large = sweptAngle(seg) > std::numbers::pi ? 1 : 0;
                // The y axis is turned down, so counter-clockwise reads as sweep 0.
                const int sweep = seg.counterClockwise ? 0 : 1;
                data += " A " + number(r) + " " + number(r) + " 0 " + std::to_string(large) + " " +
                        std::to_string(sweep) + " " + point(seg.x2, seg.y2);
            }
            data += " Z";
            text += "<path d=\"" + data + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"0.1\"/>\n";
        }
        if (group.name) text += "</g>\n";
    }
    text += "</svg>\n";
    return text;
}

std::string CutProfile::svgText() const {
    const auto box = bounds();
    if (!box) return "";
    return svgTextOfGroups({Group{std::nullopt, loops}}, cformat("Morvo.Co cut profile, kerf %.4f mm, units mm", kerf),
                           box->first, box->second);
}

}  // namespace morvo
