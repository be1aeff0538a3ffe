#pragma once
// The start screen's picture: a two-link arm on a pedestal carries a block
// from the left stand to the right one in a 7-second loop; on a wide view the
// right stand becomes a belt that carries finished blocks off its end and
// counts them. The arm rests towards the pointer, waves when clicked and
// shakes while the view's width changes. Pure drawing: one frame is a
// function of the view's size, the frame's date and the arm's memory.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/geom/Geometry.h"
#include "ui/look/MorvoTheme.h"

namespace morvo::gfx {
class Canvas;
}

namespace morvo::start {

// The animation's memory between frames, written while drawing. Times are
// seconds on any clock; only differences matter.
struct ArmState {
    double clock = 1.2;  // the cycle position is clock modulo 7
    double jolt = 0;     // shake strength, 0 to 1
    double lastWidth = 0;
    double lastDate = 0;
    double changedAt = -10;
    std::optional<gfx::Point> pointer;  // over the view, in its own points
    double waveAt = -10;
    gfx::Point gaze{0.5, 0.3};  // rest point, as fractions of the scene
    double gazeDate = 0;

    // Moves the clock on by the frame's time, unless the width is changing;
    // a changing width raises the shake instead.
    void advance(double now, double width);
    // Eases the rest point towards the pointer (clamped to the scene's upper
    // part), or back to the middle without one.
    void updateGaze(double date, double sceneWidth, double height);
    void click(double now) { waveAt = now; }
};

struct RobotArmAnimation {
    static constexpr double cycle = 7;
    static constexpr const char* accessibilityLabel = "A robot arm moving a block from one stand to the other";

    // One keyframe of the gripper's path: seconds into the cycle, fractions
    // of the scene's width and height (y down), and whether it holds the
    // block from here on.
    struct Key {
        double time, x, y;
        bool holding;
    };
    // The ten keys, the first and last resting at `gaze`.
    static std::array<Key, 10> keys(gfx::Point gaze);

    struct Scene {
        double width = 0, height = 0;  // the view
        double sceneWidth = 0;         // min(width, 2.12 height); the rest goes to the belt
        double groundY = 0, groundFrom = 0, groundTo = 0;
        gfx::Rect leftStand, rightStand;
        std::optional<gfx::Rect> bench;  // replaces the right stand when there is room
        gfx::Rect pedestal;
        gfx::Point shoulder;
        double upperArm = 0, forearm = 0, wristDrop = 0, block = 0;
    };
    static Scene scene(double width, double height);

    // Shoulder and forearm angles (radians, y down, 0 along +x).
    struct Pose {
        double shoulder = 0, forearm = 0;
        bool holding = false;
    };
    // The two-link solution that puts the wrist above the gripper point (x, y).
    static Pose reach(const Scene& scene, double x, double y);
    // The pose at cycle time t, blended between the keys that enclose it.
    static Pose pose(const Scene& scene, double t, gfx::Point gaze);

    struct BeltBlock {
        gfx::Point centre;
        double opacity = 1;
    };
    // Everything one frame draws, worked out before any ink is put down.
    struct Frame {
        Scene scene;
        double clock = 0, cycleTime = 0, wave = 0;  // wave: the envelope, 0 when not waving
        Pose pose;                                  // with shake and wave applied
        gfx::Point elbow, wrist, gripper;
        double jawHalfOpening = 0;
        std::optional<gfx::Rect> block;  // the block in hand or on a stand
        std::vector<BeltBlock> beltBlocks;
        std::optional<std::string> count;  // "<n> made"
    };
    // The frame at `date`: with reduced motion the clock stands at 1.2
    // without shake; otherwise the state is advanced first. The gaze follows
    // the pointer in both.
    static Frame frame(ArmState& state, gfx::Size size, double date, bool reduceMotion);
    static void draw(gfx::Canvas& canvas, const Frame& frame, const MorvoTheme::Accent& accent);
};

}  // namespace morvo::start
