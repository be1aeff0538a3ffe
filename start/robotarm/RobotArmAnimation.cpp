#include "start/robotarm/RobotArmAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/paint/Canvas.h"
#include "platform/gfx/text/TextLayout.h"

namespace morvo::start {

namespace {

using gfx::Point;
using gfx::Rect;

constexpr double kPi = std::numbers::pi;
constexpr double kBeltSpeed = 30;  // points a second
constexpr double kRelease = 4.8;   // when a block leaves the gripper
constexpr double kFirstClock = 1.2;

// The difference brought into (−π, π].
double turnDifference(double d) {
    d = std::fmod(d, 2 * kPi);
    if (d > kPi) d -= 2 * kPi;
    if (d <= -kPi) d += 2 * kPi;
    return d;
}

Point along(Point from, double length, double angle) {
    return {from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
}

double cycleTime(double clock) {
    double t = std::fmod(clock, RobotArmAnimation::cycle);
    return t < 0 ? t + RobotArmAnimation::cycle : t;
}

}  // namespace

void ArmState::advance(double now, double width) {
    if (!(lastWidth > 0)) {
        lastWidth = width;
        lastDate = now;
        return;
    }
    const double dt = std::clamp(now - lastDate, 0.0, 0.1);
    lastDate = now;
    if (std::abs(width - lastWidth) > 0.5) {
        changedAt = now;
        const double rate = std::abs(width - lastWidth) / std::max(dt, 1.0 / 120) / 500;
        jolt = std::min(std::max(jolt, rate), 1.0);
        lastWidth = width;
    }
    if (now - changedAt > 0.25) clock += dt;
    jolt *= std::exp(-2.5 * dt);
}

void ArmState::updateGaze(double date, double sceneWidth, double height) {
    Point target{0.5, 0.3};
    if (pointer && sceneWidth > 0 && height > 0)
        target = {std::clamp(pointer->x / sceneWidth, 0.12, 0.95), std::clamp(pointer->y / height, 0.12, 0.45)};
    const double dt = date - gazeDate;
    gazeDate = date;
    const double k = dt <= 0 ? 0 : dt > 0.1 ? 1 - std::exp(-0.4) : 1 - std::exp(-4 * dt);
    gaze = gaze + (target - gaze) * k;
}

std::array<RobotArmAnimation::Key, 10> RobotArmAnimation::keys(Point gaze) {
    return {{
        {0.0, gaze.x, gaze.y, false},
        {1.0, 0.22, 0.52, false},
        {1.6, 0.22, 0.60, false},
        {2.0, 0.22, 0.60, true},
        {2.6, 0.22, 0.46, true},
        {3.8, 0.78, 0.46, true},
        {4.4, 0.78, 0.59, true},
        {4.8, 0.78, 0.59, false},
        {5.4, 0.78, 0.50, false},
        {7.0, gaze.x, gaze.y, false},
    }};
}

RobotArmAnimation::Scene RobotArmAnimation::scene(double width, double height) {
    Scene s;
    s.width = width;
    s.height = height;
    const double W = std::min(width, 2.12 * height);
    s.sceneWidth = W;
    s.groundY = 0.86 * height;
    s.groundFrom = 0.06 * W;
    s.groundTo = std::max(width - 10, 0.94 * W);
    const double standWidth = 0.14 * W, standHeight = 0.1 * height;
    const double standTop = s.groundY - standHeight;
    s.leftStand = {0.22 * W - standWidth / 2, standTop, standWidth, standHeight};
    s.rightStand = {0.78 * W - standWidth / 2, standTop, standWidth, standHeight};
    if ((width - 10) - s.rightStand.x > 0.45 * W)
        s.bench = Rect{s.rightStand.x, standTop, (width - 10) - s.rightStand.x, standHeight};
    s.pedestal = {0.5 * W - 0.06 * W, s.groundY - 8, 0.12 * W, 8};
    s.shoulder = {0.5 * W, 0.64 * height};
    s.upperArm = 0.42 * height;
    s.forearm = 0.4 * height;
    s.wristDrop = 0.08 * height;
    s.block = 0.148 * height;
    return s;
}

RobotArmAnimation::Pose RobotArmAnimation::reach(const Scene& s, double x, double y) {
    const Point target{s.sceneWidth * x, s.height * y - s.wristDrop};
    const Point S = s.shoulder;
    const double L1 = s.upperArm, L2 = s.forearm;
    const double d = std::clamp(std::hypot(target.x - S.x, target.y - S.y), 1.0, L1 + L2 - 0.5);
    const double phi = std::atan2(target.y - S.y, target.x - S.x);
    const double alpha = std::acos(std::clamp((L1 * L1 + d * d - L2 * L2) / (2 * L1 * d), -1.0, 1.0));
    Pose pose;
    pose.shoulder = target.x > S.x ? phi - alpha : phi + alpha;
    const Point elbow = along(S, L1, pose.shoulder);
    pose.forearm = std::atan2(target.y - elbow.y, target.x - elbow.x);
    return pose;
}

RobotArmAnimation::Pose RobotArmAnimation::pose(const Scene& s, double t, Point gaze) {
    const auto table = keys(gaze);
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const Key& a = table[i];
        const Key& b = table[i + 1];
        if (t < a.time || t > b.time) continue;
        const Pose from = reach(s, a.x, a.y);
        const Pose to = reach(s, b.x, b.y);
        const double u = (t - a.time) / std::max(b.time - a.time, 0.0001);
        const double k = u * u * (3 - 2 * u);
        return {from.shoulder + k * turnDifference(to.shoulder - from.shoulder),
                from.forearm + k * turnDifference(to.forearm - from.forearm), a.holding};
    }
    Pose rest = reach(s, table[0].x, table[0].y);
    rest.holding = false;
    return rest;
}

RobotArmAnimation::Frame RobotArmAnimation::frame(ArmState& state, gfx::Size size, double date, bool reduceMotion) {
    Frame f;
    f.scene = scene(size.width, size.height);
    const Scene& s = f.scene;
    double jolt = 0;
    if (reduceMotion) {
        f.clock = kFirstClock;
    } else {
        state.advance(date, size.width);
        f.clock = state.clock;
        jolt = state.jolt;
    }
    state.updateGaze(date, s.sceneWidth, s.height);
    f.cycleTime = cycleTime(f.clock);
    const double t = f.cycleTime;

    const double dw = date - state.waveAt;
    f.wave = dw >= 0 && dw < 1.2 ? std::sin(kPi * dw / 1.2) : 0;
    f.pose = pose(s, t, state.gaze);
    f.pose.shoulder += jolt * 0.1 * std::sin(31 * date);
    f.pose.forearm += jolt * 0.16 * std::sin(37 * date + 1) + std::sin(14 * dw) * f.wave * 0.35;
    f.elbow = along(s.shoulder, s.upperArm, f.pose.shoulder);
    f.wrist = along(f.elbow, s.forearm, f.pose.forearm);
    f.gripper = {f.wrist.x, f.wrist.y + s.wristDrop};

    const double M = s.block;
    f.jawHalfOpening = f.pose.holding ? M / 2 + 1 : M / 2 + 6 - 5 * f.wave * (0.5 + 0.5 * std::sin(22 * dw));
    if (f.pose.holding) {
        f.block = Rect{f.gripper.x - M / 2, f.gripper.y + 2, M, M};
    } else if (t < 2) {
        f.block = Rect{s.leftStand.midX() - M / 2, s.leftStand.y - M, M, M};
    } else if (!s.bench) {
        f.block = Rect{s.rightStand.midX() - M / 2, s.rightStand.y - 4 - M, M, M};
    }

    if (s.bench) {
        const Rect& bench = *s.bench;
        const double rightEnd = bench.maxX();
        for (int i = 0; i < 24; ++i) {
            const double launch = (std::floor(f.clock / cycle) - i) * cycle + kRelease;
            if (f.clock < launch || launch < kFirstClock) continue;
            BeltBlock b;
            b.centre = {s.rightStand.midX() + kBeltSpeed * (f.clock - launch), bench.y - M / 2};
            if (b.centre.x > rightEnd) {
                const double fall = (b.centre.x - rightEnd) / kBeltSpeed;
                b.centre.y += 450 * fall * fall;
                if (b.centre.y > s.height + M) continue;
                b.opacity = std::max(0.0, 1 - (b.centre.x - rightEnd) / 40);
            }
            f.beltBlocks.push_back(b);
        }
        const long long made =
            static_cast<long long>(std::floor((f.clock - kRelease) / cycle - (bench.width / kBeltSpeed) / cycle)) + 1;
        if (made >= 1) f.count = std::to_string(made) + " made";
    }
    return f;
}

void RobotArmAnimation::draw(gfx::Canvas& canvas, const Frame& f, const MorvoTheme::Accent& accent) {
    // The scene keeps the light inks whatever the window's appearance.
    const MorvoTheme::Palette& ink = MorvoTheme::Palette::light();
    const Scene& s = f.scene;
    const double M = s.block;
    auto strokeLine = [&](Point a, Point b, gfx::Color color, double width, gfx::LineCap cap = gfx::LineCap::butt) {
        gfx::StrokeStyle style;
        style.width = width;
        style.cap = cap;
        canvas.stroke(gfx::Path::line(a, b), color, style);
    };
    auto outline = [&](const gfx::Path& path, gfx::Color fill, gfx::Color edge, double width) {
        canvas.fill(path, fill);
        gfx::StrokeStyle style;
        style.width = width;
        canvas.stroke(path, edge, style);
    };
    auto drawBlock = [&](Rect r) { outline(gfx::Path::roundedRect(r, 3), accent.soft, accent.base, 1.5); };

    strokeLine({s.groundFrom, s.groundY}, {s.groundTo, s.groundY}, ink.lineStrong, 1);

    outline(gfx::Path::roundedRect(s.leftStand, 3), ink.panel, ink.lineStrong, 1);
    if (s.bench) {
        const Rect& bench = *s.bench;
        outline(gfx::Path::roundedRect(bench, 3), ink.panel, ink.lineStrong, 1);
        const double radius = 0.34 * bench.height;
        for (double x = bench.x + 13; x < bench.maxX() - 6.5; x += 26) {
            const Point centre{x, bench.midY()};
            gfx::StrokeStyle style;
            canvas.stroke(gfx::Path::circle(centre, radius), ink.lineStrong, style);
            strokeLine(centre, along(centre, radius, kBeltSpeed * f.clock / radius), ink.lineStrong, 1);
        }
        gfx::StrokeStyle belt;
        belt.width = 2;
        belt.dashes = {6, 4};
        belt.dashPhase = -std::fmod(kBeltSpeed * f.clock, 10);
        canvas.stroke(gfx::Path::line({bench.x + 3, bench.y}, {bench.maxX() - 3, bench.y}), ink.fg2, belt);
    } else {
        outline(gfx::Path::roundedRect(s.rightStand, 3), ink.panel, ink.lineStrong, 1);
        for (double share : {0.25, 0.5, 0.75}) {
            const double x = s.rightStand.x + share * s.rightStand.width;
            canvas.fill(gfx::Path::rect({x - 1, s.rightStand.y - 4, 2, 4}), ink.lineStrong);
        }
    }

    if (f.block) drawBlock(*f.block);

    for (const BeltBlock& b : f.beltBlocks) {
        canvas.beginLayer(b.opacity);
        drawBlock({b.centre.x - M / 2, b.centre.y - M / 2, M, M});
        gfx::StrokeStyle ring;
        ring.width = 1.5;
        canvas.stroke(gfx::Path::circle(b.centre, 0.16 * M), accent.base, ring);
        canvas.endLayer();
    }
    if (f.count && s.bench) {
        gfx::TextStyle style;
        style.font = MorvoTheme::font(10.5, gfx::FontWeight::medium, MorvoTheme::Design::monospaced);
        const gfx::TextLayout text(*f.count, style);
        canvas.drawText(text, {s.bench->maxX() - text.size().width, s.groundY + 9}, ink.fg3);
    }

    outline(gfx::Path::roundedRect(s.pedestal, 2), ink.panel, ink.fg2, 1.5);

    auto segment = [&](Point a, Point b, double outer, double inner) {
        strokeLine(a, b, ink.fg2, outer, gfx::LineCap::round);
        strokeLine(a, b, ink.panel, inner, gfx::LineCap::round);
    };
    segment({s.pedestal.midX(), s.pedestal.y}, s.shoulder, 15, 12);
    segment(s.shoulder, f.elbow, 14, 11);
    segment(f.elbow, f.wrist, 12, 9);
    segment(f.wrist, {f.gripper.x, f.gripper.y - 3}, 8, 5);

    const Point G = f.gripper;
    for (double side : {-1.0, 1.0}) {
        const double x = G.x + side * f.jawHalfOpening;
        strokeLine({G.x, G.y - 2}, {x, G.y - 2}, ink.fg2, 2.5, gfx::LineCap::round);
        strokeLine({x, G.y - 2}, {x, G.y + 8}, ink.fg2, 2.5, gfx::LineCap::round);
    }

    for (Point joint : {s.shoulder, f.elbow, f.wrist}) outline(gfx::Path::circle(joint, 5), ink.panel, accent.base, 2);
}

}  // namespace morvo::start
