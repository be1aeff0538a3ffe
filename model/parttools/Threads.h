#pragma once
// ISO metric coarse threads: the table a thread's pitch and size are read
// from, the reading of a round face, and what the Thread sheet offers.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

// The ISO thread depth 5H ÷ 8 for a pitch of 1 (H = √3 ÷ 2 × pitch).
inline constexpr double kThreadDepthPerPitch = 0.5412658773652741;

struct IsoThread {
    const char* name;
    double nominal;  // major diameter D, mm
    double pitch;    // mm
    double minorDiameter() const { return nominal - 2 * kThreadDepthPerPitch * pitch; }
};

inline constexpr std::array<IsoThread, 12> isoCoarseThreads{{
    {"M3", 3, 0.5},
    {"M4", 4, 0.7},
    {"M5", 5, 0.8},
    {"M6", 6, 1.0},
    {"M8", 8, 1.25},
    {"M10", 10, 1.5},
    {"M12", 12, 1.75},
    {"M14", 14, 2.0},
    {"M16", 16, 2.0},
    {"M20", 20, 2.5},
    {"M24", 24, 3.0},
    {"M30", 30, 3.5},
}};

// A cylindrical face of the part as the kernel reads it.
struct RoundFace {
    std::string name;
    double radius = 0;
    double length = 0;  // along the axis
    bool inside = false;  // a hole
};

// The row a rod (by its major diameter) or a hole (by its minor diameter)
// matches within 0.05 mm, or none.
std::optional<IsoThread> isoCoarseSize(bool inside, double radius);
// The matching row's pitch, else the pitch of the row nearest in nominal
// diameter (the earlier row on a tie).
double defaultThreadPitch(bool inside, double radius);
// The size a thread on the face is named by: a hole is modelled at the
// tap-drill size and cut out to the nominal.
double threadNominal(bool inside, double radius, double pitch);

struct ThreadSheet {
    static constexpr std::array<double, 6> clearanceChoices{0, 0.1, 0.15, 0.2, 0.25, 0.3};
    // The table's pitches and the current one, each once, ascending.
    static std::vector<double> pitchChoices(double current);
    // "M8 × 1.2 · an ISO coarse size · 20.0 long".
    static std::string summary(const RoundFace& face, double pitch);
};

}  // namespace morvo
